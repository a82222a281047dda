#pragma once
// How an enemy attacks. The system holds the now attack (the combo's current attack, or the special
// attack once its reload has run out), announces it when the enemy asks for an attack, and delivers
// the hits that attacks report: each to the body it names, unless that body was hit through this
// system within its remembrance period, or the system has been switched off (its enemy died).
//
// The system does not decide when to attack: the enemy calls StartAttack, plays the attack animation
// on OnAttackReady, calls NowAttack()->StartAttack(hero) at the hit frame and FinishAttack when the
// clip ends.
//
// Lifecycle: Awake wires the combo, the touch damage collider and the special attack's reload (which
// starts then); the reload stops for good if the object is disabled. OnDestroy drops every
// subscription (as Destroy does).
#include <memory>

#include "flow/CoroutineObject.h"
#include "mechanics/AttackData.h"
#include "mechanics/Attack_Base.h"
#include "mechanics/ComboAttacks.h"
#include "mechanics/TouchDamageCollider.h"
#include "mechanics/TriggeredBodiesController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Mechanics::Attack {

class AttackSystem : public Platform::Component {
    GA_COMPONENT(AttackSystem, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<AttackSystem>& t);

    AttackSystem();
    ~AttackSystem() override;

    /// Announces the now attack through OnAttackReady (nothing happens without a listener).
    void StartAttack();
    /// Switches damage delivery on or off, and the touch damage collider's object with it.
    void SetWorkState(bool value);
    /// Drops the subscriptions to the combo, the now attack and the touch damage collider.
    void Destroy();
    /// The attack due next; null when there is none.
    Attack_Base* NowAttack() const { return nowAttack.Get(); }
    /// False once switched off: reported hits are neither dealt nor remembered.
    bool IsWork() const { return isWork; }
    TriggeredBodiesController& LastTriggeredBodiesController() { return lastTriggeredBodiesController; }

    /// Declared for designers' listeners; never raised.
    Platform::Event<AttackSystem> OnNullCombo{this};
    /// The enemy asked for an attack; the argument is the now attack (may be null).
    Platform::Event<AttackSystem, Attack_Base*> OnAttackReady{this};
    /// The special attack's reload has run out; it is the now attack from here on until it finishes.
    Platform::Event<AttackSystem, Attack_Base*> OnSpecialAttackReady{this};

    /// Source of the regular attacks; optional.
    Platform::Ref<ComboAttacks> comboAttacks;
    /// Always-on contact damage; optional.
    Platform::Ref<TouchDamageCollider> touchDamageCollider;
    /// Carried for designers; no rule reads it.
    float multiplineDamage = 1;
    /// Carried for designers; no rule reads it.
    AttackData mainAttackData;
    /// Optional.
    Platform::Ref<Attack_Base> specialAttack;
    /// Seconds until the special attack is due, 0..30.
    float timeReloadSpecialAttack = 0;
    /// The bodies recently hurt through this system, whichever attack reported them.
    TriggeredBodiesController lastTriggeredBodiesController;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Routine ReloadSpecialAttack();
    void SetNowAttack(Attack_Base* attack);
    void DeliverDamage(const AttackData* attackData);
    void NowAttack_OnFinishtAttack();

    Platform::Ref<Attack_Base> nowAttack;
    bool isWork = true;
    std::unique_ptr<CoroutineHandler::CoroutineObject<>> reloadSpecialAttackRoutine;

    Platform::SubscriptionId nowAttackedSubscription = 0;
    Platform::SubscriptionId nowFinishSubscription = 0;
    Platform::Ref<Attack_Base> subscribedAttack;
    Platform::SubscriptionId comboChangeSubscription = 0;
    Platform::SubscriptionId comboFinishSubscription = 0;
    Platform::Ref<ComboAttacks> subscribedCombo;
    Platform::SubscriptionId touchSubscription = 0;
    Platform::Ref<TouchDamageCollider> subscribedTouch;
};

}  // namespace Mechanics::Attack
