#pragma once
// The game's access point to the device's save store. Scalar settings are typed values of the store;
// records and lists are JSON text (see JsonValue.h), read and written whole on every call, so every
// read hands the caller its own fresh copy. Only the three run-long objects below are shared; they are
// made on first request and live until the run ends.
//
// Stored text that does not read as the expected value (a damaged save, a value of another type) is
// treated as absent. It is never lost: before anything can replace it, it is copied untouched under
// the key followed by ".unreadable" (".unreadable.2" and on when that already holds something else),
// and one warning per key and run names the key.
//
// Main thread only. The store is the current engine's (Engine::SetStores); without one every read
// gives its default and writes are dropped, with one error in the log.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game_data/JsonValue.h"
#include "weapons/FirearmData.h"

namespace GameData {
class GameSessionData;
}
class PlayerData;
class LevelsDataController;

class GameDataManager {
public:
    GameDataManager() = delete;

    /// Stores the JSON text of `value` under `key`; returns the text written.
    template <typename T>
    static std::string SaveData(std::string_view key, const T& value);
    /// The value stored under `key`; nullopt when the key is absent, holds JSON null, or cannot be
    /// read as a T (kept aside and logged, see above).
    template <typename T>
    static std::optional<T> LoadData(std::string_view key);

    /// Upserts `firearmData` into the firearm list by Key and writes the list; the text goes to the log.
    static void SaveFirearm(const Weapons::FirearmData& firearmData);
    /// The stored firearm list; nullopt when there is none.
    static std::optional<std::vector<Weapons::FirearmData>> GetFirearmsData();

    /// Runs `changes` so that every save-store write they make lands in one transaction: after a kill
    /// the store holds all of them or none (a purchase: the lower balance with the goods). True when
    /// they reached the disk; false when they wait to be tried again (logged). Without a store the
    /// changes still run.
    static bool SaveTogether(const std::function<void()>& changes);

    /// Vibration on; true when never set.
    static bool GetNowStatePhoneVibration();
    /// Flips vibration, stores it and reports the new state to analytics.
    static void SwitchPhoneVibrationState();
    static void ChangePhoneVibrationState(bool isOn);

    /// The player has rated the game; false when never set.
    static bool GetIsPlayerRatedIt();
    static void SetPlayerRatedIt(bool value);

    /// The run-long objects, made on first request.
    static GameData::GameSessionData& GetGameSessionData();
    static PlayerData& GetPlayerData();
    static LevelsDataController& GetLevelsDataController();
    /// The player data if it has been made; null otherwise (never makes it, so never writes).
    static PlayerData* PlayerDataIfMade();

    /// Typed values of the store. A key holding another type reads as absent (kept aside, logged), and
    /// so does an int outside its key's range (SaveKeys::RangeOf); writes are not checked.
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);
    /// A date-time; nullopt when absent (or another type, kept aside).
    static std::optional<std::chrono::system_clock::time_point> GetDateTime(std::string_view key);
    static void SetDateTime(std::string_view key, std::chrono::system_clock::time_point value);

    /// Ends the run's data: drops the run-long objects and the memory of warnings given. Hosts and
    /// tests call it once the engine that used them is gone.
    static void ResetRunData();

private:
    /// The JSON text under `key`; nullopt when absent, or when it holds a value of another type.
    static std::optional<std::string> ReadText(std::string_view key);
    static void WriteText(std::string_view key, const std::string& text);
    /// Copies what `key` holds under its ".unreadable" key (unless already kept) and warns once.
    static void KeepUnreadable(std::string_view key, const std::string& problem);
};

template <typename T>
std::string GameDataManager::SaveData(std::string_view key, const T& value) {
    // Reading first keeps an unreadable value aside before this write replaces it.
    (void)LoadData<T>(key);
    std::string text = Platform::Json::Write(GameDataJson::JsonValue<T>::Write(value));
    WriteText(key, text);
    return text;
}

template <typename T>
std::optional<T> GameDataManager::LoadData(std::string_view key) {
    const std::optional<std::string> text = ReadText(key);
    if (!text)
        return std::nullopt;
    std::string problem;
    const std::optional<nlohmann::json> json = Platform::Json::Parse(*text, &problem);
    if (!json) {
        KeepUnreadable(key, "not JSON: " + problem);
        return std::nullopt;
    }
    if (json->is_null())
        return std::nullopt;
    T value{};
    if (!GameDataJson::JsonValue<T>::Read(*json, value, problem)) {
        KeepUnreadable(key, problem);
        return std::nullopt;
    }
    return value;
}
