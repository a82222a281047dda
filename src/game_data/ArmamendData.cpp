/*
 * Keeps two separate save entries: a list of grenade records and the key of the one in use.
 * Updates read the whole list, change one record and write it all back. The record in use is found
 * by joining the two entries at read time, so it reflects the latest saved list.
 */
#include "game_data/ArmamendData.h"

#include <string>

#include "game_data/GameDataManager.h"
#include "game_data/SaveKeys.h"

void ArmamendData::UpdateGrenadesData(const Weapons::GrenadeData& grenadeData) {
    std::vector<Weapons::GrenadeData> grenadesData =
        GetGrenadesData().value_or(std::vector<Weapons::GrenadeData>{});
    bool found = false;
    for (auto& stored : grenadesData) {
        if (stored.Key == grenadeData.Key) {
            // The stored record takes the new values through its own UpdateData instead of being
            // overwritten, unlike the firearm list in GameDataManager::SaveFirearm.
            stored.UpdateData(grenadeData);
            found = true;
            break;
        }
    }
    if (!found)
        grenadesData.push_back(grenadeData);
    SaveGrenadesData(grenadesData);
}

void ArmamendData::SaveGrenadesData(const std::vector<Weapons::GrenadeData>& grenadesData) {
    GameDataManager::SaveData(SaveKeys::GrenadeSaveKey, grenadesData);
}

std::optional<std::vector<Weapons::GrenadeData>> ArmamendData::GetGrenadesData() {
    return GameDataManager::LoadData<std::vector<Weapons::GrenadeData>>(SaveKeys::GrenadeSaveKey);
}

// The key becomes a std::string because JsonValue has a form for that type and none for
// string_view. It is not checked against the list here; a key without a record shows up as nullopt
// in GetPlayerUsedGrenade.
void ArmamendData::SavePlayerUsedGrenade(std::string_view key) {
    GameDataManager::SaveData(SaveKeys::PlayerUsedGrenadeSaveKey, std::string(key));
}

std::optional<Weapons::GrenadeData> ArmamendData::GetPlayerUsedGrenade() {
    const auto key = GameDataManager::LoadData<std::string>(SaveKeys::PlayerUsedGrenadeSaveKey);
    if (!key)
        return std::nullopt;
    auto grenadesData = GetGrenadesData();
    if (!grenadesData)
        return std::nullopt;
    for (auto& grenadeData : *grenadesData) {
        if (grenadeData.Key == *key)
            return grenadeData;
    }
    return std::nullopt;
}
