#pragma once
// The Firebase Analytics provider: each product event as a Firebase event with its parameters in
// order. Events are logged whether or not the start-up dependency check has finished or succeeded.
#include <string>

#include "analytics/BaseAnalyticsManager.h"

namespace Analytics::Firebase {

class FirebaseAnalyticsManager : public BaseAnalyticsManager {
    GA_COMPONENT(FirebaseAnalyticsManager, BaseAnalyticsManager)
public:
    /// Starts the dependency check (InitFirebase).
    void Init() override;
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
    void OnEnable() override;

private:
    Platform::Routine InitFirebase();

    bool initWaiting = false;  // asked before this component could run routines
};

}  // namespace Analytics::Firebase
