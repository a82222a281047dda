#pragma once
// A source of destinations for one enemy. Each kind keeps its own OnUpdateDestinationPoint event and
// hands subscribers to it through the two virtual calls below, so the controller that switches the
// setters (AI_DestinationSetterController) can listen to all of them alike.
//
// A setter sits on its own scene object under the enemy; the controller activates that object and
// enables the setter together, and disables and deactivates the others.
#include <functional>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {
class PathAgent;
}

namespace Mechanics::Move {

class DestinationSetter_Base : public Platform::Component {
    GA_COMPONENT(DestinationSetter_Base, Platform::Component)
public:
    using DestinationHandler = std::function<void(const glm::vec3& point)>;

    /// Hears every destination this setter chooses; returns the id to unsubscribe with.
    virtual Platform::SubscriptionId SubscribeOnUpdateDestinationPoint(DestinationHandler handler) = 0;
    /// Removes a subscriber; unknown ids are ignored.
    virtual void UnsubscribeOnUpdateDestinationPoint(Platform::SubscriptionId id) = 0;
    /// Remembers the agent whose position the destinations are chosen from (may be null).
    virtual void Init(Platform::PathAgent* agent);
    /// Stores the flag; kinds with a running update react to the change.
    virtual void SetIsEnabled(bool value);
    /// Chooses a destination and raises OnUpdateDestinationPoint (or nothing when it cannot).
    virtual void FindPath() = 0;

    /// The agent given to Init; null before it or once the agent is gone.
    Platform::PathAgent* AI() const;
    /// True while the controller has this setter active.
    bool IsEnabled() const { return isEnabled; }

protected:
    bool isEnabled = false;

private:
    Platform::Ref<Platform::PathAgent> agent;
};

}  // namespace Mechanics::Move
