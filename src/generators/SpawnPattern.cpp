#include "generators/SpawnPattern.h"

#include "generators/ShuffleList.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace Generators {

namespace {

// Own active flags along the way down: while a scene wakes, the pattern may wake before its
// children are marked active in the hierarchy.
void CollectPoints(const Platform::GameObject& object, std::vector<glm::vec3>& points) {
    if (!object.ActiveSelf())
        return;
    if (object.Name().find("Pos") != std::string::npos)
        points.push_back(object.transform().Position());
    for (const auto& child : object.Children())
        CollectPoints(*child, points);
}

}  // namespace

void SpawnPattern::Awake() {
    allSpawnPoints.clear();
    CollectPoints(gameObject(), allSpawnPoints);
    if (allSpawnPoints.empty())
        Platform::Log::Warning(
            "spawn pattern '{}' has no active object named with \"Pos\"; it spawns nothing",
            gameObject().Name());
}

std::vector<glm::vec3> SpawnPattern::GetRandomSpawnPoints() const {
    return ShuffleList(allSpawnPoints, engine().random());
}

GA_REGISTER_COMPONENT(SpawnPattern)

}  // namespace Generators
