/*
 * Reads and writes the game's saved values through the current engine's save store, and owns the
 * objects that live for one run. Typed setters first call the matching getter: if it rejects the
 * stored value, KeepUnreadable copies that value aside, and if the copy fails it bars the key, so
 * MayReplace then stops the write. JSON records take the same path through LoadData, ReadText and
 * WriteText. The run-long objects, barred keys and warnings already given share one RunData, which
 * ResetRunData empties.
 */
#include "game_data/GameDataManager.h"

#include <fmt/format.h>

#include <memory>
#include <set>

#include "analytics/AnalyticsManager.h"
#include "game_data/GameSessionData.h"
#include "game_data/LevelsDataController.h"
#include "game_data/PlayerData.h"
#include "game_data/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/SaveStore.h"

namespace {

struct RunData {
    std::unique_ptr<GameData::GameSessionData> gameSessionData;
    std::unique_ptr<PlayerData> playerData;
    std::unique_ptr<LevelsDataController> levelsDataController;
    // The transparent comparator std::less<> lets a set be searched with a string_view, without
    // building a std::string for the lookup.
    std::set<std::string, std::less<>> reportedKeys;
    // Unreadable values that could not be copied aside: writing over them would lose them.
    std::set<std::string, std::less<>> unkeptKeys;
    bool reportedNoStore = false;
};

// The static is built on the first call, so use during another file's static initialization still
// finds it ready.
RunData& Run() {
    static RunData run;
    return run;
}

// The engine and its store are looked up on every call and not cached, so no pointer here outlives
// an engine. Callers must handle null.
Platform::SaveStore* Store() {
    Platform::Engine* engine = Platform::Engine::CurrentOrNull();
    Platform::SaveStore* store = engine != nullptr ? engine->GetSaveStore() : nullptr;
    if (store == nullptr && !Run().reportedNoStore) {
        Run().reportedNoStore = true;
        Platform::Log::Error(
            "no save store is open: saved values read as their defaults and progress is not kept");
    }
    return store;
}

// False (and an error) when `key` holds a value that could not be kept aside.
bool MayReplace(std::string_view key) {
    if (Run().unkeptKeys.count(key) == 0)
        return true;
    Platform::Log::Error(
        "save key '{}' is not written: it holds an unreadable value that could not be kept aside", key);
    return false;
}

std::string_view TypeText(const Platform::SaveStore::Value& value) {
    return Platform::SaveStore::TypeName(Platform::SaveStore::TypeOf(value));
}

}  // namespace

// ---- JSON records -------------------------------------------------------------------------------

void GameDataManager::SaveFirearm(const Weapons::FirearmData& firearmData) {
    // An absent list and an unreadable one both start from empty here; the read has already dealt
    // with keeping the unreadable text.
    std::vector<Weapons::FirearmData> firearmsData =
        GetFirearmsData().value_or(std::vector<Weapons::FirearmData>{});
    bool found = false;
    // Stops at the first match, so later records with the same Key stay as they are and the list
    // keeps its order.
    for (auto& stored : firearmsData) {
        if (stored.Key == firearmData.Key) {
            stored = firearmData;
            found = true;
            break;
        }
    }
    if (!found)
        firearmsData.push_back(firearmData);
    const std::string text = SaveData(SaveKeys::FirearmsData, firearmsData);
    Platform::Log::Info("saved {}: {}", SaveKeys::FirearmsData, text);
}

std::optional<std::vector<Weapons::FirearmData>> GameDataManager::GetFirearmsData() {
    return LoadData<std::vector<Weapons::FirearmData>>(SaveKeys::FirearmsData);
}

bool GameDataManager::SaveTogether(const std::function<void()>& changes) {
    Platform::SaveStore* store = Store();
    if (store == nullptr) {
        // With no store there is no transaction, and the setters called inside drop their writes;
        // false here does not mean a later retry.
        changes();
        return false;
    }
    return store->Batch(changes);
}

bool GameDataManager::GetNowStatePhoneVibration() {
    return GetBool(SaveKeys::PhoneVibrationStateData, true);
}

