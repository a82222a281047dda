#pragma once
// Random destinations: the agent's position offset by the horizontal position of a random walkable
// node of the scene's grid, at the agent's height. On a grid centred on the world origin that keeps
// the point within half a grid of the agent. Points the agent cannot walk to (off the grid, on a
// wall, in a closed-off room) are drawn again; if the draws keep missing, the point moves to the
// reachable node nearest to it, so the agent is always sent somewhere it can arrive.
#include <glm/glm.hpp>

#include "mechanics/DestinationSetter_Base.h"
#include "platform/core/Event.h"

namespace Mechanics::Move {

class AI_RandomRadiusDestinationSetter : public DestinationSetter_Base {
    GA_COMPONENT(AI_RandomRadiusDestinationSetter, DestinationSetter_Base)
public:
    static void Describe(Platform::TypeBuilder<AI_RandomRadiusDestinationSetter>& t) {
        t.Field("radius", &AI_RandomRadiusDestinationSetter::radius);
    }

    /// Carried for designers; the point choice does not read it.
    float radius = 20;

    Platform::SubscriptionId SubscribeOnUpdateDestinationPoint(DestinationHandler handler) override;
    void UnsubscribeOnUpdateDestinationPoint(Platform::SubscriptionId id) override;
    /// Raises OnUpdateDestinationPoint with a random reachable point; nothing (and a log line) without
    /// an agent, a grid or a walkable node. Does not look at IsEnabled.
    void FindPath() override;

    /// The random point for `agent`, drawn from the engine's random source; false when the scene has
    /// no grid or the grid no walkable node.
    static bool RandomPoint(const Platform::PathAgent& agent, glm::vec3& point);

    /// The chosen destination (a world point).
    Platform::Event<AI_RandomRadiusDestinationSetter, const glm::vec3&> OnUpdateDestinationPoint{this};
};

}  // namespace Mechanics::Move
