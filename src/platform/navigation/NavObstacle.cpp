/*
 * Keeps an obstacle on the navigation system's bake list while it is enabled, and works out the
 * world box that the bake blocks for it.
 */
#include "platform/navigation/NavObstacle.h"

#include <algorithm>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/navigation/NavigationSystem.h"

namespace Platform {

GA_REGISTER_COMPONENT(NavObstacle)

NavBox NavObstacle::WorldBounds() const {
    const glm::mat4 m = transform().LocalToWorld();
    // A negative size counts as its magnitude.
    const glm::vec3 half = glm::abs(size) * 0.5f;
    // Starts inside out, so the first corner sets both ends.
    NavBox box{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 gives +x, -y, +z.
        const glm::vec3 corner = center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                                    (i & 4) ? half.z : -half.z);
        const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

void NavObstacle::OnEnable() {
    engine().GetSystem<NavigationSystem>().AddObstacle(*this);
}

void NavObstacle::OnDisable() {
    if (auto* nav = engine().FindSystem<NavigationSystem>())
        nav->RemoveObstacle(*this);
}

}  // namespace Platform
