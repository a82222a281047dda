/*
 * Runs the hero: it walks with the joystick, shoots at the closest enemy while the stick is
 * released, and handles damage, health, weapon swaps, pickups and the level exit. Update asks the
 * animator for shots, and FireAction carries them out in a later callback; weapon swaps take a
 * similar path through ChangeBullet and SwapTo. Health is written only by SetHealth, which clamps
 * it to fullHealth, so UpdateHealth must refresh that maximum first. Start subscribes to the
 * talents, the grenade button, the firearm and the animator, and OnDestroy takes these
 * subscriptions back.
 */
#include "player/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "animations/AnimationResponce.h"
#include "animations/CharacterAnimatorController.h"
#include "boosters/talents/Talent.h"
#include "boosters/talents/TalentsManager.h"
#include "characters/enemies/Enemy_Base.h"
#include "flow/ExitDoor.h"
#include "flow/GamePlayManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "game_data/LevelSessionData.h"
#include "generators/EnemyGenerator.h"
#include "mechanics/AttackData.h"
#include "mechanics/HealthSystem.h"
#include "pickups/PowerUp.h"
#include "pickups/PowerUpProgressBar.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SingleInstance.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ControllerColliderHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Device.h"
#include "ui/GrenadeButton.h"
#include "ui/HealthBar.h"
#include "ui/HitFeedback.h"
#include "weapons/Bullet.h"
#include "weapons/Firearm.h"
#include "weapons/Grenade.h"
#include "weapons/GrenadeData.h"

using Boosters::Talents::BuffType;

