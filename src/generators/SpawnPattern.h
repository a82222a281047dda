#pragma once
// One set of spawn points in a level scene: the pattern object and every active object below it whose
// name contains "Pos" (case-sensitive), in hierarchy order. The positions are taken once, when the
// pattern wakes; markers moved or deactivated later do not change the set.
#include <glm/glm.hpp>

#include <vector>

#include "platform/core/Component.h"

namespace Generators {

class SpawnPattern : public Platform::Component {
    GA_COMPONENT(SpawnPattern, Platform::Component)
public:
    /// Every point of the pattern, in hierarchy order (world positions taken when it woke).
    const std::vector<glm::vec3>& AllSpawnPoints() const { return allSpawnPoints; }
    /// A new list with all the pattern's points in a uniformly random order (engine's random source).
    std::vector<glm::vec3> GetRandomSpawnPoints() const;

protected:
    void Awake() override;

private:
    std::vector<glm::vec3> allSpawnPoints;
};

}  // namespace Generators
