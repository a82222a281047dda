#pragma once
// Stand-in for the mid-level reward panel until the reward is built: opening and closing switch its
// scene object, and it carries whether the level just won is a reward level.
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
};

}  // namespace UI
