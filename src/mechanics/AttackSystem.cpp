/*
 * Chooses the attack that is due and passes on the damage that attacks report. The combo and the
 * special attack's reload routine both go through SetNowAttack, which moves the hit and finish
 * subscriptions to the new attack. Hits from that attack and from the touch collider meet in
 * DeliverDamage, where one shared list of recently hit bodies stops repeats. When the special
 * attack finishes, the combo's attack takes over again and the reload restarts.
 */
#include "mechanics/AttackSystem.h"

#include <algorithm>

#include "mechanics/IHitBody.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Mechanics::Attack {

namespace {
constexpr float MaxReloadSeconds = 30;
}

void AttackSystem::Describe(Platform::TypeBuilder<AttackSystem>& t) {
    t.Field("comboAttacks", &AttackSystem::comboAttacks);
    t.Field("touchDamageCollider", &AttackSystem::touchDamageCollider);
    t.Field("multiplineDamage", &AttackSystem::multiplineDamage);
    t.Field("mainAttackData", &AttackSystem::mainAttackData);
    t.Field("specialAttack", &AttackSystem::specialAttack);
    t.Field("timeReloadSpecialAttack", &AttackSystem::timeReloadSpecialAttack);
    t.Field("lastTriggeredBodiesController", &AttackSystem::lastTriggeredBodiesController);
    t.Operation("StartAttack", &AttackSystem::StartAttack);
    t.Operation("SetWorkState", &AttackSystem::SetWorkState);
}

AttackSystem::AttackSystem() = default;
AttackSystem::~AttackSystem() = default;

void AttackSystem::Awake() {
    reloadSpecialAttackRoutine = std::make_unique<CoroutineHandler::CoroutineObject<>>(
        *this, [this] { return ReloadSpecialAttack(); });
    lastTriggeredBodiesController.owner = this;

    if (ComboAttacks* combo = comboAttacks.Get()) {
        subscribedCombo = combo;
        comboChangeSubscription = combo->OnChangeNowAttack.Subscribe([this](Attack_Base* attack) {
            // A special attack that is due waits for its turn; the combo's current attack is read
            // back when it finishes, so nothing is lost by not switching now.
            if (Attack_Base* special = specialAttack.Get(); special != nullptr && nowAttack.Get() == special)
                return;
            SetNowAttack(attack);
        });
        // A finished combo is initialised again, so the regular attacks go round for as long as
        // the subscription lasts.
        comboFinishSubscription = combo->OnFinishCombo.Subscribe([this] {
            if (ComboAttacks* c = comboAttacks.Get())
                c->Init();
        });
        // Called after both subscriptions are in place, so that an attack change raised from
        // within Init reaches SetNowAttack.
        combo->Init();
    }
    if (TouchDamageCollider* touch = touchDamageCollider.Get()) {
        subscribedTouch = touch;
        touchSubscription = touch->OnAttacked.Subscribe([this](const AttackData* e) { DeliverDamage(e); });
    }
    if (specialAttack.Get() != nullptr)
        reloadSpecialAttackRoutine->Start();
}

void AttackSystem::OnDestroy() {
    Destroy();
}

Platform::Routine AttackSystem::ReloadSpecialAttack() {
    float seconds = timeReloadSpecialAttack;
    if (seconds < 0 || seconds > MaxReloadSeconds) {
        Platform::Log::Warning("timeReloadSpecialAttack {} on '{}' is outside 0..30 s; clamped", seconds,
                               gameObject().Name());
        // Only the local copy is clamped: 45 waits 30 s and -2 waits 0 s, while the field keeps
        // its value and the warning returns at each reload.
        seconds = std::clamp(seconds, 0.0f, MaxReloadSeconds);
    }
    co_await Platform::WaitSeconds{seconds};
    // Read after the wait, so a special attack assigned during the reload is the one that becomes
    // due.
    Attack_Base* special = specialAttack.Get();
    // Raised before the switch: a listener that asks NowAttack() here still gets the previous
    // attack and should use the argument instead.
    OnSpecialAttackReady.Raise(special);
    SetNowAttack(special);
}

