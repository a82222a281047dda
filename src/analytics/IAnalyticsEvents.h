#pragma once
// The product events the game reports, whoever receives them. Level numbers are the session
// controller's at the moment of the call.
#include <string>

namespace Assets {
class FirearmAsset;
}
namespace GameData {
class LevelSessionData;
}

namespace Analytics {

class IAnalyticsEvents {
public:
    virtual ~IAnalyticsEvents() = default;

    virtual void RateItEvent(int countStars) = 0;
    virtual void ChangeMusicSettingsEvent(bool value) = 0;
    virtual void ChangeSoundSettingsEvent(bool value) = 0;
    virtual void ChangeVibroSettingsEvent(bool value) = 0;
    virtual void ClickingPlayButtonEvent() = 0;
    virtual void UpgradeWeaponEvent(const Assets::FirearmAsset& firearmAsset) = 0;
    virtual void BuyGrenadeEvent(const std::string& nameGranade) = 0;
    virtual void SelectTalentEvent(int level, const std::string& nameTalent) = 0;
    virtual void ChangeTalaentsListForAdEvent(int level) = 0;
    /// A game level (not a boss level) has loaded and starts.
    virtual void StartLevelEvent(int level) = 0;
    /// The level was won; sent before the level number advances.
    virtual void CompleteLevelEvent(const GameData::LevelSessionData& levelSessionData) = 0;
    virtual void FaildLevelEvent(const GameData::LevelSessionData& levelSessionData) = 0;
    virtual void ClickGetDoubleCoinsRewardEvent(int level) = 0;
    virtual void KeptMidLevelReward(int level) = 0;
    virtual void HandGrenadeBought(int level, const std::string& grenadeName) = 0;
};

}  // namespace Analytics
