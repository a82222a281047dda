/*
 * Relays destinations from a list of setters to one event while switching which setter is on.
 * Awake hooks a forwarding callback to every setter in the list, and OnDestroy removes them
 * through the stored ids. RandomMove and MoveTo pick a setter by its type and, like StopMove, go
 * through SetDestinationSetter, the one place that changes the active setter. Init hands the agent
 * on and has to come before the first switch if a setter needs it to find a path.
 */
#include "mechanics/AI_DestinationSetterController.h"

#include "mechanics/AI_RandomRadiusDestinationSetter.h"
#include "mechanics/AI_ToTargetDestinationSetter.h"
#include "mechanics/DestinationSetter_Base.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace Mechanics::Move {

GA_REGISTER_COMPONENT(AI_DestinationSetterController)

void AI_DestinationSetterController::Describe(Platform::TypeBuilder<AI_DestinationSetterController>& t) {
    t.Field("destinationSetters", &AI_DestinationSetterController::destinationSetters);
}

void AI_DestinationSetterController::Awake() {
    for (const auto& ref : destinationSetters) {
        DestinationSetter_Base* setter = ref.Get();
        if (setter == nullptr) {
            Platform::Log::Warning("'{}': an empty entry in destinationSetters is skipped",
                                   gameObject().Name());
            continue;
        }
        // The callback holds a bare pointer to this controller, so each id is kept beside its
        // setter for OnDestroy to unsubscribe; a setter that outlives the controller would
        // otherwise call into a dead object.
        const auto id = setter->SubscribeOnUpdateDestinationPoint(
            [this](const glm::vec3& point) { OnUpdateDestinationPoint.Raise(point); });
        subscriptions.push_back({ref, id});
    }
}

void AI_DestinationSetterController::OnDestroy() {
    for (const auto& s : subscriptions) {
        if (DestinationSetter_Base* setter = s.setter.Get())
            setter->UnsubscribeOnUpdateDestinationPoint(s.id);
    }
    subscriptions.clear();
}

void AI_DestinationSetterController::Init(Platform::PathAgent* agent) {
    for (const auto& ref : destinationSetters) {
        if (DestinationSetter_Base* setter = ref.Get())
            setter->Init(agent);
    }
}

template <typename Kind>
Kind* AI_DestinationSetterController::FirstOfKind() const {
    for (const auto& ref : destinationSetters) {
        // An empty entry gives a null pointer, which dynamic_cast passes through as null, so it is
        // skipped without a test of its own.
        if (auto* setter = dynamic_cast<Kind*>(ref.Get()))
            return setter;
    }
    return nullptr;
}

void AI_DestinationSetterController::RandomMove() {
    if (auto* setter = FirstOfKind<AI_RandomRadiusDestinationSetter>())
        SetDestinationSetter(setter);
}

void AI_DestinationSetterController::MoveTo(Platform::Transform* target, float /*distance*/) {
    auto* setter = FirstOfKind<AI_ToTargetDestinationSetter>();
    if (setter == nullptr)
        return;
    // The target goes in before the switch, because SetDestinationSetter asks for a path straight
    // away and that path must lead to the new target.
    setter->SetTarget(target);
    SetDestinationSetter(setter);
}

void AI_DestinationSetterController::StopMove() {
    SetDestinationSetter(nullptr);
}

void AI_DestinationSetterController::SetDestinationSetter(DestinationSetter_Base* setter) {
    nowDestinationSetter = setter;
    for (const auto& ref : destinationSetters) {
        DestinationSetter_Base* each = ref.Get();
        if (each == nullptr)
            continue;
        // A setter placed on the enemy's own object (or above it) must not switch that object off:
        // it would stop the whole enemy. Such a setter is only enabled and disabled.
        Platform::GameObject& object = each->gameObject();
        const bool ownsObject = !transform().IsChildOf(object.transform());
        if (each == setter) {
            if (ownsObject)
                object.SetActive(true);
            each->SetIsEnabled(true);
        } else {
            each->SetIsEnabled(false);
            if (ownsObject)
                object.SetActive(false);
        }
    }
    // Comes last, when the other setters are already off and this one is on, so the destination it
    // raises comes from a setter that is fully switched in.
    if (setter != nullptr)
        setter->FindPath();
}

}  // namespace Mechanics::Move