void GameDataManager::SwitchPhoneVibrationState() {
    // An unset key reads as on, so the first switch on a fresh save stores false.
    const bool isOn = !GetNowStatePhoneVibration();
    SetBool(SaveKeys::PhoneVibrationStateData, isOn);
    if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance())
        analytics->ChangeVibroSettingsEvent(isOn);
}

void GameDataManager::ChangePhoneVibrationState(bool isOn) {
    // Unlike SwitchPhoneVibrationState, this sends nothing to analytics.
    SetBool(SaveKeys::PhoneVibrationStateData, isOn);
}

bool GameDataManager::GetIsPlayerRatedIt() {
    // This flag is stored as JSON text, not as a native bool. GetBool would find a string under
    // the key and treat it as unreadable.
    return LoadData<bool>(SaveKeys::PlayerRateItData).value_or(false);
}

void GameDataManager::SetPlayerRatedIt(bool value) {
    SaveData(SaveKeys::PlayerRateItData, value);
}

// ---- run-long objects ---------------------------------------------------------------------------

GameData::GameSessionData& GameDataManager::GetGameSessionData() {
    // A reference to the slot in RunData, so the object made here is the one later calls return.
    // References handed out become invalid at ResetRunData.
    auto& data = Run().gameSessionData;
    if (!data)
        data = std::make_unique<GameData::GameSessionData>();
    return *data;
}

PlayerData& GameDataManager::GetPlayerData() {
    // The slot is filled only after the PlayerData constructor has returned; until then
    // PlayerDataIfMade still gives null.
    auto& data = Run().playerData;
    if (!data)
        data = std::make_unique<PlayerData>();
    return *data;
}

PlayerData* GameDataManager::PlayerDataIfMade() {
    return Run().playerData.get();
}

LevelsDataController& GameDataManager::GetLevelsDataController() {
    auto& data = Run().levelsDataController;
    if (!data)
        data = std::make_unique<LevelsDataController>();
    return *data;
}

void GameDataManager::ResetRunData() {
    RunData& run = Run();
    run.playerData.reset();
    run.levelsDataController.reset();
    run.gameSessionData.reset();
    run.reportedKeys.clear();
    // Forgetting barred keys does not expose their values: the next setter reads the key first and
    // so tries the copy again.
    run.unkeptKeys.clear();
    run.reportedNoStore = false;
}

// ---- the store ----------------------------------------------------------------------------------

bool GameDataManager::HasKey(std::string_view key) {
    Platform::SaveStore* store = Store();
    // Tests presence only: a value of the wrong type or out of range still counts.
    return store != nullptr && store->HasKey(key);
}

int GameDataManager::GetInt(std::string_view key, int defaultValue) {
    Platform::SaveStore* store = Store();
    const auto value = store != nullptr ? store->Get(key) : std::nullopt;
    if (!value)
        return defaultValue;
    // get_if gives null unless the store holds exactly an int; nothing is converted.
    if (const int* number = std::get_if<int>(&*value)) {
        // Keys without a range accept any int. For example, levelNo holding 0 lies outside
        // 1..1,000,000, so the 0 is kept aside and the caller gets its default.
        const std::optional<SaveKeys::IntRange> range = SaveKeys::RangeOf(key);
        if (!range || range->Contains(*number))
            return *number;
        KeepUnreadable(key, fmt::format("{} is outside {}..{}, the values the game can reach", *number,
                                        range->min, range->max));
        return defaultValue;
    }
    KeepUnreadable(key, "an int was expected, the store holds a " + std::string(TypeText(*value)));
    return defaultValue;
}

void GameDataManager::SetInt(std::string_view key, int value) {
    if (Platform::SaveStore* store = Store()) {
        (void)GetInt(key, value);
        // Must follow the read above, since that read is what bars the key. The new value is not
        // range-checked: levelNo 2,000,000 would be stored and then rejected by the next GetInt,
        // so saturate it beforehand.
        if (MayReplace(key))
            store->SetInt(key, value);
    }
}

