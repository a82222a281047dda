/*
 * Fans each product event out to the analytics providers in its list. Awake claims the
 * single-instance slot first, and only the component that wins it goes on to initialise the
 * providers. Each event method wraps its arguments in a lambda and hands it to ForEachProvider,
 * which runs it on the providers one after another. No event is stored or queued, so an event
 * raised while the list is empty leaves nothing behind but its debug line.
 */
#include "analytics/AnalyticsManager.h"

#include "game_data/LevelSessionData.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/log/Log.h"

namespace Analytics {

namespace {
using Single = Platform::SingleInstance<AnalyticsManager>;
}

void AnalyticsManager::Describe(Platform::TypeBuilder<AnalyticsManager>& t) {
    t.Field("analyticsManagers", &AnalyticsManager::analyticsManagers);
}

AnalyticsManager* AnalyticsManager::Instance() {
    return Single::Instance();
}

// The claim comes first so that a second copy, loaded with another scene, returns before it can
// run Init on its own providers.
void AnalyticsManager::Awake() {
    if (!Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
        return;
    for (const auto& provider : analyticsManagers)
        if (BaseAnalyticsManager* manager = provider.Get())
            manager->Init();
}

// Counterpart of the claim in Awake; it makes no check of its own on whether that claim succeeded.
void AnalyticsManager::OnDestroy() {
    Single::Release(*this);
}

// Runs `send` before returning, which is why the event methods may capture their arguments by
// reference. RateItEvent(4), for example, calls RateItEvent(4) on each provider in turn and then
// logs its name once, not once per provider.
template <typename F>
void AnalyticsManager::ForEachProvider(const char* operation, F&& send) {
    // An entry that resolves to null is skipped, and the providers after it still get the event.
    for (const auto& provider : analyticsManagers)
        if (BaseAnalyticsManager* manager = provider.Get())
            send(*manager);
    Platform::Log::Debug("{}", operation);
}

void AnalyticsManager::RateItEvent(int countStars) {
    ForEachProvider("RateItEvent", [&](BaseAnalyticsManager& m) { m.RateItEvent(countStars); });
}

void AnalyticsManager::ChangeMusicSettingsEvent(bool value) {
    ForEachProvider("ChangeMusicSettingsEvent",
                    [&](BaseAnalyticsManager& m) { m.ChangeMusicSettingsEvent(value); });
}

void AnalyticsManager::ChangeSoundSettingsEvent(bool value) {
    ForEachProvider("ChangeSoundSettingsEvent",
                    [&](BaseAnalyticsManager& m) { m.ChangeSoundSettingsEvent(value); });
}

void AnalyticsManager::ChangeVibroSettingsEvent(bool value) {
    ForEachProvider("ChangeVibroSettingsEvent",
                    [&](BaseAnalyticsManager& m) { m.ChangeVibroSettingsEvent(value); });
}

void AnalyticsManager::ClickingPlayButtonEvent() {
    ForEachProvider("ClickingPlayButtonEvent", [&](BaseAnalyticsManager& m) { m.ClickingPlayButtonEvent(); });
}

// The asset is passed on by reference, so each provider picks the details it wants to report and
// reads them during this call.
void AnalyticsManager::UpgradeWeaponEvent(const Assets::FirearmAsset& firearmAsset) {
    ForEachProvider("UpgradeWeaponEvent",
                    [&](BaseAnalyticsManager& m) { m.UpgradeWeaponEvent(firearmAsset); });
}

void AnalyticsManager::BuyGrenadeEvent(const std::string& nameGranade) {
    ForEachProvider("BuyGrenadeEvent", [&](BaseAnalyticsManager& m) { m.BuyGrenadeEvent(nameGranade); });
}

void AnalyticsManager::SelectTalentEvent(int level, const std::string& nameTalent) {
    ForEachProvider("SelectTalentEvent",
                    [&](BaseAnalyticsManager& m) { m.SelectTalentEvent(level, nameTalent); });
}

void AnalyticsManager::ChangeTalaentsListForAdEvent(int level) {
    ForEachProvider("ChangeTalaentsListForAdEvent",
                    [&](BaseAnalyticsManager& m) { m.ChangeTalaentsListForAdEvent(level); });
}

void AnalyticsManager::StartLevelEvent(int level) {
    ForEachProvider("StartLevelEvent", [&](BaseAnalyticsManager& m) { m.StartLevelEvent(level); });
}

// Providers receive the whole session data rather than ready parameters, because each one asks it
// for a parameter set of its own.
void AnalyticsManager::CompleteLevelEvent(const GameData::LevelSessionData& levelSessionData) {
    ForEachProvider("CompleteLevelEvent",
                    [&](BaseAnalyticsManager& m) { m.CompleteLevelEvent(levelSessionData); });
}

void AnalyticsManager::FaildLevelEvent(const GameData::LevelSessionData& levelSessionData) {
    ForEachProvider("FaildLevelEvent", [&](BaseAnalyticsManager& m) { m.FaildLevelEvent(levelSessionData); });
}

void AnalyticsManager::ClickGetDoubleCoinsRewardEvent(int level) {
    ForEachProvider("ClickGetDoubleCoinsRewardEvent",
                    [&](BaseAnalyticsManager& m) { m.ClickGetDoubleCoinsRewardEvent(level); });
}

void AnalyticsManager::KeptMidLevelReward(int level) {
    ForEachProvider("KeepMidLevelReward", [&](BaseAnalyticsManager& m) { m.KeptMidLevelReward(level); });
}

void AnalyticsManager::HandGrenadeBought(int level, const std::string& grenadeName) {
    ForEachProvider("HandGrenadeBought",
                    [&](BaseAnalyticsManager& m) { m.HandGrenadeBought(level, grenadeName); });
}

GA_REGISTER_COMPONENT(AnalyticsManager)

}  // namespace Analytics
