#pragma once
// Keeps one destination setter of an enemy active, or none, and passes on whatever the active one
// chooses. Activating a setter turns its scene object on and enables it, and turns every other setter
// off and its object off, in list order; the new setter's first destination arrives before the
// switching call returns.
#include <glm/glm.hpp>
#include <vector>

#include "mechanics/DestinationSetter_Base.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {
class PathAgent;
class Transform;
}  // namespace Platform

namespace Mechanics::Move {

class DestinationSetter_Base;

class AI_DestinationSetterController : public Platform::Component {
    GA_COMPONENT(AI_DestinationSetterController, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<AI_DestinationSetterController>& t);

    /// The setters to switch between, in order; normally one random-radius and one to-target setter.
    std::vector<Platform::Ref<DestinationSetter_Base>> destinationSetters;

    /// Gives every setter the agent the destinations are for.
    void Init(Platform::PathAgent* agent);
    /// Activates the first random-radius setter of the list; nothing when there is none.
    void RandomMove();
    /// Points the first to-target setter of the list at `target` and activates it; nothing when there
    /// is none. The stop distance is the move controller's business, so `distance` is not used.
    void MoveTo(Platform::Transform* target, float distance);
    /// Leaves no setter active.
    void StopMove();
    /// The active setter; null when none.
    DestinationSetter_Base* NowDestinationSetter() const { return nowDestinationSetter.Get(); }

    /// The destination the active setter chose, passed on unchanged.
    Platform::Event<AI_DestinationSetterController, const glm::vec3&> OnUpdateDestinationPoint{this};

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    template <typename Kind>
    Kind* FirstOfKind() const;
    void SetDestinationSetter(DestinationSetter_Base* setter);

    struct Subscription {
        Platform::Ref<DestinationSetter_Base> setter;
        Platform::SubscriptionId id;
    };
    std::vector<Subscription> subscriptions;
    Platform::Ref<DestinationSetter_Base> nowDestinationSetter;
};

}  // namespace Mechanics::Move