bool GameDataManager::GetBool(std::string_view key, bool defaultValue) {
    Platform::SaveStore* store = Store();
    const auto value = store != nullptr ? store->Get(key) : std::nullopt;
    if (!value)
        return defaultValue;
    if (const bool* flag = std::get_if<bool>(&*value))
        return *flag;
    KeepUnreadable(key, "a bool was expected, the store holds a " + std::string(TypeText(*value)));
    return defaultValue;
}

void GameDataManager::SetBool(std::string_view key, bool value) {
    if (Platform::SaveStore* store = Store()) {
        (void)GetBool(key, value);
        if (MayReplace(key))
            store->SetBool(key, value);
    }
}

std::optional<std::chrono::system_clock::time_point> GameDataManager::GetDateTime(std::string_view key) {
    Platform::SaveStore* store = Store();
    const auto value = store != nullptr ? store->Get(key) : std::nullopt;
    if (!value)
        return std::nullopt;
    if (const auto* time = std::get_if<Platform::SaveStore::TimePoint>(&*value))
        return *time;
    KeepUnreadable(key, "a date-time was expected, the store holds a " + std::string(TypeText(*value)));
    return std::nullopt;
}

void GameDataManager::SetDateTime(std::string_view key, std::chrono::system_clock::time_point value) {
    if (Platform::SaveStore* store = Store()) {
        (void)GetDateTime(key);
        // As in the other setters, a refused write leaves the stored value untouched.
        if (MayReplace(key))
            store->SetDateTime(key, value);
    }
}

std::optional<std::string> GameDataManager::ReadText(std::string_view key) {
    Platform::SaveStore* store = Store();
    auto value = store != nullptr ? store->Get(key) : std::nullopt;
    if (!value)
        return std::nullopt;
    // `value` is not const, so the text can be moved out rather than copied.
    if (auto* text = std::get_if<std::string>(&*value))
        return std::move(*text);
    KeepUnreadable(key, "JSON text was expected, the store holds a " + std::string(TypeText(*value)));
    return std::nullopt;
}

// Does no read of its own. SaveData calls LoadData first, which also catches text that is a string
// but not valid JSON for the type; any new caller must do the same.
void GameDataManager::WriteText(std::string_view key, const std::string& text) {
    if (Platform::SaveStore* store = Store(); store != nullptr && MayReplace(key))
        store->SetString(key, text);
}

void GameDataManager::KeepUnreadable(std::string_view key, const std::string& problem) {
    Platform::SaveStore* store = Store();
    // Fetches the raw stored value again, so the copy keeps its original type and content whatever
    // the reader made of it.
    const auto value = store != nullptr ? store->Get(key) : std::nullopt;
    if (!value)
        return;
    std::string keptUnder;
    // Tries names until one holds this value. If levelNo holds 0 and "levelNo.unreadable" already
    // holds -3, neither branch below sets keptUnder, and the next pass tries
    // "levelNo.unreadable.2".
    for (int attempt = 1; keptUnder.empty(); ++attempt) {
        std::string name = std::string(key) + std::string(SaveKeys::UnreadableSuffix);
        if (attempt > 1)
            name += "." + std::to_string(attempt);
        const auto kept = store->Get(name);
        // The bad value stays under its own key until something writes there, so repeated reads
        // come back here; matching the earlier copy avoids adding another one each time.
        if (kept && *kept == *value) {
            keptUnder = name;  // kept by an earlier read
        } else if (!store->HasKey(name)) {
            if (!store->Set(name, *value)) {
                Platform::Log::Error(
                    "save key '{}' cannot be read ({}) and could not be kept under '{}'; it will not be "
                    "written",
                    key, problem, name);
                // The original is now the only copy, so the key stays barred until ResetRunData,
                // even if a later read manages to copy it.
                Run().unkeptKeys.insert(std::string(key));
                return;
            }
            keptUnder = name;
        }
    }
    // insert reports true only for a key not yet in the set. A second, different bad value under
    // the same key is still copied, but without another warning.
    if (Run().reportedKeys.insert(std::string(key)).second) {
        Platform::Log::Warning(
            "save key '{}' cannot be read ({}); the game treats it as absent, and its stored value is kept "
            "unchanged under '{}'",
            key, problem, keptUnder);
    }
}
