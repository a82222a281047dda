#pragma once
// The hero. Turns the floating joystick into movement at a fixed height, picks and faces the closest
// enemy whenever the stick is released, and fires through the animator driver so that every shot
// leaves on the fire clip's shot frame. Keeps the hero's own health (he has no HealthSystem), reacts
// to power-ups and the exit door, swaps firearms on the swap clip's swap frame, throws grenades and
// applies the talents. One hero lives for the whole run, pinned by the session controller.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

#include "boosters/talents/BuffType.h"
#include "mechanics/IHitBody.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {
class AudioSource;
class CharacterMover;
class FloatingJoystick;
class ParticleEffect;
}  // namespace Platform
namespace Animations {
class CharacterAnimatorController;
}
namespace Weapons {
class Firearm;
class GrenadeData;
}  // namespace Weapons
namespace Boosters::Talents {
class Talent;
class TalentsManager;
}  // namespace Boosters::Talents
namespace Generators {
class EnemyGenerator;
}
namespace Characters::Enemies {
class Enemy_Base;
}
namespace UI {
class GrenadeButton;
}
class GamePlayManager;
class HealthBar;
class PowerUp;
class PowerUpProgressBar;

class Player : public Platform::Component, public IHitBody {
    GA_COMPONENT(Player, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<Player>& t);
    Player();
    ~Player() override;

    /// The one hero; nullptr before it woke and after it is gone.
    static Player* Instance();

    /// Input, attacks and hits are processed only while enabled; disabling is logged.
    void EnablePlayer(bool flag);
    bool IsPlayerEnabled() const { return isPlayerEnabled; }
    /// Running speed, units per second (designer-set).
    float Speed() const { return speed; }
    /// The firearm the hero starts every level with.
    const Weapons::Firearm* DefaultFirearm() const;
    /// Same as IsPlayerEnabled.
    bool IsAlive() const { return isPlayerEnabled; }
    /// One hit of `damage` (talent-scaled, less any block); death at 0 health. Nothing once the level
    /// is won, until the next one begins.
    void Hit(int damage);
    /// Back to life at full health, enabled, one more revive used in the level.
    void Revive();
    /// Restarts the floor trail around the session controller's ContinueGame.
    void LoadNextLevel();
    /// Clamps into 0..full health, stores it and shows it.
    void SetHealth(int value);
    int GetCurrentHealth() const { return health; }
    /// Maximum health with the talents.
    int GetFullHealth() const { return fullHealth; }
    /// Back to the default firearm, with the power-down sound.
    void ResetWeapon();
    /// Raises OnChangedWeapon with the firearm in hand, if any.
    void InvokeOnChangedWeapon();
    Weapons::Firearm* GetNowFirearm() const;
    /// Swaps to the firearm that fires the bullet on `bulletGO` (on the swap frame); nothing when no
    /// firearm matches. `resetTime` is not used.
    void ChangeBullet(Platform::GameObject* bulletGO, float resetTime);
    /// Throws one grenade of `grenadeData`'s kind from the grenade spawn point.
    void SpawnGrenade(Weapons::GrenadeData& grenadeData);
    /// Where SpawnGrenade places a grenade now: the grenade spawn point, or the hero's own position.
    glm::vec3 GrenadeSpot() const;
    /// Tells the session controller the hero died.
    void GameOver();

    // Bound to buttons and animation events in the scenes.
    void ResetPlayer();
    void RefillHealth();
    void ResetPlayerPowerUP();
    void ResetPowerUP();
    void UpdatePowerupProgressBar(float resetTime, const glm::vec4& color);
    void IncreaseHealthPowerUp();
    void IncreaseFirePowerUp();
    void IncreaseCoinPowerUp();
    /// Forgets the target.
    void ResetCurrEnemy();
    void SetGamePlayManager(GamePlayManager* value);
    void SetEnemyGenerator(Generators::EnemyGenerator* value);
    void SetPlayerHealthBarManager(Platform::GameObject* value);
    void SetFloatingJoyStick(Platform::FloatingJoystick* value);

    /// The enemy object the hero faces; nullptr when none.
    Platform::GameObject* NearestEnemy() const { return nearestEnemy.Get(); }
    float AttackTimer() const { return attackTimer; }
    float FireRate() const { return fireRate; }

