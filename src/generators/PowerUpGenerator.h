#pragma once
// Stand-in for the power-up spawner until pickups are built. The session controller starts it when a
// level has loaded and stops it by cancelling its delayed calls; it schedules nothing yet.
#include "platform/core/Component.h"

class PowerUpGenerator : public Platform::Component {
    GA_COMPONENT(PowerUpGenerator, Platform::Component)
public:
    /// Would schedule the first drop of the level. Drops nothing yet.
    void StartPowerUpGeneration();
};
