#pragma once
// Stand-in for the mid-level reward panel until the reward is built. It carries whether the level just
// won is a reward level, and answers as the panel does when the level brought nothing to keep: on the
// frame after it opened it closes and lets the hero go on to the next level. So a player at the exit
// is never left in front of a panel without a button.
#include "platform/core/Component.h"

namespace UI {

class MidLevelRewardPanel : public Platform::Component {
    GA_COMPONENT(MidLevelRewardPanel, Platform::Component)
public:
    /// Activates the panel's scene object.
    void Open();
    /// Deactivates it.
    void Close();

    /// This level is a reward level; set by the session controller when the exit door opens.
    bool IsRewardModeEnabled = false;

protected:
    void OnEnable() override;

private:
    Platform::Routine GoOnNextFrame();
};

}  // namespace UI