void AttackSystem::StartAttack() {
    OnAttackReady.Raise(nowAttack.Get());
}

void AttackSystem::SetWorkState(bool value) {
    isWork = value;
    if (TouchDamageCollider* touch = touchDamageCollider.Get())
        touch->gameObject().SetActive(value);
}

// Works from the subscribed references, not the public fields, so the subscriptions are removed
// from the objects they were made on even if a field has been reassigned since. Each reference is
// reset afterwards, which makes a second call, such as OnDestroy after an explicit Destroy, do
// nothing.
void AttackSystem::Destroy() {
    if (ComboAttacks* combo = subscribedCombo.Get()) {
        combo->OnChangeNowAttack.Unsubscribe(comboChangeSubscription);
        combo->OnFinishCombo.Unsubscribe(comboFinishSubscription);
    }
    subscribedCombo.Reset();
    if (Attack_Base* attack = subscribedAttack.Get()) {
        attack->OnAttacked.Unsubscribe(nowAttackedSubscription);
        attack->OnFinishtAttack.Unsubscribe(nowFinishSubscription);
    }
    subscribedAttack.Reset();
    if (TouchDamageCollider* touch = subscribedTouch.Get())
        touch->OnAttacked.Unsubscribe(touchSubscription);
    subscribedTouch.Reset();
}

void AttackSystem::SetNowAttack(Attack_Base* attack) {
    // The attack that was due has ended one way or another (a combo switches before this system hears
    // the finish, so the finish alone would miss most ends).
    lastTriggeredBodiesController.ClearOnEndAttack();
    // The old subscriptions go first, even when the same attack is set again; otherwise its hits
    // would arrive here twice and its finish would be handled twice.
    if (Attack_Base* previous = subscribedAttack.Get()) {
        previous->OnAttacked.Unsubscribe(nowAttackedSubscription);
        previous->OnFinishtAttack.Unsubscribe(nowFinishSubscription);
    }
    subscribedAttack.Reset();
    nowAttack = attack;
    if (attack == nullptr)
        return;
    subscribedAttack = attack;
    nowAttackedSubscription = attack->OnAttacked.Subscribe([this](const AttackData* e) { DeliverDamage(e); });
    nowFinishSubscription =
        attack->OnFinishtAttack.Subscribe([this](const AttackData*) { NowAttack_OnFinishtAttack(); });
}

void AttackSystem::DeliverDamage(const AttackData* attackData) {
    // Shots report their hits without a record: their bullets have dealt the damage already.
    if (attackData == nullptr || !isWork)
        return;
    const HitBodyData& target = attackData->TargetHitBodyData();
    IHitBody* body = target.HitBody();
    if (body == nullptr || lastTriggeredBodiesController.IsContains(target))
        return;
    // Remembered before the damage is dealt, so that a further report of the same body raised from
    // within TakeDamage is stopped by the check above.
    lastTriggeredBodiesController.AddTriggeredBody(target);
    body->TakeDamage(*attackData);
}

void AttackSystem::NowAttack_OnFinishtAttack() {
    lastTriggeredBodiesController.ClearOnEndAttack();
    Attack_Base* special = specialAttack.Get();
    // A regular attack needs no more than the clearing above, since the combo announces its own
    // next attack through OnChangeNowAttack.
    if (special == nullptr || nowAttack.Get() != special)
        return;
    // Fetches the combo's current attack, including any change that was ignored while the special
    // attack was due. The switch comes before the reload starts, because the end of the reload
    // makes the special attack due again.
    SetNowAttack(comboAttacks.Get() != nullptr ? comboAttacks->NowAttack() : nullptr);
    reloadSpecialAttackRoutine->Start();
}

GA_REGISTER_COMPONENT(AttackSystem)

}  // namespace Mechanics::Attack
