#pragma once
// The root of every enemy built from parts: health, defence, attacks, movement, animator, effects
// and an optional floating health bar. It is the body that bullets and weapons hit, it wires its
// parts together when it starts, it gives the enemy types their move/stay/turn verbs, and it runs the
// death sequence that pays out the enemy's coins and removes it.
//
// Lifecycle: Start (the types call the base Start first in theirs) fills any part left empty with
// the object's own (as the editor reset does), subscribes to the parts and shows the health bar full.
// A hit goes to the defence, then to the health. Health 0 starts the death sequence (Destroy): the
// enemy stops moving, attacking and taking hits at once, and when its death animation ends (or is
// broken off) the coins are paid, OnDead is raised and the scene object is destroyed. OnDestroy
// drops every subscription to the parts.
//
// Event order on a killing hit (the generator subscribes to the health before the enemy starts, so
// it hears the death first): health bar set to 0, generator's death handler, Destroy, hit flash;
// later, at the end of the death animation: death effect, coins credited, coin burst, OnDead, removal.
#include <functional>
#include <memory>
#include <string>

#include "characters/enemies/EnemyFightType.h"
#include "characters/enemies/EnemyState.h"
#include "characters/enemies/EnemyType.h"
#include "mechanics/AI_MovePathMode.h"
#include "mechanics/IHitBody.h"
#include "mechanics/MoveResult.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {
class Transform;
}
namespace Mechanics::Defence {
class DefenceSystem;
}
namespace Mechanics::Attack {
class AttackSystem;
class Attack_Base;
}  // namespace Mechanics::Attack
namespace Mechanics::Move {
class AI_MoveController;
}
namespace Animations {
enum class AnimationResponce : std::int32_t;
}
class HealthBar;

namespace Characters::Enemies {

namespace Animations {
class EnemyAnimatorController;
}
namespace Effects {
class EnemyEffectsManager;
}

class Enemy_Base : public Platform::Component, public IHitBody {
    GA_COMPONENT(Enemy_Base, Platform::Component)
public:
    using MoveResultAction = std::function<void(Mechanics::Move::MoveResult)>;
    using StayAction = std::function<void(bool)>;
    using RotateAction = std::function<void()>;

    static void Describe(Platform::TypeBuilder<Enemy_Base>& t);

    Enemy_Base();
    ~Enemy_Base() override;

    /// Coins an enemy carries until the editor or the generator says otherwise.
    static constexpr int defaultCoinsToDrop = 100;

    // ---- read-only properties ----
    /// Identifies the enemy kind; the generator picks bosses by it.
    const std::string& Key() const { return key; }
    /// Designer identifier.
    int ID() const { return id; }
    /// What the enemy is doing now.
    EnemyState NowState() const { return nowState; }
    /// Ordinary enemy or boss. (Not `Type()`: that name is the component's type description.)
    EnemyType GetEnemyType() const { return type; }
    /// Melee or ranged.
    EnemyFightType FightType() const { return fightType; }
    /// The health component: the field, or the object's own while the field is empty (an enemy put
    /// together in code before it starts); nullptr without either.
    Mechanics::Health::HealthSystem* Health() const;
    /// The health field; nullptr when empty or gone.
    Mechanics::Health::HealthSystem* HealthSystem() const;
    /// The attack field; nullptr when empty or gone.
    Mechanics::Attack::AttackSystem* AttackSystem() const;
    /// The defence field; nullptr when empty or gone.
    Mechanics::Defence::DefenceSystem* DefenceSystem() const;
    /// The animator driver field; nullptr when empty or gone.
    Animations::EnemyAnimatorController* AnimatorController() const;
    /// The movement field; nullptr when empty or gone.
    Mechanics::Move::AI_MoveController* MoveController() const;
    /// The effects field; nullptr when empty or gone.
    Effects::EnemyEffectsManager* EffectsManager() const;
    /// Coins paid when the enemy dies.
    int CoinsToDrop() const { return coinsToDrop; }

    // ---- verbs for the enemy types ----
    /// ToTarget chases the hero (whatever `target` is) until within `distance`; Random walks to a
    /// random point; None orders nothing. Always sets nowState = Move.
    void Move(Mechanics::Move::AI_MovePathMode pathMode, Platform::Transform* target, float distance,
              MoveResultAction onMoveResult = {});
    /// Stands for `delayStay` scaled seconds; onFinishStay(true) when the stay ran out by itself.
    void Stay(float delayStay, StayAction onFinishStay = {});
    /// Turns to face `target`; onEndRotate once faced (never for a turn cut short).
    void RotateTo(Platform::Transform* target, RotateAction onEndRotate = {});
    /// The hero's transform; nullptr when there is no hero in the scene.
    Platform::Transform* GetPlayerTarget() const;

