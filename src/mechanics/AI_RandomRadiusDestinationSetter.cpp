#include "mechanics/AI_RandomRadiusDestinationSetter.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/navigation/GridGraph.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/PathAgent.h"

namespace Mechanics::Move {

GA_REGISTER_COMPONENT(AI_RandomRadiusDestinationSetter)

namespace {

// Walkable nodes drawn before an unreachable offset point is given up and moved instead. Only a grid
// cut into closed-off rooms misses this often.
constexpr int kReachableDraws = 64;

// A uniformly drawn walkable cell, as the designers' loop "draw until walkable" gives; the loop is
// bounded so that a grid that is nearly all wall cannot hang the frame, and then scans instead.
bool DrawWalkable(const Platform::GridGraph& graph, Platform::Random& random, int& x, int& z) {
    const int count = graph.NodeCount();
    for (int draw = 0; draw < 4 * count; ++draw) {
        x = random.Range(0, graph.Width());
        z = random.Range(0, graph.Depth());
        if (graph.Walkable(x, z))
            return true;
    }
    const int start = static_cast<int>(random.Below(static_cast<std::uint64_t>(count)));
    for (int i = 0; i < count; ++i) {
        const int index = (start + i) % count;
        if (graph.Walkable(index)) {
            x = index % graph.Width();
            z = index / graph.Width();
            return true;
        }
    }
    return false;
}

}  // namespace

Platform::SubscriptionId AI_RandomRadiusDestinationSetter::SubscribeOnUpdateDestinationPoint(
    DestinationHandler handler) {
    return OnUpdateDestinationPoint.Subscribe(std::move(handler));
}

void AI_RandomRadiusDestinationSetter::UnsubscribeOnUpdateDestinationPoint(Platform::SubscriptionId id) {
    OnUpdateDestinationPoint.Unsubscribe(id);
}

bool AI_RandomRadiusDestinationSetter::RandomPoint(const Platform::PathAgent& agent, glm::vec3& point) {
    Platform::Engine& engine = agent.engine();
    Platform::GridGraph* graph = engine.GetSystem<Platform::NavigationSystem>().Graph();
    if (graph == nullptr || graph->NodeCount() <= 0)
        return false;
    Platform::Random& random = engine.random();
    const glm::vec3 from = agent.transform().Position();

    // Where the agent stands on the grid decides what it can reach; an agent off the floor starts
    // from the nearest walkable node, as its path search does.
    int fx = 0, fz = 0;
    int start = -1;
    if (graph->CellOf(from, fx, fz) && graph->Walkable(fx, fz))
        start = graph->Index(fx, fz);
    else
        start = graph->NearestNode(from, true).index;

    const auto offsetPoint = [&](int x, int z) {
        const glm::vec3 node = graph->WorldPosition(x, z);
        return glm::vec3(from.x + node.x, from.y, from.z + node.z);
    };
    const auto reachable = [&](const glm::vec3& p) {
        int px = 0, pz = 0;
        return start >= 0 && graph->CellOf(p, px, pz) && graph->AreConnected(start, graph->Index(px, pz));
    };

    glm::vec3 candidate{0};
    for (int draw = 0; draw < kReachableDraws; ++draw) {
        int x = 0, z = 0;
        if (!DrawWalkable(*graph, random, x, z))
            return false;
        candidate = offsetPoint(x, z);
        if (reachable(candidate)) {
            point = candidate;
            return true;
        }
    }
    if (start >= 0) {
        const Platform::GridNode near = graph->NearestReachableNode(candidate, start);
        if (near.IsValid())
            candidate = glm::vec3(near.position.x, from.y, near.position.z);
    }
    point = candidate;
    return true;
}

void AI_RandomRadiusDestinationSetter::FindPath() {
    Platform::PathAgent* agent = AI();
    if (agent == nullptr) {
        Platform::Log::Warning("'{}': the random destination setter has no agent; give it one with Init",
                               gameObject().Name());
        return;
    }
    glm::vec3 point{0};
    if (!RandomPoint(*agent, point)) {
        Platform::Log::Warning("'{}': no walkable node on the navigation grid; no random destination",
                               gameObject().Name());
        return;
    }
    OnUpdateDestinationPoint.Raise(point);
}

}  // namespace Mechanics::Move
