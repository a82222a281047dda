/*
 * Turns contacts into hits. Awake feeds what each attack collider reports into the attack's
 * controller, which drops bodies it still remembers, and OnTouched answers OnTriggeredCollider by
 * delivering the hit. OnDestroy undoes both sets of subscriptions before the base class is torn
 * down.
 */
#include "mechanics/TouchDamageCollider.h"

#include "mechanics/IHitBody.h"

namespace Mechanics::Attack {

void TouchDamageCollider::Describe(Platform::TypeBuilder<TouchDamageCollider>& t) {
    t.Field("attackColliders", &TouchDamageCollider::attackColliders);
    t.Field("testAttackData", &TouchDamageCollider::testAttackData);
    t.Field("isTakeDamage", &TouchDamageCollider::isTakeDamage);
}

void TouchDamageCollider::Awake() {
    Attack_Base::Awake();
    for (const auto& ref : attackColliders) {
        if (AttackCollider* collider = ref.Get()) {
            const auto id = collider->OnTriggered.Subscribe(
                [this](const HitBodyData& h) { lastTriggeredBodiesController.AddTriggeredBody(h); });
            // The collider is kept beside its id because `attackColliders` is public and may
            // change later; OnDestroy must unsubscribe from the colliders actually used here.
            // Unset references are skipped and leave no entry.
            colliderSubscriptions.push_back({ref, id});
        }
    }
    triggeredSubscription = OnTriggeredCollider.Subscribe([this](const HitBodyData& h) { OnTouched(h); });
}

void TouchDamageCollider::OnDestroy() {
    for (const auto& s : colliderSubscriptions) {
        if (AttackCollider* collider = s.collider.Get())
            collider->OnTriggered.Unsubscribe(s.id);
    }
    colliderSubscriptions.clear();
    OnTriggeredCollider.Unsubscribe(triggeredSubscription);
    Attack_Base::OnDestroy();
}

void TouchDamageCollider::OnTouched(const HitBodyData& hitBodyData) {
    // Listeners receive a pointer to this one shared record, so the target must be written before
    // the raise, and a listener that needs the hit later must copy it.
    testAttackData.SetTargetHitBodyData(hitBodyData);
    OnAttacked.Raise(&testAttackData);
    if (!isTakeDamage)
        return;
    // The delivery above may have ended the body (a killing hit); ask the record again.
    if (IHitBody* body = hitBodyData.HitBody())
        body->TakeDamage(testAttackData);
}

void TouchDamageCollider::StartAttack(Platform::Transform*) {
    throw NotImplementedError("TouchDamageCollider.StartAttack: contact damage is always on");
}

void TouchDamageCollider::FinishAttack() {
    throw NotImplementedError("TouchDamageCollider.FinishAttack: contact damage is always on");
}

GA_REGISTER_COMPONENT(TouchDamageCollider)

}  // namespace Mechanics::Attack
