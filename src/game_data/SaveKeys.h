#pragma once
// Every key the game keeps in the device's save store. Stored data depends on these exact texts.
//
// Every stored whole number is read only within the range beside its key: the values the game's own
// arithmetic can reach (it saturates at the top of the range, so whatever the game writes reads back).
// A value outside is kept aside as unreadable, like damaged text, and the default is used. The store
// itself takes any value its type holds, so a support tool can put back exactly what a player had.
#include <limits>
#include <optional>
#include <string_view>

namespace SaveKeys {

/// The whole numbers a stored value may hold for the game to read it.
struct IntRange {
    int min;
    int max;

    constexpr bool Contains(long long value) const { return value >= min && value <= max; }
    /// `value` held within the range: what the game's arithmetic on the value stores.
    constexpr int Saturate(long long value) const {
        return value < min ? min : value > max ? max : static_cast<int>(value);
    }
};

/// native int: the current level number (absent: 1). 1..1,000,000: a win past the last level stays
/// there, far beyond any run a player makes.
inline constexpr std::string_view LevelNo = "levelNo";
inline constexpr IntRange LevelNoRange{1, 1'000'000};
/// native int: index of the active scenery light (absent: 0, written at once). 0..1,000: an index
/// into the lights of the game scene, which holds a handful; one beyond them plays light 0.
inline constexpr std::string_view IndexDirectionlights = "indexDirectionlights";
inline constexpr IntRange IndexDirectionlightsRange{0, 1'000};
/// native bool: a light rotation is still owed for the level just reached (absent: true, written).
inline constexpr std::string_view NewLevel = "newLevel";
/// native bool: music allowed (absent: music plays). Nothing in the game writes it.
inline constexpr std::string_view Audio = "Audio";
/// native int: the coin balance (absent: 0). 0..2,147,483,647: the balance never goes below 0 and
/// additions saturate at the top of int; a negative balance was never written by the game.
inline constexpr std::string_view CoinsAvailable = "coinsAvailable";
inline constexpr IntRange CoinsAvailableRange{0, std::numeric_limits<int>::max()};
/// JSON text: list of firearm progress records. Level 1..1,000,000 (upgrades stop there) and
/// UpgradeLevel 0..10,000 (the game itself keeps it 0..4 below the last level), so the step count
/// UpgradeLevel + 5 x Level - 5 always fits an int.
inline constexpr std::string_view FirearmsData = "FirearmsData";
inline constexpr IntRange FirearmLevelRange{1, 1'000'000};
inline constexpr IntRange FirearmUpgradeLevelRange{0, 10'000};
/// JSON text: list of grenade stock records. Count 0..1,000,000 (one is bought at a time and the
/// stock saturates there); UpgradeLevel 0..10,000 (a grenade plays its level within 1..5).
inline constexpr std::string_view GrenadeSaveKey = "GrenadeSaveKey";
inline constexpr IntRange GrenadeCountRange{0, 1'000'000};
inline constexpr IntRange GrenadeUpgradeLevelRange{0, 10'000};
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

/// The range of a native-int key; nullopt for a key that is not one of the ranged keys above.
constexpr std::optional<IntRange> RangeOf(std::string_view key) {
    if (key == LevelNo)
        return LevelNoRange;
    if (key == IndexDirectionlights)
        return IndexDirectionlightsRange;
    if (key == CoinsAvailable)
        return CoinsAvailableRange;
    return std::nullopt;
}

/// Suffix of the key under which a stored value that cannot be read is kept, untouched, before the
/// game writes the original key anew.
inline constexpr std::string_view UnreadableSuffix = ".unreadable";

}  // namespace SaveKeys
