/*
 * Sends product events to Firebase Analytics and runs the SDK's dependency check in the
 * background. Init starts the check at once on an active component; otherwise it leaves a flag
 * that the next OnEnable consumes. The event methods do not consult the check and go straight to
 * LogEvent. Most numbers are sent as text, but the weapon levels go as integers, so the type of a
 * parameter depends on the event.
 */
#include "analytics/FirebaseAnalyticsManager.h"

#include <cstdint>
#include <vector>

#include "game_data/LevelSessionData.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/FirebaseAnalytics.h"
#include "weapons/FirearmAsset.h"

namespace Analytics::Firebase {

namespace {

Platform::FirebaseAnalytics& Sdk(Platform::Engine& engine) {
    return Platform::FirebaseAnalytics::Of(engine);
}

// A bool argument picks this overload over the int one, so true is reported as "True" and not as
// "1".
std::string Text(bool value) {
    return value ? "True" : "False";
}

std::string Text(int value) {
    return std::to_string(value);
}

// A vector keeps the parameters in the order in which the session data lists them, and the values
// are passed on unconverted.
std::vector<Platform::FirebaseParameter> LevelResult(const GameData::LevelSessionData& levelSessionData) {
    std::vector<Platform::FirebaseParameter> parameters;
    for (const auto& [name, value] : levelSessionData.GetFirebaseParameters())
        parameters.push_back({name, value});
    return parameters;
}

}  // namespace

// An inactive component cannot run the routine yet, so the request is remembered instead of lost.
void FirebaseAnalyticsManager::Init() {
    if (IsActiveAndEnabled())
        StartRoutine(InitFirebase());
    else
        initWaiting = true;
}

// Does nothing unless Init was called while the component was inactive. The flag is cleared before
// the start, so disabling and enabling again later does not run a second check.
void FirebaseAnalyticsManager::OnEnable() {
    if (initWaiting) {
        initWaiting = false;
        StartRoutine(InitFirebase());
    }
}

// Polls the task once per frame, so the game keeps running while the check is under way. The
// outcome is only logged; a failure switches nothing off.
Platform::Routine FirebaseAnalyticsManager::InitFirebase() {
    auto task = Sdk(engine()).CheckAndFixDependenciesAsync();
    while (!task->IsCompleted())
        co_await Platform::NextFrame{};
    // The result is read only after the loop has seen the task complete.
    if (task->Result() == Platform::FirebaseDependencyStatus::Available)
        Platform::Log::Info("Successfully initialized Firebase");
    else
        Platform::Log::Error("Failed to initialize Firebase: {}",
                             Platform::FirebaseDependencyStatusName(task->Result()));
}

void FirebaseAnalyticsManager::RateItEvent(int countStars) {
    Sdk(engine()).LogEvent("star_rating_selected", "Start", Text(countStars));
}

void FirebaseAnalyticsManager::ChangeMusicSettingsEvent(bool value) {
    Sdk(engine()).LogEvent("change_music_settings", "State", Text(value));
}

void FirebaseAnalyticsManager::ChangeSoundSettingsEvent(bool value) {
    Sdk(engine()).LogEvent("change_sound_settings", "State", Text(value));
}

void FirebaseAnalyticsManager::ChangeVibroSettingsEvent(bool value) {
    Sdk(engine()).LogEvent("change_vibro_settings", "State", Text(value));
}

void FirebaseAnalyticsManager::ClickingPlayButtonEvent() {
    Sdk(engine()).LogEvent("play_button_tapped");
}

// The levels go as 64-bit integers, so level 3 arrives as the number 3, while StartLevelEvent(3)
// sends the text "3". The braces allow only a conversion that cannot lose digits.
void FirebaseAnalyticsManager::UpgradeWeaponEvent(const Assets::FirearmAsset& firearmAsset) {
    Sdk(engine()).LogEvent("upgrade_weapon",
                           {{"Name", firearmAsset.NameFirearm()},
                            {"Level", std::int64_t{firearmAsset.GetLevel()}},
                            {"Upgrade_level", std::int64_t{firearmAsset.GetUpgradeLevel()}}});
}

void FirebaseAnalyticsManager::BuyGrenadeEvent(const std::string& nameGranade) {
    Sdk(engine()).LogEvent("buy_grenade", "Name", nameGranade);
}

// The talent goes under `Talent_name`, while weapons and bought grenades use `Name`.
void FirebaseAnalyticsManager::SelectTalentEvent(int level, const std::string& nameTalent) {
    Sdk(engine()).LogEvent("talent_chosen", {{"Level", Text(level)}, {"Talent_name", nameTalent}});
}

void FirebaseAnalyticsManager::ChangeTalaentsListForAdEvent(int level) {
    Sdk(engine()).LogEvent("change_talents_list_for_ad", "Level", Text(level));
}

void FirebaseAnalyticsManager::StartLevelEvent(int level) {
    Sdk(engine()).LogEvent("lvl_start", "Level", Text(level));
}

// Built like the failed level's parameters; only the event name tells the two apart.
void FirebaseAnalyticsManager::CompleteLevelEvent(const GameData::LevelSessionData& levelSessionData) {
    Sdk(engine()).LogEvent("lvl_complite", LevelResult(levelSessionData));
}

void FirebaseAnalyticsManager::FaildLevelEvent(const GameData::LevelSessionData& levelSessionData) {
    Sdk(engine()).LogEvent("lvl_faild", LevelResult(levelSessionData));
}

void FirebaseAnalyticsManager::ClickGetDoubleCoinsRewardEvent(int level) {
    Sdk(engine()).LogEvent("lvl_double_coins_reward", "Level", Text(level));
}

void FirebaseAnalyticsManager::KeptMidLevelReward(int level) {
    Sdk(engine()).LogEvent("lvl_mid_reward_kept", "Level", Text(level));
}

void FirebaseAnalyticsManager::HandGrenadeBought(int level, const std::string& grenadeName) {
    Sdk(engine()).LogEvent("hand_grenade_bought", {{"Level", Text(level)}, {"Grenade_name", grenadeName}});
}

GA_REGISTER_COMPONENT(FirebaseAnalyticsManager)

}  // namespace Analytics::Firebase
