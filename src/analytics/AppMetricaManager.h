/*
 * Declares a provider that adapts the shared product events to AppMetrica. The event overrides
 * prepare parameters and pass them to ReportEvent, which alone sends to the service. The class
 * adds no data members, so it queues nothing, and no event depends on an earlier one or on Init
 * having run.
 */
#pragma once
// The AppMetrica provider: each product event as an AppMetrica event with a map of parameters.
// Events are dropped, silently, while AppMetrica's instance does not exist.
#include <optional>
#include <string>

#include "analytics/BaseAnalyticsManager.h"
#include "platform/services/AppMetrica.h"

namespace Analytics {

class AppMetricaManager : public BaseAnalyticsManager {
    GA_COMPONENT(AppMetricaManager, BaseAnalyticsManager)
public:
    using Parameters = Platform::AppMetrica::Parameters;

    bool IsAppMetricaAvailable() const;

    // Has an empty body; it exists because the base class leaves Init pure virtual.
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
    // The session data is read during the call and no reference to it is kept.
    void CompleteLevelEvent(const GameData::LevelSessionData& levelSessionData) override;
    void FaildLevelEvent(const GameData::LevelSessionData& levelSessionData) override;
    void ClickGetDoubleCoinsRewardEvent(int level) override;
    void KeptMidLevelReward(int level) override;
    void HandGrenadeBought(int level, const std::string& grenadeName) override;

    /// Reports `eventName`, with `parameters` when there are any.
    void ReportEvent(const std::string& eventName, const std::optional<Parameters>& parameters);
    static Parameters CreateSingleParameterDictionary(const std::string& key,
                                                      Platform::AppMetrica::Value value);

private:
    // Converts the session's own name and value pairs, for a won and a lost level alike.
    static Parameters LevelResult(const GameData::LevelSessionData& levelSessionData);
};

}  // namespace Analytics
