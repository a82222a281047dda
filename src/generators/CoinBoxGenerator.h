#pragma once
// Stand-in for the treasure-box spawner until pickups are built. The session controller asks it for a
// pattern of boxes when a won level turns the mid-level reward on; it places nothing yet.
#include "platform/core/Component.h"

class CoinBoxGenerator : public Platform::Component {
    GA_COMPONENT(CoinBoxGenerator, Platform::Component)
public:
    /// Would place the box pattern of level `lvl`. Places nothing yet.
    void GenerateCoinBox(int lvl);
};
