/*
 * Ties an enemy's health, attack, defence, movement, animation and effects parts together and runs
 * its death. Start fills the empty part references and subscribes to the parts' events, and from
 * then on those events drive the health bar, the hit flash and the move animation. Damage enters
 * through TakeDamage, passes the defence if there is one, and reaches the health system, whose
 * death event calls Destroy. Destroy shuts the enemy down and asks for the death clip, and the
 * clip's answer leads to FinishDeath, which pays the coins and removes the object. The flag
 * deathFinished makes that last step happen only once.
 */
#include "characters/enemies/Enemy_Base.h"

#include "animations/AnimationResponce.h"
#include "characters/enemies/EnemyAnimatorController.h"
#include "characters/enemies/EnemyEffectsManager.h"
#include "generators/kill_rewards/EnemyGenerator.h"
#include "mechanics/AI_MoveController.h"
#include "mechanics/AttackData.h"
#include "mechanics/AttackSystem.h"
#include "mechanics/DefenceSystem.h"
#include "mechanics/HealthSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "ui/HealthBar.h"
#include "ui/HitFeedback.h"

namespace Characters::Enemies {

namespace {
// Looks a part up in the object's tree only when its reference is empty, so a part assigned in
// content is never replaced. If nothing is found the reference stays empty, which is why the
// methods below test each part before using it.
template <typename T>
void FillFromTree(const Platform::GameObject& go, Platform::Ref<T>& field) {
    if (!field)
        field = go.GetComponentInChildren<T>(true);
}
}  // namespace

// The strings are the names by which content sets the fields and by which the two operations are
// called, so renaming one breaks whatever refers to it. The subscriptions and the deathFinished
// flag are run-time state and are not exposed.
void Enemy_Base::Describe(Platform::TypeBuilder<Enemy_Base>& t) {
    t.Field("key", &Enemy_Base::key);
    t.Field("id", &Enemy_Base::id);
    t.Field("nowState", &Enemy_Base::nowState);
    t.Field("type", &Enemy_Base::type);
    t.Field("fightType", &Enemy_Base::fightType);
    t.Field("healthSystem", &Enemy_Base::healthSystem);
    t.Field("attackSystem", &Enemy_Base::attackSystem);
    t.Field("defenceSystem", &Enemy_Base::defenceSystem);
    t.Field("animatorController", &Enemy_Base::animatorController);
    t.Field("moveController", &Enemy_Base::moveController);
    t.Field("coinsToDrop", &Enemy_Base::coinsToDrop);
    t.Field("effectsManager", &Enemy_Base::effectsManager);
    t.Field("healthBar", &Enemy_Base::healthBar);
    t.Operation("Destroy", &Enemy_Base::Destroy);
    t.Operation("SetCountCoinsDrop", &Enemy_Base::SetCountCoinsDrop);
}

Enemy_Base::Enemy_Base() = default;
Enemy_Base::~Enemy_Base() = default;

// Falls back to a component on the enemy's own object while the field is empty, so TakeDamage can
// find the health before Start has filled the parts. HealthSystem() below returns the field alone.
Mechanics::Health::HealthSystem* Enemy_Base::Health() const {
    if (healthSystem)
        return healthSystem.Get();
    return GetComponent<Mechanics::Health::HealthSystem>();
}

Mechanics::Health::HealthSystem* Enemy_Base::HealthSystem() const {
    return healthSystem.Get();
}

Mechanics::Attack::AttackSystem* Enemy_Base::AttackSystem() const {
    return attackSystem.Get();
}

Mechanics::Defence::DefenceSystem* Enemy_Base::DefenceSystem() const {
    return defenceSystem.Get();
}

Animations::EnemyAnimatorController* Enemy_Base::AnimatorController() const {
    return animatorController.Get();
}

Mechanics::Move::AI_MoveController* Enemy_Base::MoveController() const {
    return moveController.Get();
}

Effects::EnemyEffectsManager* Enemy_Base::EffectsManager() const {
    return effectsManager.Get();
}

// Fills only the part references that are empty, but overwrites coinsToDrop with the default
// whatever it held.
void Enemy_Base::Reset() {
    FillEmptyParts();
    coinsToDrop = defaultCoinsToDrop;
}

void Enemy_Base::FillEmptyParts() {
    const Platform::GameObject& go = gameObject();
    FillFromTree(go, healthSystem);
    FillFromTree(go, attackSystem);
    FillFromTree(go, defenceSystem);
    FillFromTree(go, animatorController);
    FillFromTree(go, moveController);
    FillFromTree(go, effectsManager);
    FillFromTree(go, healthBar);
}

void Enemy_Base::Start() {
    // Templates name every part; an enemy put together in code gets its own, as the editor would
    // have filled them in.
    FillEmptyParts();
    // Must follow FillEmptyParts, because it subscribes only to the parts whose references are set
    // by now.
    Subscribe();
    if (HealthBar* bar = healthBar.Get()) {
        bar->gameObject().SetActive(true);
        if (Mechanics::Health::HealthSystem* health = healthSystem.Get())
            bar->SetTotalHealth(static_cast<float>(health->MaxHealth()), 0, true);
    }
}

// Remembers each part it subscribes to in a separate reference, so Unsubscribe reaches the same
// object even if the public field is pointed elsewhere later. Calling it twice without Unsubscribe
// between would overwrite the stored ids and leave the first handlers attached.
void Enemy_Base::Subscribe() {
    if (Mechanics::Health::HealthSystem* health = healthSystem.Get()) {
        subscribedHealth = health;
        healthChangedSubscription = health->OnCurrentHealthChanged.Subscribe(
            [this](int value) { HealthSystem_OnCurrentHealthChanged(value); });
        healthDeadSubscription = health->OnDead.Subscribe([this] { HealthSystem_OnDead(); });
        healthDamageSubscription = health->OnDamage.Subscribe([this] { HealthSystem_OnDamage(); });
    } else {
        Platform::Log::Error("enemy '{}' has no HealthSystem; set its 'healthSystem' field, it can never die",
                             gameObject().Name());
    }
    if (Mechanics::Move::AI_MoveController* move = moveController.Get()) {
        // The controller is given this enemy's transform before any handler is attached to it.
        move->Init(transform());
        subscribedMove = move;
        moveSubscription = move->OnMove.Subscribe([this] { MoveController_OnMove(); });
        reachedSubscription =
            move->OnReachedEndOfPath.Subscribe([this] { MoveController_OnReachedEndOfPath(); });
        speedSubscription = move->OnUpdateMoveSpeed.Subscribe([this] { MoveController_OnUpdateMoveSpeed(); });
    }
    if (Mechanics::Attack::AttackSystem* attacks = attackSystem.Get()) {
        subscribedAttack = attacks;
        attackReadySubscription = attacks->OnAttackReady.Subscribe(
            [this](Mechanics::Attack::Attack_Base* attack) { AttackSystem_OnAttackReady(attack); });
    }
}

// Works from the remembered parts, not the public fields. A part that is already gone yields null
// and is skipped, and resetting the references makes a second call harmless.
void Enemy_Base::Unsubscribe() {
    if (Mechanics::Health::HealthSystem* health = subscribedHealth.Get()) {
        health->OnCurrentHealthChanged.Unsubscribe(healthChangedSubscription);
        health->OnDead.Unsubscribe(healthDeadSubscription);
        health->OnDamage.Unsubscribe(healthDamageSubscription);
    }
    subscribedHealth.Reset();
    if (Mechanics::Move::AI_MoveController* move = subscribedMove.Get()) {
        move->OnMove.Unsubscribe(moveSubscription);
        move->OnReachedEndOfPath.Unsubscribe(reachedSubscription);
        move->OnUpdateMoveSpeed.Unsubscribe(speedSubscription);
    }
    subscribedMove.Reset();
    if (Mechanics::Attack::AttackSystem* attacks = subscribedAttack.Get())
        attacks->OnAttackReady.Unsubscribe(attackReadySubscription);
    subscribedAttack.Reset();
}

// The handlers capture this enemy by raw pointer, so a part that outlives it must not keep them.
void Enemy_Base::OnDestroy() {
    Unsubscribe();
}

// With no move controller, or with mode None, no movement starts and onMoveResult is dropped
// without being called. The state becomes Move in every case, so it records that a move was
// ordered, not that one is under way.
void Enemy_Base::Move(Mechanics::Move::AI_MovePathMode pathMode, Platform::Transform* target, float distance,
                      MoveResultAction onMoveResult) {
    // The hero is the only thing enemies chase; the argument stays for the types' call shape.
    (void)target;
    Mechanics::Move::AI_MoveController* move = moveController.Get();
    if (move != nullptr) {
        switch (pathMode) {
            case Mechanics::Move::AI_MovePathMode::ToTarget:
                // The target passed on is null when there is no hero or the hero is being
                // destroyed.
                move->MoveTo(GetPlayerTarget(), distance, std::move(onMoveResult));
                break;
            case Mechanics::Move::AI_MovePathMode::Random:
                move->RandomMove(std::move(onMoveResult));
                break;
            case Mechanics::Move::AI_MovePathMode::None:
                break;
        }
    }
    nowState = EnemyState::Move;
}

void Enemy_Base::Stay(float delayStay, StayAction onFinishStay) {
    if (Mechanics::Move::AI_MoveController* move = moveController.Get())
        move->Stay(delayStay, std::move(onFinishStay));
}

void Enemy_Base::RotateTo(Platform::Transform* target, RotateAction onEndRotate) {
    if (Mechanics::Move::AI_MoveController* move = moveController.Get())
        move->RotateTo(target, std::move(onEndRotate));
}

// The instance can still be set while the hero is being torn down, so that case is treated as no
// hero. Callers must expect null.
Platform::Transform* Enemy_Base::GetPlayerTarget() const {
    Player* hero = Player::Instance();
    if (hero == nullptr || hero->IsBeingDestroyed())
        return nullptr;
    return &hero->transform();
}

// Without a defence the full damage goes through. With one, its result decides: a hit of 20
// reduced to 12 takes 12 health and shows 12, while an empty result changes nothing and shows no
// feedback. A missing health system ends the call before either.
void Enemy_Base::TakeDamage(const Mechanics::Attack::AttackData& attackData) {
    Mechanics::Health::HealthSystem* health = Health();
    if (health == nullptr)
        return;
    Mechanics::Defence::DefenceSystem* defence =
        defenceSystem ? defenceSystem.Get() : GetComponent<Mechanics::Defence::DefenceSystem>();
    if (defence == nullptr) {
        health->Damage(attackData.Damage());
        UI::HitFeedback::EnemyHit(transform().Position(), attackData.Damage());
        return;
    }
    // A hit inside the invulnerability window still lands as a hit of 0: the health bar and the hit
    // flash answer every blow the player sees connect, not only the ones that hurt.
    if (const auto damage = defence->CalculateDamageData(&attackData)) {
        health->Damage(damage->GetDamage);
        UI::HitFeedback::EnemyHit(transform().Position(), damage->GetDamage);
    }
}

// Healing and the two getters below are not supported by this class and throw whatever the enemy's
// state, so code handling enemies must not call them.
void Enemy_Base::Heal(int) {
    throw NotImplementedError("Enemy_Base::Heal");
}

HitBodyData Enemy_Base::GetHitBodyData() {
    throw NotImplementedError("Enemy_Base::GetHitBodyData");
}

std::unique_ptr<Mechanics::Health::HealthSystem> Enemy_Base::GetHealthSystem() {
    throw NotImplementedError("Enemy_Base::GetHealthSystem");
}

void Enemy_Base::HealthSystem_OnDead() {
    Destroy();
}

void Enemy_Base::HealthSystem_OnCurrentHealthChanged(int currentHealth) {
    if (HealthBar* bar = healthBar.Get())
        bar->SetHealth(static_cast<float>(currentHealth));
}

void Enemy_Base::HealthSystem_OnDamage() {
    if (Effects::EnemyEffectsManager* effects = effectsManager.Get())
        effects->PlayFlashMeshRendererEffect();
}

// Both parts are looked up anew on each event, as either may be gone by then.
void Enemy_Base::MoveController_OnUpdateMoveSpeed() {
    Animations::EnemyAnimatorController* animator = animatorController.Get();
    Mechanics::Move::AI_MoveController* move = moveController.Get();
    if (animator != nullptr && move != nullptr)
        animator->PlayMoveAnimation(move->GetNowNormolizedSpeed());
}

// Starts the death; removal waits for the clip's answer. A second call before that answer replaces
// the pending request, which is then answered with Break, so the enemy is removed at once instead
// of at the end of the clip. Calls after FinishDeath do nothing.
void Enemy_Base::Destroy() {
    if (deathFinished)
        return;
    // From here the parts are switched off one by one, so that the enemy neither moves, collides
    // nor attacks while the death clip plays.
    if (auto* body = GetComponent<Platform::Rigidbody>())
        body->SetIsKinematic(true);
    nowState = EnemyState::Dead;
    if (Mechanics::Move::AI_MoveController* move = moveController.Get())
        move->SetEnabled(false);
    if (HealthBar* bar = healthBar.Get())
        bar->gameObject().SetActive(false);
    SetEnabled(false);
    if (auto* collider = GetComponent<Platform::Collider>())
        collider->SetEnabled(false);
    if (Mechanics::Attack::AttackSystem* attacks = attackSystem.Get())
        attacks->SetWorkState(false);

    Animations::EnemyAnimatorController* animator = animatorController.Get();
    if (animator == nullptr) {
        // Nothing would ever end the death: leave at once rather than stay in the level for good.
        FinishDeath();
        return;
    }
    // The answer can arrive after the enemy is gone. A reference that turns null is captured
    // instead of a raw pointer, and a late answer then does nothing.
    Platform::Ref<Enemy_Base> self = this;
    animator->PlayDeadAnimation([self](::Animations::AnimationResponce responce) {
        if (Enemy_Base* enemy = self.Get())
            enemy->DeadAnimation_OnResponce(responce);
    });
}

// Any other answer, such as Start, leaves the enemy in place. Break counts as an end because the
// request it belonged to will get no End of its own.
void Enemy_Base::DeadAnimation_OnResponce(::Animations::AnimationResponce responce) {
    if (responce == ::Animations::AnimationResponce::End ||
        responce == ::Animations::AnimationResponce::Break)
        FinishDeath();
}

void Enemy_Base::FinishDeath() {
    // A third Destroy in the frame of removal would break off the second death request; the coins
    // must still be paid only once.
    if (deathFinished)
        return;
    // Set before anything else runs, so that an effect, the generator or an OnDead listener
    // calling back into Destroy is turned away and cannot pay the coins again.
    deathFinished = true;
    const glm::vec3 position = transform().Position();
    // The effect is detached from the enemy as it plays, so this must come before the object is
    // destroyed or the burst would go with it.
    if (Effects::EnemyEffectsManager* effects = effectsManager.Get())
        effects->PlayDeadEffect();
    // Without a generator no coins are paid, but the death is still announced and the enemy still
    // removed.
    if (::EnemyGenerator* rewards = ::EnemyGenerator::Instance()) {
        rewards->UpdateCoins(coinsToDrop);
        rewards->CreateCoinBlastAt(position);
    }
    // Raised before the removal is requested, so listeners can still use the enemy and its parts.
    OnDead.Raise();
    engine().Destroy(gameObject());
}

GA_REGISTER_TYPE_NAMED(Enemy_Base, "Characters.Enemies.Enemy_Base", ::Platform::TypeKind::Component, true)

}  // namespace Characters::Enemies
