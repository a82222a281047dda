#include "pickups/RewardMidLevelSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "ui/MidLevelRewardPanel.h"
namespace {
using Single = Platform::SingleInstance<RewardMidLevelSystem>;
}

void RewardMidLevelSystem::Describe(Platform::TypeBuilder<RewardMidLevelSystem>& t) {
    t.Field("rewardPanel", &RewardMidLevelSystem::rewardPanel);
}

RewardMidLevelSystem* RewardMidLevelSystem::Instance() {
    return Single::Instance();
}

void RewardMidLevelSystem::Awake() {
    if (!Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
        return;
}

void RewardMidLevelSystem::OnDestroy() {
    Single::Release(*this);
}

UI::MidLevelRewardPanel* RewardMidLevelSystem::RewardPanel() const {
    return rewardPanel.Get();
}

GA_REGISTER_COMPONENT(RewardMidLevelSystem)
