#pragma once
// Every key the game keeps in the device's save store. Stored data depends on these exact texts.
#include <string_view>

namespace SaveKeys {

/// native int: the current level number (absent: 1).
inline constexpr std::string_view LevelNo = "levelNo";
/// native int: index of the active scenery light (absent: 0, written at once).
inline constexpr std::string_view IndexDirectionlights = "indexDirectionlights";
/// native bool: a light rotation is still owed for the level just reached (absent: true, written).
inline constexpr std::string_view NewLevel = "newLevel";
/// native bool: music allowed (absent: music plays). Nothing in the game writes it.
inline constexpr std::string_view Audio = "Audio";
/// native int: the coin balance (absent: 0).
inline constexpr std::string_view CoinsAvailable = "coinsAvailable";
/// JSON text: list of firearm progress records.
inline constexpr std::string_view FirearmsData = "FirearmsData";
/// JSON text: list of grenade stock records.
inline constexpr std::string_view GrenadeSaveKey = "GrenadeSaveKey";
/// JSON text (a JSON string): key of the hero's current grenade kind.
inline constexpr std::string_view PlayerUsedGrenadeSaveKey = "PlayerUsedGrenadeSaveKey";
/// JSON text: list of level records.
inline constexpr std::string_view LevelsData = "LevelsData";
/// native bool: vibration on (absent: true).
inline constexpr std::string_view PhoneVibrationStateData = "PhoneVibrationStateData";
/// JSON text (a JSON boolean): the player has rated the game (absent: false).
inline constexpr std::string_view PlayerRateItData = "PlayerRateItData";
/// JSON text: list of owned talent records.
inline constexpr std::string_view UsedTalents = "UsedTalents";
/// JSON text (a JSON boolean): sound effects on (absent: true, written when first read).
inline constexpr std::string_view SoundData = "SoundData";
/// JSON text (a JSON boolean): music on (absent: true, written when first read).
inline constexpr std::string_view MusicData = "MusicData";
/// native date-time: local time of the last daily bonus.
inline constexpr std::string_view LastRewardedTime = "LastRewardedTime";

/// Preference-store entries of the network cache: its key (default "NetworkCache") followed by these.
inline constexpr std::string_view NetworkCacheAppConstsMd5Suffix = "/app_consts_md5";
inline constexpr std::string_view NetworkCacheSessionSuffix = "/_staging_torvale_session";

/// Suffix of the key under which a stored value that cannot be read is kept, untouched, before the
/// game writes the original key anew.
inline constexpr std::string_view UnreadableSuffix = ".unreadable";

}  // namespace SaveKeys
