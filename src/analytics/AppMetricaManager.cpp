/*
 * Translates product events into AppMetrica event names with typed parameters. An event method
 * builds its parameters, either inline or through CreateSingleParameterDictionary or LevelResult,
 * and passes them to ReportEvent, the single exit to the service. Names and keys are sent exactly
 * as written here, so editing a string changes what the service receives. The AppMetrica instance
 * is looked up at each report and is not cached.
 */
#include "analytics/AppMetricaManager.h"

#include <cstdint>

#include "game_data/LevelSessionData.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "weapons/FirearmAsset.h"

namespace Analytics {

namespace {
// Widens to 64 bits so that the numbers reported here enter the parameter map as one integer type;
// text and bool values go in as they are.
std::int64_t Int(int value) {
    return value;
}
}  // namespace

// The answer holds only for the moment of the call. ReportEvent repeats the check, so callers need
// not ask first.
bool AppMetricaManager::IsAppMetricaAvailable() const {
    return Platform::AppMetrica::Instance(engine()) != nullptr;
}

// AppMetrica is set up by its own activation at start-up, before any scene.
void AppMetricaManager::Init() {}

// Takes `value` by value, so a temporary can be moved into the map instead of copied.
AppMetricaManager::Parameters AppMetricaManager::CreateSingleParameterDictionary(
    const std::string& key, Platform::AppMetrica::Value value) {
    Parameters parameters;
    parameters.emplace(key, std::move(value));
    return parameters;
}

// An empty optional selects the overload without parameters; an optional holding an empty map
// would still take the one with parameters. The debug line comes after the instance check, so it
// appears only for events that are handed to AppMetrica.
void AppMetricaManager::ReportEvent(const std::string& eventName,
                                    const std::optional<Parameters>& parameters) {
    Platform::AppMetrica* appMetrica = Platform::AppMetrica::Instance(engine());
    if (appMetrica == nullptr)
        return;
    Platform::Log::Debug("WORK APP_METRICA_EVENT_SEND");
    if (parameters)
        appMetrica->ReportEvent(eventName, *parameters);
    else
        appMetrica->ReportEvent(eventName);
}

// The parameter names come from the session data itself, so a value added there is reported
// without a change here.
AppMetricaManager::Parameters AppMetricaManager::LevelResult(
    const GameData::LevelSessionData& levelSessionData) {
    Parameters parameters;
    for (const auto& [name, value] : levelSessionData.GetAppMetricaParameters())
        parameters.emplace(name, Int(value));
    return parameters;
}

void AppMetricaManager::RateItEvent(int countStars) {
    ReportEvent("star_rating_selected", CreateSingleParameterDictionary("starts", Int(countStars)));
}

// The setting travels as a bool, not as text, under the key `name`.
void AppMetricaManager::ChangeMusicSettingsEvent(bool value) {
    ReportEvent("change_music_settings", CreateSingleParameterDictionary("name", value));
}

void AppMetricaManager::ChangeSoundSettingsEvent(bool value) {
    ReportEvent("change_sound_settings", CreateSingleParameterDictionary("name", value));
}

void AppMetricaManager::ChangeVibroSettingsEvent(bool value) {
    ReportEvent("change_vibro_settings", CreateSingleParameterDictionary("name", value));
}

void AppMetricaManager::ClickingPlayButtonEvent() {
    ReportEvent("play_button_tapped", std::nullopt);
}

// The name goes as text and both levels as integers: level 3 with upgrade level 2 gives level = 3
// and Upgrade_level = 2.
void AppMetricaManager::UpgradeWeaponEvent(const Assets::FirearmAsset& firearmAsset) {
    ReportEvent("upgrade_weapon", Parameters{{"name", firearmAsset.NameFirearm()},
                                             {"level", Int(firearmAsset.GetLevel())},
                                             {"Upgrade_level", Int(firearmAsset.GetUpgradeLevel())}});
}

void AppMetricaManager::BuyGrenadeEvent(const std::string& nameGranade) {
    ReportEvent("buy_grenade", CreateSingleParameterDictionary("name", nameGranade));
}

void AppMetricaManager::SelectTalentEvent(int level, const std::string& nameTalent) {
    ReportEvent("talent_chosen", Parameters{{"level", Int(level)}, {"name", nameTalent}});
}

void AppMetricaManager::ChangeTalaentsListForAdEvent(int level) {
    ReportEvent("change_talents_list_for_ad", CreateSingleParameterDictionary("level", Int(level)));
}

void AppMetricaManager::StartLevelEvent(int level) {
    ReportEvent("lvl_start", CreateSingleParameterDictionary("level", Int(level)));
}

// Shares LevelResult with FaildLevelEvent, so the two outcomes differ by event name and are built
// the same way.
void AppMetricaManager::CompleteLevelEvent(const GameData::LevelSessionData& levelSessionData) {
    ReportEvent("lvl_complite", LevelResult(levelSessionData));
}

void AppMetricaManager::FaildLevelEvent(const GameData::LevelSessionData& levelSessionData) {
    ReportEvent("lvl_faild", LevelResult(levelSessionData));
}

void AppMetricaManager::ClickGetDoubleCoinsRewardEvent(int level) {
    ReportEvent("lvl_double_coins_reward", CreateSingleParameterDictionary("level", Int(level)));
}

void AppMetricaManager::KeptMidLevelReward(int level) {
    ReportEvent("lvl_mid_reward_kept", CreateSingleParameterDictionary("level", Int(level)));
}

void AppMetricaManager::HandGrenadeBought(int level, const std::string& grenadeName) {
    ReportEvent("hand_grenade_bought", Parameters{{"level", Int(level)}, {"name", grenadeName}});
}

GA_REGISTER_COMPONENT(AppMetricaManager)

}  // namespace Analytics
