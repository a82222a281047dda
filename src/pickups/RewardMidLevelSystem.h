#pragma once
// Stand-in for the mid-level reward bookkeeper until the reward is built: the persistent manager that
// holds the reward panel whose mode the session controller sets after each win.
#include "platform/core/Component.h"

namespace UI {
class MidLevelRewardPanel;
}

class RewardMidLevelSystem : public Platform::Component {
    GA_COMPONENT(RewardMidLevelSystem, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<RewardMidLevelSystem>& t);

    /// The live RewardMidLevelSystem; null before the first scene has woken it and after it is gone.
    static RewardMidLevelSystem* Instance();

    /// The mid-level reward panel; null when the scene set-up gives none.
    UI::MidLevelRewardPanel* RewardPanel() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Ref<UI::MidLevelRewardPanel> rewardPanel;
};
