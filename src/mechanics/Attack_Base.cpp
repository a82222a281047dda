/*
 * Shared base of the attacks. It listens to its own list of triggered bodies and passes each added
 * body on through OnTriggeredCollider, while starting and finishing are left to the concrete
 * kinds.
 */
#include "mechanics/Attack_Base.h"

#include "platform/log/Log.h"

namespace Mechanics::Attack {

void Attack_Base::Describe(Platform::TypeBuilder<Attack_Base>& t) {
    t.Field("delayAttack", &Attack_Base::delayAttack);
    t.Field("animationAttackIndexKey", &Attack_Base::animationAttackIndexKey);
    t.Field("lastTriggeredBodiesController", &Attack_Base::lastTriggeredBodiesController);
}

void Attack_Base::Awake() {
    // A derived class with its own Awake must call this one, or added bodies never reach
    // OnTriggeredCollider.
    lastTriggeredBodiesController.owner = this;
    addedSubscription = lastTriggeredBodiesController.OnAddedHitBodyData.Subscribe(
        [this](const HitBodyData& h) { LastTriggeredBodiesController_OnAddedHitBodyData(h); });
    removedSubscription = lastTriggeredBodiesController.OnRemovedHitBodyData.Subscribe(
        [this](const HitBodyData& h) { LastTriggeredBodiesController_OnRemovedHitBodyData(h); });
}

void Attack_Base::OnDestroy() {
    lastTriggeredBodiesController.OnAddedHitBodyData.Unsubscribe(addedSubscription);
    lastTriggeredBodiesController.OnRemovedHitBodyData.Unsubscribe(removedSubscription);
}

// Reached when a kind does not replace it. No event is raised, so a caller waiting for OnAttacked
// or OnFinishtAttack hears nothing.
void Attack_Base::StartAttack(Platform::Transform*) {
    Platform::Log::Error("'{}' has an attack of no kind ({}); nothing is started", gameObject().Name(),
                         Type().Name());
}

void Attack_Base::FinishAttack() {}

void Attack_Base::LastTriggeredBodiesController_OnRemovedHitBodyData(const HitBodyData&) {}

void Attack_Base::LastTriggeredBodiesController_OnAddedHitBodyData(const HitBodyData& hitBodyData) {
    OnTriggeredCollider.Raise(hitBodyData);
}

GA_REGISTER_ABSTRACT_COMPONENT(Attack_Base)

}  // namespace Mechanics::Attack