    // IHitBody
    void TakeDamage(const Mechanics::Attack::AttackData& attackData) override;
    /// Not supported on the hero: throws NotImplementedError.
    void Heal(int healValue) override;
    HitBodyData GetHitBodyData() override;
    /// A free-standing copy of (full health, health).
    std::unique_ptr<Mechanics::Health::HealthSystem> GetHealthSystem() override;

    void OnTriggerEnter(Platform::Collider& other) override;
    void OnControllerColliderHit(const Platform::ControllerColliderHit& hit) override;

    /// A weapon change begins; the argument is the firearm that will be taken.
    Platform::Event<Player, Weapons::Firearm&> OnStartChangeWeapon{this};
    /// The new firearm is in hand.
    Platform::Event<Player, Weapons::Firearm&> OnChangedWeapon{this};
    /// A power-up was taken and its effect applied (once per power-up).
    Platform::Event<Player, PowerUp&> OnPowerUpTaken{this};

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FireAction();
    void SwapTo(Weapons::Firearm* found);
    void UpdateHealth();
    void SubscribeReload(Weapons::Firearm* firearm);
    void UnsubscribeReload();
    void PickUp(PowerUp& powerUp);
    void TurnTowards(const glm::vec3& target, float dt);
    void StopFootsteps();
    void StopFloorTrail();
    Characters::Enemies::Enemy_Base* ClosestEnemy() const;
    float Boosted(float baseValue, Boosters::Talents::BuffType buffType) const;

    // Designer-set.
    Platform::Ref<Platform::FloatingJoystick> floatingJoystick;
    float speed = 5;
    int baseHealth = 100;
    Platform::Ref<HealthBar> healthBar;
    float healthBarHeight = 2.2f;
    Platform::Ref<PowerUpProgressBar> powerUpProgressBar;
    Platform::Ref<Platform::GameObject> powerUpBurst;  // template
    Platform::Ref<Platform::AudioSource> runningAudioSource;
    Platform::Ref<Platform::AudioSource> impactAudioSource;
    Platform::Ref<Platform::AudioSource> deathAudioSource;
    Platform::Ref<Platform::GameObject> powerDownSound;  // template
    Platform::Ref<Platform::ParticleEffect> floorTrialEfx;
    Platform::Ref<Platform::ParticleEffect> powerUpEfx;
    float turnSpeed = 10;
    float resetTargetEnemyTime = 1.5f;
    Platform::Ref<Animations::CharacterAnimatorController> animatorController;
    Platform::Ref<UI::GrenadeButton> spawnGrenadeButton;
    Platform::Ref<Platform::GameObject> spawnPointGrenade;
    std::vector<Platform::Ref<Weapons::Firearm>> allFirearms;
    Platform::Ref<GamePlayManager> gamePlayManager;
    float pushPower = 2;

    // Run-time.
    Platform::Ref<Platform::CharacterMover> characterController;
    Platform::Ref<Weapons::Firearm> defaultFirearm;
    Platform::Ref<Weapons::Firearm> nowFirearm;
    glm::vec3 joyStickPos{0.0f};
    float fireRate = 1;
    float attackTimer = 0;
    Platform::Ref<Platform::GameObject> nearestEnemy;
    float targetEnemyTime = 0;
    bool isPlayerEnabled = false;
    int fullHealth = 0;
    int health = 0;
    Platform::Ref<Generators::EnemyGenerator> enemyGenerator;    // only stored; the hero asks Instance()
    Platform::Ref<Platform::GameObject> playerHealthBarManager;  // only stored

    // Subscriptions, with what they were made on (any of them may be gone first).
    Platform::Ref<Boosters::Talents::TalentsManager> subscribedTalents;
    Platform::SubscriptionId talentsUpdateId = 0, talentAddedId = 0;
    Platform::Ref<UI::GrenadeButton> subscribedButton;
    Platform::SubscriptionId grenadeClickId = 0;
    Platform::Ref<Weapons::Firearm> reloadSubscribed;
    Platform::SubscriptionId reloadId = 0;
    Platform::Ref<Animations::CharacterAnimatorController> subscribedAnimator;
    Platform::SubscriptionId reloadingWeaponId = 0;
};
