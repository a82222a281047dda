#pragma once
// Stand-in for the in-level HUD until it is built: it only keeps the kill progress the enemy
// generator reports, so that the level's progress can be read back.
#include "platform/core/Component.h"

class RuntimePanel : public Platform::Component {
    GA_COMPONENT(RuntimePanel, Platform::Component)
public:
    /// The fraction of the level's enemies destroyed, 0..1; the progress slider fills towards it.
    void SetRuntimeProgressBar(float progressValue);
    /// The last value reported; 0 until the first kill.
    float ProgressValue() const { return progressValue; }

private:
    float progressValue = 0;
};
