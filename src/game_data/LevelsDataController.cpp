/*
 * Looks up and upserts level records by name in one stored list. An update loads the whole list,
 * changes or appends one record and writes everything back, so a record obtained earlier has no
 * effect on the store until it is passed to UpdateLevelsData.
 */
#include "game_data/LevelsDataController.h"

#include "game_data/GameDataManager.h"
#include "game_data/SaveKeys.h"
#include "platform/log/Log.h"

std::optional<std::vector<LevelData>> LevelsDataController::GetLevelsData() const {
    return GameDataManager::LoadData<std::vector<LevelData>>(SaveKeys::LevelsData);
}

std::optional<LevelData> LevelsDataController::GetLevelData(std::string_view key) const {
    auto levelsData = GetLevelsData();
    if (!levelsData)
        return std::nullopt;
    for (auto& levelData : *levelsData) {
        if (levelData.LevelName == key)
            return std::move(levelData);
    }
    return std::nullopt;
}

void LevelsDataController::UpdateLevelsData(const LevelData& data) {
    // A missing list counts as empty, so the first update stores a list of one record.
    std::vector<LevelData> levelsData = GetLevelsData().value_or(std::vector<LevelData>{});
    bool found = false;
    for (auto& levelData : levelsData) {
        if (levelData.LevelName == data.LevelName) {
            levelData.UpdateData(data);
            found = true;
            // Stops at the first match, the same record GetLevelData would return for that name.
            break;
        }
    }
    if (!found)
        levelsData.push_back(data);
    SaveLevelsData(levelsData);
}

void LevelsDataController::SaveLevelsData(const std::vector<LevelData>& levelsData) {
    const std::string text = GameDataManager::SaveData(SaveKeys::LevelsData, levelsData);
    Platform::Log::Info("saved {}: {}", SaveKeys::LevelsData, text);
}
