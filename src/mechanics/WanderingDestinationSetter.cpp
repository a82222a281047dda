/*
 * Start looks up the agent once, and Update polls it each frame, giving it a new random point when
 * it is idle. Without an agent the component stays on but does nothing after its warning.
 */
#include "mechanics/WanderingDestinationSetter.h"

#include "mechanics/AI_RandomRadiusDestinationSetter.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/navigation/PathAgent.h"

GA_REGISTER_COMPONENT(WanderingDestinationSetter)

void WanderingDestinationSetter::Start() {
    agent = GetComponent<Platform::PathAgent>();
    if (!agent)
        Platform::Log::Warning("'{}': WanderingDestinationSetter needs a PathAgent on the same object",
                               gameObject().Name());
}

void WanderingDestinationSetter::Update() {
    Platform::PathAgent* walker = agent.Get();
    if (walker == nullptr || walker->PathPending())
        return;
    // An agent that has no path counts as idle too, so the first point is chosen without waiting
    // for an arrival.
    if (!walker->ReachedEndOfPath() && walker->HasPath())
        return;
    glm::vec3 point{0};
    if (!Mechanics::Move::AI_RandomRadiusDestinationSetter::RandomPoint(*walker, point)) {
        if (!warned)
            Platform::Log::Warning("'{}': no walkable node on the navigation grid; nowhere to wander",
                                   gameObject().Name());
        // The flag is not reset, but the search for a point is still repeated on later frames.
        warned = true;
        return;
    }
    walker->destination = point;
    walker->SearchPath();
}
