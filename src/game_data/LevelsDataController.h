#pragma once
// The saved list of level records. It keeps nothing in memory: every call reads the list anew, so a
// record it returns is the caller's own copy.
#include <optional>
#include <string_view>
#include <vector>

#include "game_data/LevelData.h"

class LevelsDataController {
public:
    /// The stored list; nullopt when there is none (or it cannot be read, logged).
    std::optional<std::vector<LevelData>> GetLevelsData() const;
    /// The first record whose LevelName equals `key` exactly; nullopt when there is none.
    std::optional<LevelData> GetLevelData(std::string_view key) const;
    /// Upserts by LevelName: the first record with that name takes `data`'s members, otherwise `data`
    /// is appended; the whole list is written back.
    void UpdateLevelsData(const LevelData& data);
    /// Writes the list and sends the written text to the log.
    void SaveLevelsData(const std::vector<LevelData>& levelsData);
};
