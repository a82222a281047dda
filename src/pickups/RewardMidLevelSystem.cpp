/*
 * Keeps one manager alive across scene loads, reachable through a pointer that Awake sets and
 * OnDestroy clears.
 */
#include "pickups/RewardMidLevelSystem.h"

#include "platform/core/Engine.h"
#include "ui/MidLevelRewardPanel.h"
namespace {
RewardMidLevelSystem* instance = nullptr;
}

void RewardMidLevelSystem::Describe(Platform::TypeBuilder<RewardMidLevelSystem>& t) {
    t.Field("rewardPanel", &RewardMidLevelSystem::rewardPanel);
}

RewardMidLevelSystem* RewardMidLevelSystem::Instance() {
    return instance;
}

void RewardMidLevelSystem::Awake() {
    // A second copy removes itself, so the first one and its panel stay in use.
    if (instance != nullptr && instance != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void RewardMidLevelSystem::OnDestroy() {
    // A rejected duplicate is destroyed too and must not clear the survivor's pointer.
    if (instance == this)
        instance = nullptr;
}

UI::MidLevelRewardPanel* RewardMidLevelSystem::RewardPanel() const {
    return rewardPanel.Get();
}

GA_REGISTER_COMPONENT(RewardMidLevelSystem)
