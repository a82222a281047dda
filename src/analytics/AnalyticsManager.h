#pragma once
// The analytics facade: every product event goes to each provider of its list, in order, at once.
// Single, pinned across scene loads. Analytics never answers back: nothing here can stop or change play.
#include <vector>

#include "analytics/BaseAnalyticsManager.h"
#include "analytics/IAnalyticsEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Analytics {

class AnalyticsManager : public Platform::Component, public IAnalyticsEvents {
    GA_COMPONENT(AnalyticsManager, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<AnalyticsManager>& t);

    /// The live AnalyticsManager; null before the first scene has woken it and after it is gone.
    static AnalyticsManager* Instance();

    void RateItEvent(int countStars) override;
    void ChangeMusicSettingsEvent(bool value) override;
    void ChangeSoundSettingsEvent(bool value) override;
    void ChangeVibroSettingsEvent(bool value) override;
    void ClickingPlayButtonEvent() override;
    void UpgradeWeaponEvent(const Assets::FirearmAsset& firearmAsset) override;
    void BuyGrenadeEvent(const std::string& nameGranade) override;
    void SelectTalentEvent(int level, const std::string& nameTalent) override;
    void ChangeTalaentsListForAdEvent(int level) override;
    void StartLevelEvent(int level) override;
    void CompleteLevelEvent(const GameData::LevelSessionData& levelSessionData) override;
    void FaildLevelEvent(const GameData::LevelSessionData& levelSessionData) override;
    void ClickGetDoubleCoinsRewardEvent(int level) override;
    void KeptMidLevelReward(int level) override;
    void HandGrenadeBought(int level, const std::string& grenadeName) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    template <typename F>
    void ForEachProvider(const char* operation, F&& send);

    std::vector<Platform::Ref<BaseAnalyticsManager>> analyticsManagers;
};

}  // namespace Analytics