namespace {
using Single = Platform::SingleInstance<Player>;

// The hero walks at this height whatever the mover did.
constexpr float HeroHeight = 1.05f;
// Below this squared deflection the stick counts as released.
constexpr float ReleasedSquaredLength = 9.9999994e-11f;
// Extra damage per step of talent-raised health: a hero at double health takes 60 % more.
constexpr float DamagePerHealthRatio = 0.6f;
constexpr int HealthAddedByMaxHealthTalent = 60;
constexpr float PowerDownSoundSeconds = 1.5f;
// A loose body is pushed unless the hero presses down onto it harder than this.
constexpr float PushMinDirectionY = -0.3f;

// Callers add and subtract in 64 bits and narrow the result here, so huge damage or healing
// saturates instead of wrapping round.
int ClampToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A talent-boosted value truncated toward zero; beyond the int range (a broken talent) it saturates
// rather than overflowing.
int TruncateToInt(float v) {
    // NaN would fail both range tests below and reach the cast, whose result is then undefined.
    if (std::isnan(v))
        return 0;
    // The largest int has no exact float and rounds up to 2147483648, which no longer fits, so
    // equality has to saturate as well.
    if (v >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Component-wise blend then normalisation, along the shorter arc so the hero never spins the long way.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
    // A quaternion and its negative are the same rotation, so the flip changes only the path. It
    // also keeps the blend of two unit quaternions at a length of at least about 0.7, so
    // normalising never divides by something near zero.
    if (glm::dot(from, to) < 0)
        to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}
}  // namespace

void Player::Describe(Platform::TypeBuilder<Player>& t) {
    t.Field("floatingJoystick", &Player::floatingJoystick);
    t.Field("speed", &Player::speed);
    t.Field("baseHealth", &Player::baseHealth);
    t.Field("healthBar", &Player::healthBar);
    t.Field("healthBarHeight", &Player::healthBarHeight);
    t.Field("powerUpProgressBar", &Player::powerUpProgressBar);
    t.Field("powerUpBurst", &Player::powerUpBurst);
    t.Field("runningAudioSource", &Player::runningAudioSource);
    t.Field("impactAudioSource", &Player::impactAudioSource);
    t.Field("deathAudioSource", &Player::deathAudioSource);
    t.Field("powerDownSound", &Player::powerDownSound);
    t.Field("floorTrialEfx", &Player::floorTrialEfx);
    t.Field("powerUpEfx", &Player::powerUpEfx);
    t.Field("turnSpeed", &Player::turnSpeed);
    t.Field("resetTargetEnemyTime", &Player::resetTargetEnemyTime);
    t.Field("animatorController", &Player::animatorController);
    t.Field("spawnGrenadeButton", &Player::spawnGrenadeButton);
    t.Field("spawnPointGrenade", &Player::spawnPointGrenade);
    t.Field("allFirearms", &Player::allFirearms);
    t.Field("gamePlayManager", &Player::gamePlayManager);
    t.Field("pushPower", &Player::pushPower);
    // Operation names are what widget events in content call through UiCallTarget. Renaming one
    // here makes a file that still uses the old name fail to load.
    t.Operation("EnablePlayer", &Player::EnablePlayer);
    t.Operation("Hit", &Player::Hit);
    t.Operation("Revive", &Player::Revive);
    t.Operation("LoadNextLevel", &Player::LoadNextLevel);
    t.Operation("SetHealth", &Player::SetHealth);
    t.Operation("ResetWeapon", &Player::ResetWeapon);
    t.Operation("InvokeOnChangedWeapon", &Player::InvokeOnChangedWeapon);
    t.Operation("GameOver", &Player::GameOver);
    t.Operation("ResetPlayer", &Player::ResetPlayer);
    t.Operation("RefillHealth", &Player::RefillHealth);
    t.Operation("ResetPlayerPowerUP", &Player::ResetPlayerPowerUP);
    t.Operation("ResetPowerUP", &Player::ResetPowerUP);
    t.Operation("IncreaseHealthPowerUp", &Player::IncreaseHealthPowerUp);
    t.Operation("IncreaseFirePowerUp", &Player::IncreaseFirePowerUp);
    t.Operation("IncreaseCoinPowerUp", &Player::IncreaseCoinPowerUp);
    t.Operation("ResetCurrEnemy", &Player::ResetCurrEnemy);
}

Player::Player() = default;
Player::~Player() = default;

Player* Player::Instance() {
    return Single::Instance();
}

void Player::Awake() {
    if (!Single::Claim(*this, Platform::SingleInstancePin::None))
        return;
}

void Player::Start() {
    characterController = GetComponent<Platform::CharacterMover>();
    // Missing parts are reported here once. The methods below test each reference again and leave
    // out what depends on it, so an incomplete hero still runs.
    if (!characterController)
        Platform::Log::Error("Player '{}' has no CharacterMover; the hero cannot walk", gameObject().Name());
    if (!animatorController)
        Platform::Log::Error("Player '{}' has no animatorController; the hero can neither aim nor shoot",
                             gameObject().Name());
    if (allFirearms.empty() || !allFirearms[0]) {
        Platform::Log::Error(
            "Player '{}' has no firearm in allFirearms[0]; the hero has nothing to shoot with",
            gameObject().Name());
    } else {
        // The first entry is also the weapon that ResetWeapon, ResetPlayer and ResetPlayerPowerUP
        // go back to, so the order of the list matters.
        defaultFirearm = nowFirearm = allFirearms[0];
        nowFirearm->Init();
        if (auto* anim = animatorController.Get())
            anim->ChangeAnimatorLayer(nowFirearm->FirearmType());
        // Used as a waiting time in seconds: Update counts attackTimer up to it, so a larger value
        // shoots more slowly. It is a copy, and SwapTo renews it for each new firearm.
        fireRate = nowFirearm->FireRate();
    }
    // Hit divides by baseHealth as an integer, so zero must not get past this point.
    if (baseHealth < 1) {
        Platform::Log::Error("Player.baseHealth {} is not positive; using 100", baseHealth);
        baseHealth = 100;
    }
    fullHealth = baseHealth;
    // The maximum has to be known before SetHealth clamps to it. With base 100 and talents raising
    // it to 160, the hero starts at 160; in the other order it would start at 100.
    UpdateHealth();
    SetHealth(fullHealth);
    if (HealthBar* bar = healthBar.Get())
        bar->SetTotalHealth(static_cast<float>(health), healthBarHeight, true);

    if (auto* talents = Boosters::Talents::TalentsManager::Instance()) {
        subscribedTalents = talents;
        // Only the maximum changes here. Current health stays as it is and is clamped to the new
        // maximum at the next SetHealth.
        talentsUpdateId = talents->OnUsedTalentsUpdate.Subscribe([this] {
            auto* manager = Boosters::Talents::TalentsManager::Instance();
            if (manager != nullptr && manager->IsHasTalent(BuffType::AddToMaxHealth))
                UpdateHealth();
        });
        // The bonus is added to current health and clamped to the maximum of that moment: at 100
        // of 160 the hero goes to 160, at 100 of 100 nothing is gained. It therefore counts in
        // full only after UpdateHealth has raised the maximum.
        talentAddedId = talents->OnAddedTalent.Subscribe([this](Boosters::Talents::Talent& talent) {
            const auto& buffs = talent.BuffValues();
            if (std::any_of(buffs.begin(), buffs.end(),
                            [](const auto& b) { return b.BuffType() == BuffType::AddToMaxHealth; }))
                SetHealth(health + HealthAddedByMaxHealthTalent);
        });
    }
    if (UI::GrenadeButton* button = spawnGrenadeButton.Get()) {
        subscribedButton = button;
        grenadeClickId =
            button->OnClick.Subscribe([this](Weapons::GrenadeData& data) { SpawnGrenade(data); });
    }
    SubscribeReload(nowFirearm.Get());
    if (auto* anim = animatorController.Get()) {
        // The firearm refills at once, but only the clip knows when the reload is over; the HUD
        // reads that from the firearm in hand.
        subscribedAnimator = anim;
        reloadingWeaponId = anim->OnReloadingWeapon.Subscribe([this](Animations::AnimationResponce stage) {
            Weapons::Firearm* firearm = nowFirearm.Get();
            if (firearm == nullptr)
                return;
            // Any stage other than Start counts as the end of the reload.
            if (stage == Animations::AnimationResponce::Start)
                firearm->ReloadingStart();
            else
                firearm->ReloadingEnd();
        });
    }
}

void Player::OnDestroy() {
    // Each event source was remembered when it was subscribed to, so an id is only handed back to
    // the object that issued it, and a source that went away earlier is skipped. The callbacks
    // capture this, so one left behind would run on a destroyed hero.
    if (auto* talents = subscribedTalents.Get()) {
        talents->OnUsedTalentsUpdate.Unsubscribe(talentsUpdateId);
        talents->OnAddedTalent.Unsubscribe(talentAddedId);
    }
    if (UI::GrenadeButton* button = subscribedButton.Get())
        button->OnClick.Unsubscribe(grenadeClickId);
    UnsubscribeReload();
    if (auto* anim = subscribedAnimator.Get())
        anim->OnReloadingWeapon.Unsubscribe(reloadingWeaponId);
    Single::Release(*this);
}

// At most one firearm drives the reload animation: the old subscription is dropped first, so
// calling this twice for one firearm does not play it twice. Null leaves no subscription.
void Player::SubscribeReload(Weapons::Firearm* firearm) {
    UnsubscribeReload();
    if (firearm == nullptr)
        return;
    reloadSubscribed = firearm;
    reloadId = firearm->OnStartReloading.Subscribe([this] {
        // The speed factor starts from 1 and is boosted when the reload begins, so a talent gained
        // during a reload counts from the next one.
        if (auto* anim = animatorController.Get())
            anim->PlayReloadAnimation(Boosted(1, BuffType::AddToReloadSpeedFirearm));
    });
}

void Player::UnsubscribeReload() {
    if (Weapons::Firearm* old = reloadSubscribed.Get())
        old->OnStartReloading.Unsubscribe(reloadId);
    reloadSubscribed.Reset();
}

// Without a talents manager the value comes back unchanged. Hit relies on this, since it reads an
// unchanged damage as nothing blocked.
float Player::Boosted(float baseValue, BuffType buffType) const {
    const auto* talents = Boosters::Talents::TalentsManager::Instance();
    return talents != nullptr ? talents->GetBoostedTalentValue(baseValue, buffType) : baseValue;
}

Characters::Enemies::Enemy_Base* Player::ClosestEnemy() const {
    Generators::EnemyGenerator* generator = Generators::EnemyGenerator::Instance();
    return generator != nullptr ? generator->GetClosestEnemy(transform().Position()) : nullptr;
}

void Player::Update() {
    // While the hero is disabled the timers stand still too, so the wait for the next shot resumes
    // where it stopped.
    if (!isPlayerEnabled)
        return;
    const float dt = engine().time().deltaTime;
    auto* anim = animatorController.Get();
    const Platform::FloatingJoystick* stick = floatingJoystick.Get();
    // The stick's vertical axis becomes world z; y stays 0, so the stick moves the hero only along
    // the ground.
    joyStickPos = stick != nullptr ? glm::vec3(stick->Horizontal(), 0, stick->Vertical()) : glm::vec3(0.0f);
    if (anim != nullptr)
        anim->PlayMoveAnimation(glm::length(joyStickPos));

    // Walking and shooting exclude each other: this branch aims and fires, the other one moves and
    // gives up the target.
    if (glm::dot(joyStickPos, joyStickPos) < ReleasedSquaredLength) {
        // The search runs only when no target is held. The target is dropped by walking, by
        // ResetCurrEnemy, by the timer further down, or when its object is destroyed.
        if (!nearestEnemy) {
            Characters::Enemies::Enemy_Base* enemy = ClosestEnemy();
            nearestEnemy = enemy != nullptr ? &enemy->gameObject() : nullptr;
        }
        if (const Platform::GameObject* target = nearestEnemy.Get()) {
            // Asking for the animation does not reset attackTimer; FireAction does so when the
            // shot leaves. A request that never gets that far costs no waiting time.
            if (anim != nullptr && anim->IsReadyToAttack() && attackTimer >= fireRate)
                anim->PlayFireAnimation([this] { FireAction(); }, nullptr);
            TurnTowards(target->transform().Position(), dt);
        } else if (anim != nullptr) {
            anim->PlayIdleAnimation();
        }
        StopFootsteps();
    } else {
        // The deflection scales the step, so a half-pushed stick walks at half speed: 0.5 at speed
        // 4 and a frame of 0.02 s moves 0.04 units.
        if (Platform::CharacterMover* mover = characterController.Get())
            mover->Move(joyStickPos * dt * speed);
        // The branch test has ruled out a zero vector, which could not be normalised.
        transform().SetRotation(Platform::Math::LookRotation(glm::normalize(joyStickPos)));
        nearestEnemy.Reset();
        // Walking fills the timer, so the hero may shoot as soon as it stops instead of waiting
        // out the rest of the interval.
        attackTimer = fireRate;
        if (Platform::AudioSource* steps = runningAudioSource.Get(); steps != nullptr && !steps->IsPlaying())
            steps->Play();
    }

    glm::vec3 position = transform().Position();
    position.y = HeroHeight;
    transform().SetPosition(position);

    // The target is given up at intervals even while it lives, so a hero standing still turns to
    // an enemy that has come closer in the meantime.
    targetEnemyTime += dt;
    if (targetEnemyTime >= resetTargetEnemyTime) {
        targetEnemyTime = 0;
        nearestEnemy.Reset();
    }
    if (attackTimer < fireRate)
        attackTimer += dt;
}

void Player::TurnTowards(const glm::vec3& target, float dt) {
    const glm::vec3 here = transform().Position();
    // Height is left out, so the hero does not tilt towards a target that is higher or lower.
    const glm::vec3 look(target.x - here.x, 0, target.z - here.z);
    if (glm::dot(look, look) <= 0)
        return;  // standing on the target: any facing is as good
    const glm::quat wanted = Platform::Math::LookRotation(glm::normalize(look));
    // Each frame covers a share of the remaining turn, so it slows down towards the end. With
    // turnSpeed 10, a frame of 0.02 s covers 0.2 of it; one of 0.2 s would give 2 and is held at
    // 1, so the hero does not swing past the target.
    transform().SetRotation(Nlerp(transform().Rotation(), wanted, std::clamp(dt * turnSpeed, 0.0f, 1.0f)));
}

void Player::FireAction() {
    // Read again: the fire action runs frames after it was asked for.
    Characters::Enemies::Enemy_Base* enemy = ClosestEnemy();
    Weapons::Firearm* firearm = nowFirearm.Get();
    if (enemy == nullptr || firearm == nullptr)
        return;
    StopFootsteps();
    // The shot goes to the enemy closest now, which may differ from the one the hero has been
    // turning to.
    firearm->Shot(&enemy->transform());
    // Reached only when a shot was fired; after the early return above the timer stays full and
    // Update may ask again at once.
    attackTimer = 0;
}

void Player::StopFootsteps() {
    if (Platform::AudioSource* steps = runningAudioSource.Get(); steps != nullptr && steps->IsPlaying())
        steps->Stop();
}

// Update and Hit check this flag, so a disabled hero neither walks nor takes damage. SetHealth,
// ChangeBullet and SpawnGrenade do not look at it.
void Player::EnablePlayer(bool flag) {
    isPlayerEnabled = flag;
    if (!flag)
        Platform::Log::Warning("Player enabled: False");
}

void Player::Hit(int damage) {
    if (!isPlayerEnabled)
        return;
    // A won level cannot be lost: a shot still in flight, a blast or spikes after the last kill do
    // nothing until the next level begins.
    if (const GamePlayManager* game = gamePlayManager.Get(); game != nullptr && game->IsLevelWon())
        return;
    // Integer division counts whole multiples only: with base 100, a maximum of 150 gives 1 and no
    // extra damage, 250 gives 2. A hit of 10 then becomes 10 + 6 = 16.
    const int ratio = fullHealth / baseHealth;
    damage =
        ClampToInt(std::int64_t{damage} + TruncateToInt(static_cast<float>(ratio - 1) * DamagePerHealthRatio *
                                                        static_cast<float>(damage)));
    // The block talents' sum comes off the hit; a block larger than the hit leaves health as it was:
    // a hit never heals.
    const int blocked = TruncateToInt(Boosted(static_cast<float>(damage), BuffType::AddToBlockDamage));
    // Boosted returns the damage plus the blocked share, hence twice the damage minus that. For a
    // hit of 16 boosted to 20, 12 is taken; without talents 32 - 16 leaves the full 16; boosted to
    // 40 it would be -8 and is held at 0.
    const std::int64_t taken = std::max<std::int64_t>(2 * std::int64_t{damage} - blocked, 0);
    SetHealth(ClampToInt(std::int64_t{health} - taken));
    UI::HitFeedback::HeroHit(transform().Position(), ClampToInt(taken));

    if (GameDataManager::GetNowStatePhoneVibration())
        engine().GetSystem<Platform::Device>().Vibrate();
    // A sound still playing is not restarted, so quick hits in a row do not chop it up.
    if (Platform::AudioSource* impact = impactAudioSource.Get(); impact != nullptr && !impact->IsPlaying())
        impact->Play();

    if (health > 0)
        return;
    if (HealthBar* bar = healthBar.Get())
        bar->SetHealth(0);
    StopFootsteps();
    // Disabled before GameOver is called, so further hits return at the top of this method and the
    // death is handled once.
    EnablePlayer(false);
    if (auto* anim = animatorController.Get())
        anim->PlayDeathAnimation(nullptr);
    if (Platform::AudioSource* death = deathAudioSource.Get())
        death->Play();
    GameOver();
}

void Player::GameOver() {
    if (GamePlayManager* game = gamePlayManager.Get())
        game->GameOver();
    else
        Platform::Log::Error("Player.gamePlayManager is not set; the hero's death ends nothing");
}

void Player::Revive() {
    if (auto* anim = animatorController.Get()) {
        anim->SetDeathStateAnimation(false);
        anim->ResetAnimations();
    }
    // Health is refilled before the hero is enabled, because from then on hits count again.
    SetHealth(fullHealth);
    EnablePlayer(true);
    GameDataManager::GetGameSessionData().LevelSessionData().AddUsedRevive(1);
}

void Player::SetHealth(int value) {
    // The upper bound is held at 0 or more since std::clamp needs its bounds in order, and a
    // talent could push fullHealth below zero. With a maximum of 100, 150 becomes 100 and -20
    // becomes 0.
    health = std::clamp(value, 0, std::max(fullHealth, 0));
    if (HealthBar* bar = healthBar.Get())
        bar->SetHealth(static_cast<float>(health));
}

void Player::UpdateHealth() {
    // Computed from baseHealth each time, not from the previous maximum, so repeated talent
    // updates do not stack the bonus.
    fullHealth = TruncateToInt(Boosted(static_cast<float>(baseHealth), BuffType::AddToMaxHealth));
    if (HealthBar* bar = healthBar.Get())
        bar->SetTotalHealth(static_cast<float>(fullHealth), healthBarHeight, false);
}

void Player::StopFloorTrail() {
    if (Platform::ParticleEffect* trail = floorTrialEfx.Get())
        for (Platform::ParticleEffect* e :
             trail->gameObject().GetComponentsInChildren<Platform::ParticleEffect>(true))
            e->Stop();
}

void Player::LoadNextLevel() {
    // The trail and its child effects are stopped first and started again only after ContinueGame
    // has returned.
    StopFloorTrail();
    if (GamePlayManager* game = gamePlayManager.Get())
        game->ContinueGame();
    else
        Platform::Log::Error("Player.gamePlayManager is not set; the next level cannot be loaded");
    if (Platform::ParticleEffect* trail = floorTrialEfx.Get())
        trail->Play();
}

Weapons::Firearm* Player::GetNowFirearm() const {
    return nowFirearm.Get();
}

// Announces the firearm already in hand, so listeners can catch up without a swap.
void Player::InvokeOnChangedWeapon() {
    if (Weapons::Firearm* firearm = nowFirearm.Get())
        OnChangedWeapon.Raise(*firearm);
}

// Picks a firearm by its bullet: the object passed in carries a Bullet, and the firearm whose own
// bullet has the same key is taken. If the object has no Bullet or no firearm matches, the current
// weapon stays.
void Player::ChangeBullet(Platform::GameObject* bulletGO, float) {
    const Weapons::Bullet* bullet = bulletGO != nullptr ? bulletGO->GetComponent<Weapons::Bullet>() : nullptr;
    if (bullet == nullptr) {
        Platform::Log::Warning("Player.ChangeBullet: no Bullet on '{}'; the firearm stays",
                               bulletGO != nullptr ? bulletGO->Name() : std::string("none"));
        return;
    }
    Weapons::Firearm* found = nullptr;
    for (const auto& entry : allFirearms) {
        Weapons::Firearm* f = entry.Get();
        // Keys are compared, not objects, so a pickup may carry a different bullet object from the
        // firearm's. The first match wins; a later firearm with the same key cannot be chosen this
        // way.
        if (f != nullptr && f->Bullet() != nullptr && f->Bullet()->Key() == bullet->Key()) {
            found = f;
            break;
        }
    }
    if (found == nullptr)
        return;
    // Raised while the old firearm is still in hand; OnChangedWeapon follows from SwapTo once the
    // new one is ready. If the new firearm is destroyed in between, the second event does not
    // come.
    OnStartChangeWeapon.Raise(*found);
    // Captured as a Ref because the callback may run frames later, when the firearm could be gone;
    // SwapTo then receives null and keeps the old weapon.
    Platform::Ref<Weapons::Firearm> taken = found;
    auto* anim = animatorController.Get();
    if (anim == nullptr) {
        SwapTo(found);  // nothing would ever play the swap frame
        return;
    }
    anim->PlaySwipeWeaponAnimation([this, taken] { SwapTo(taken.Get()); });
}

void Player::SwapTo(Weapons::Firearm* found) {
    if (found == nullptr)
        return;  // the firearm went away before the swap frame
    UnsubscribeReload();
    // The old firearm is switched off before the new one is switched on. When both are the same,
    // as in a reset with the default weapon in hand, it must end up active, and the opposite order
    // would hide it.
    if (Weapons::Firearm* old = nowFirearm.Get())
        old->gameObject().SetActive(false);
    nowFirearm = found;
    SubscribeReload(found);
    found->gameObject().SetActive(true);
    found->Init();
    fireRate = found->FireRate();
    if (auto* anim = animatorController.Get())
        anim->ChangeAnimatorLayer(found->FirearmType());
    // Raised after the firearm, the fire rate and the animator layer have been updated, so
    // listeners that read the hero see the new weapon throughout.
    OnChangedWeapon.Raise(*found);
    if (Platform::ParticleEffect* glow = powerUpEfx.Get()) {
        // The glow marks a weapon with limited bullets: it plays for those and stops for one that
        // never runs out.
        const bool infinite = found->IsInfinityBullets();
        for (Platform::ParticleEffect* e :
             glow->gameObject().GetComponentsInChildren<Platform::ParticleEffect>(true))
            infinite ? e->Stop() : e->Play();
    }
}

void Player::ResetWeapon() {
    if (const Platform::GameObject* sound = powerDownSound.Get()) {
        // The copy is not attached to the hero, so it stays where the weapon was lost and is
        // destroyed after PowerDownSoundSeconds.
        Platform::GameObject& copy =
            engine().Instantiate(*sound, transform().Position(), glm::quat(1, 0, 0, 0));
        engine().Destroy(copy, PowerDownSoundSeconds);
    }
    const Weapons::Firearm* firearm = defaultFirearm.Get();
    Weapons::Bullet* bullet = firearm != nullptr ? firearm->Bullet() : nullptr;
    // Takes the same path as a pickup, with the same events and swap animation. Without a default
    // bullet it passes null, and ChangeBullet logs that and keeps the current firearm.
    ChangeBullet(bullet != nullptr ? &bullet->gameObject() : nullptr, 0);
}

void Player::SpawnGrenade(Weapons::GrenadeData& grenadeData) {
    const Weapons::Grenade* grenade = grenadeData.GetGrenade();
    if (grenade == nullptr) {
        Platform::Log::Error("Player.SpawnGrenade: no grenade template for '{}'", grenadeData.Key);
        return;
    }
    const glm::vec3 at = GrenadeSpot();
    // The template stays untouched; the copy takes the hero's rotation and gets the grenade data
    // through Init.
    Platform::GameObject& copy = engine().Instantiate(grenade->gameObject(), at, transform().Rotation());
    if (Weapons::Grenade* thrown = copy.GetComponent<Weapons::Grenade>())
        thrown->Init(grenadeData);
}

const Weapons::Firearm* Player::DefaultFirearm() const {
    return defaultFirearm.Get();
}

glm::vec3 Player::GrenadeSpot() const {
    return spawnPointGrenade ? spawnPointGrenade->transform().Position() : transform().Position();
}

void Player::OnTriggerEnter(Platform::Collider& other) {
    Platform::GameObject& go = other.gameObject();
    if (PowerUp* powerUp = go.GetComponent<PowerUp>()) {
        // A power-up that refuses the claim has no effect, and the method still ends here without
        // testing the object as a door.
        if (powerUp->ClaimForHero())
            PickUp(*powerUp);
        return;
    }
    if (go.GetComponent<ExitDoor>() == nullptr)
        return;
    // The hero is disabled first, so it cannot walk on or be hit while the level is being left.
    EnablePlayer(false);
    if (auto* anim = animatorController.Get())
        anim->ResetAnimations();
    StopFootsteps();
    GamePlayManager* game = gamePlayManager.Get();
    // Both the level number and the scene index must be at least 2 for the ad panel; otherwise the
    // next level loads at once. Without a game manager the other branch runs, and LoadNextLevel
    // logs the error.
    if (game != nullptr && game->GetCurrLevel() >= 2 && engine().ActiveScene().BuildIndex() >= 2)
        game->EnableAdPanel();
    else
        LoadNextLevel();
}

void Player::PickUp(PowerUp& powerUp) {
    if (const Platform::GameObject* burst = powerUpBurst.Get()) {
        // Made a child of the hero, so the burst moves along with it. One unit below the hero's
        // origin is close to the ground, since Update keeps the hero at 1.05.
        Platform::GameObject& copy = engine().Instantiate(*burst, transform().Position(),
                                                          burst->transform().Rotation(), &gameObject());
        copy.transform().SetLocalPosition({0, -1, 0});
    }
    UI::HitFeedback::PickedUp(powerUp.transform().Position(), powerUp.IsHealthPowerUp()
                                                                  ? UI::HitFeedback::Pickup::Heart
                                                                  : UI::HitFeedback::Pickup::PowerUp);
    if (powerUp.IsBulletPowerUp()) {
        CancelInvoke();
        ChangeBullet(powerUp.GetBulletGO(), 0);
    } else if (powerUp.IsHealthPowerUp()) {
        // The pickup's value is a percentage of full health, not points, and the talents raise the
        // percentage. With a maximum of 150 and 25 percent it heals 37, the half being dropped.
        const int percent =
            TruncateToInt(Boosted(static_cast<float>(powerUp.GetHealth()), BuffType::AddToHealVallue));
        const int heal = ClampToInt(std::int64_t{fullHealth} * percent / 100);
        SetHealth(ClampToInt(std::int64_t{health} + heal));
        GameDataManager::GetGameSessionData().LevelSessionData().AddPickedHeart(1);
    } else if (powerUp.IsSpellPowerUp()) {
        // Walking clears nearestEnemy, and the hero usually walks onto a pickup, so the closest
        // enemy is looked up as a fallback. With no enemy at all the spell is not fired, but the
        // event below is still raised.
        Platform::GameObject* target = nearestEnemy.Get();
        if (target == nullptr)
            if (Characters::Enemies::Enemy_Base* enemy = ClosestEnemy())
                target = &enemy->gameObject();
        if (target != nullptr)
            powerUp.Fire(&target->transform());
    }
    OnPowerUpTaken.Raise(powerUp);
}

void Player::OnControllerColliderHit(const Platform::ControllerColliderHit& hit) {
    Platform::Rigidbody* body = hit.rigidbody;
    if (body == nullptr || body->IsKinematic() || hit.moveDirection.y < PushMinDirectionY)
        return;
    // The velocity is replaced, not added to, so lasting contact does not speed the body up
    // without end. The vertical part is dropped, so pushed bodies are not launched upwards.
    body->SetVelocity(glm::vec3(hit.moveDirection.x, 0, hit.moveDirection.z) * pushPower);
}

void Player::TakeDamage(const Mechanics::Attack::AttackData& attackData) {
    Hit(attackData.Damage());
}

// Always throws and leaves health alone, so code that holds the hero as an IHitBody must not count
// on healing it this way.
void Player::Heal(int) {
    throw NotImplementedError("Player.Heal: the hero heals through power-ups, not through IHitBody");
}

HitBodyData Player::GetHitBodyData() {
    return HitBodyData(&gameObject());
}

// Each call builds a new object from the current numbers and hands it to the caller, so two
// callers do not share one.
std::unique_ptr<Mechanics::Health::HealthSystem> Player::GetHealthSystem() {
    return std::make_unique<Mechanics::Health::HealthSystem>(fullHealth, health);
}

void Player::ResetPlayer() {
    if (auto* anim = animatorController.Get()) {
        anim->ResetAnimations();
        anim->SetDeathStateAnimation(false);
    }
    if (const Weapons::Firearm* firearm = defaultFirearm.Get())
        if (Weapons::Bullet* bullet = firearm->Bullet())
            ChangeBullet(&bullet->gameObject(), 0);
    // The hero comes back with three quarters of its maximum, truncated: 150 gives 112. Unlike
    // Revive, this does not enable the hero.
    SetHealth(static_cast<int>(static_cast<float>(fullHealth) * 0.75f));
    if (Platform::ParticleEffect* trail = floorTrialEfx.Get()) {
        StopFloorTrail();
        trail->Play();
    }
    ResetPowerUP();
}

void Player::RefillHealth() {
    Platform::Log::Info("Came Here");
    SetHealth(fullHealth);
    // The last argument is true here and in Start, where health has just been filled, and false in
    // UpdateHealth, where it may be lower.
    if (HealthBar* bar = healthBar.Get())
        bar->SetTotalHealth(static_cast<float>(fullHealth), healthBarHeight, true);
}

void Player::ResetPlayerPowerUP() {
    ResetPowerUP();
    // Returns to the default weapon as ResetWeapon does, but without the power-down sound, and it
    // stays quiet when there is no default bullet.
    if (const Weapons::Firearm* firearm = defaultFirearm.Get())
        if (Weapons::Bullet* bullet = firearm->Bullet())
            ChangeBullet(&bullet->gameObject(), 0);
}

void Player::ResetPowerUP() {
    if (PowerUpProgressBar* bar = powerUpProgressBar.Get())
        bar->ClearPowerUpProgressBar();
}

void Player::UpdatePowerupProgressBar(float resetTime, const glm::vec4& color) {
    if (PowerUpProgressBar* bar = powerUpProgressBar.Get()) {
        bar->gameObject().SetActive(true);
        bar->SetColor(color);
        bar->SetTotalTime(resetTime);
    }
}

void Player::IncreaseHealthPowerUp() {
    IncreaseFirePowerUp();
}

// Shows only the burst under the hero; health, fire rate and coins are not changed here, nor by
// the two operations that forward to this one.
void Player::IncreaseFirePowerUp() {
    if (const Platform::GameObject* burst = powerUpBurst.Get()) {
        Platform::GameObject& copy = engine().Instantiate(*burst, transform().Position(),
                                                          burst->transform().Rotation(), &gameObject());
        copy.transform().SetLocalPosition({0, -1, 0});
    }
}

void Player::IncreaseCoinPowerUp() {
    IncreaseFirePowerUp();
}

// The next Update with the stick released searches for the closest enemy again.
void Player::ResetCurrEnemy() {
    nearestEnemy.Reset();
}

void Player::SetGamePlayManager(GamePlayManager* value) {
    gamePlayManager = value;
}

void Player::SetEnemyGenerator(Generators::EnemyGenerator* value) {
    enemyGenerator = value;
}

void Player::SetPlayerHealthBarManager(Platform::GameObject* value) {
    playerHealthBarManager = value;
}

void Player::SetFloatingJoyStick(Platform::FloatingJoystick* value) {
    floatingJoystick = value;
}

GA_REGISTER_COMPONENT(Player)