    /// Starts the death sequence. A second call before the death animation ends breaks the first
    /// off (payout and removal at once); the coins are paid at most once whatever happens.
    void Destroy();
    /// True from the start of the death sequence on.
    bool IsDead() const { return nowState == EnemyState::Dead; }
    void SetCountCoinsDrop(int value) { coinsToDrop = value; }
    void SetFightType(EnemyFightType value) { fightType = value; }

    /// The editor reset: fills every empty part with the first matching component on the object or
    /// its children and sets coinsToDrop to 100. Run by tools, never in play.
    virtual void Reset();

    // ---- IHitBody ----
    /// Defence first (when there is one), then health: every hit reaches HealthSystem::Damage, one
    /// the defence ignored as a hit of 0, so OnCurrentHealthChanged and OnDamage (the flash) follow.
    void TakeDamage(const Mechanics::Attack::AttackData& attackData) override;
    /// Not supported by enemies: throws NotImplementedError.
    void Heal(int healValue) override;
    /// Not supported by enemies: throws NotImplementedError.
    HitBodyData GetHitBodyData() override;
    /// Not supported by enemies: throws NotImplementedError.
    std::unique_ptr<Mechanics::Health::HealthSystem> GetHealthSystem() override;

    /// Raised at the very end of the death sequence, just before the object is destroyed.
    Platform::Event<Enemy_Base> OnDead{this};

    // ---- designer-set fields ----
    std::string key;
    int id = 0;
    EnemyState nowState = EnemyState::Move;
    EnemyType type = EnemyType::Normal;
    EnemyFightType fightType = EnemyFightType::Melee;
    Platform::Ref<Mechanics::Health::HealthSystem> healthSystem;
    Platform::Ref<Mechanics::Attack::AttackSystem> attackSystem;
    Platform::Ref<Mechanics::Defence::DefenceSystem> defenceSystem;
    Platform::Ref<Animations::EnemyAnimatorController> animatorController;
    Platform::Ref<Mechanics::Move::AI_MoveController> moveController;
    int coinsToDrop = defaultCoinsToDrop;
    Platform::Ref<Effects::EnemyEffectsManager> effectsManager;
    /// Optional.
    Platform::Ref<HealthBar> healthBar;

protected:
    /// The base start step; enemy types call it first.
    void Start() override;
    void OnDestroy() override;

    // ---- reactions the enemy types override ----
    /// The walk reached its end, or the new destination was already within the stop distance.
    virtual void MoveController_OnReachedEndOfPath() {}
    /// Every frame of walking.
    virtual void MoveController_OnMove() {}
    /// Health reached 0: starts the death sequence.
    virtual void HealthSystem_OnDead();
    /// Health changed: the bar follows.
    virtual void HealthSystem_OnCurrentHealthChanged(int currentHealth);
    /// The attack system announced the attack due (may be null).
    virtual void AttackSystem_OnAttackReady(Mechanics::Attack::Attack_Base* attack) { (void)attack; }

private:
    void FillEmptyParts();
    void Subscribe();
    void Unsubscribe();
    void HealthSystem_OnDamage();
    void MoveController_OnUpdateMoveSpeed();
    void DeadAnimation_OnResponce(::Animations::AnimationResponce responce);
    void FinishDeath();

    bool deathFinished = false;  // the payout and removal ran; they never run twice
    Platform::Ref<Mechanics::Health::HealthSystem> subscribedHealth;
    Platform::SubscriptionId healthDeadSubscription = 0;
    Platform::SubscriptionId healthChangedSubscription = 0;
    Platform::SubscriptionId healthDamageSubscription = 0;
    Platform::Ref<Mechanics::Move::AI_MoveController> subscribedMove;
    Platform::SubscriptionId moveSubscription = 0;
    Platform::SubscriptionId reachedSubscription = 0;
    Platform::SubscriptionId speedSubscription = 0;
    Platform::Ref<Mechanics::Attack::AttackSystem> subscribedAttack;
    Platform::SubscriptionId attackReadySubscription = 0;
};

}  // namespace Characters::Enemies
