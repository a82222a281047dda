#pragma once
// The saved grenade stock: the list of grenade records and the key of the kind the hero uses.
#include <optional>
#include <string_view>
#include <vector>

#include "weapons/GrenadeData.h"

class ArmamendData {
public:
    ArmamendData() = delete;

    /// Upserts by Key: the first record with that key takes `grenadeData`'s values, otherwise it is
    /// appended; the whole list is written back (a new list when none is stored).
    static void UpdateGrenadesData(const Weapons::GrenadeData& grenadeData);
    /// Writes the whole list.
    static void SaveGrenadesData(const std::vector<Weapons::GrenadeData>& grenadesData);
    /// The stored list; nullopt when there is none (or it cannot be read, logged).
    static std::optional<std::vector<Weapons::GrenadeData>> GetGrenadesData();
    /// Stores the key of the hero's current grenade kind (as a JSON string).
    static void SavePlayerUsedGrenade(std::string_view key);
    /// The list's record whose Key equals the stored current key; nullopt when the key or the list is
    /// absent or no record matches.
    static std::optional<Weapons::GrenadeData> GetPlayerUsedGrenade();
};
