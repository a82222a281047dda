#pragma once
// Stand-in for the treasure-box spawner until pickups are built. The session controller asks it for a
// pattern of boxes when a won level turns the mid-level reward on; it places nothing yet.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

class CoinBoxGenerator : public Platform::Component {
    GA_COMPONENT(CoinBoxGenerator, Platform::Component)
public:
    /// Would place the box pattern of level `lvl`. Places nothing yet.
    void GenerateCoinBox(int lvl);
    /// Would credit the box opened at `position` and burst its coins. Gives nothing yet.
    void CoinBoxCollected(const glm::vec3& position);
};
