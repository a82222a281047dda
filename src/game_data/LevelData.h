#pragma once
// The saved record of one level: whether its talent choice has been made (or none is owed).
#include <nlohmann/json.hpp>

#include <string>

struct LevelData {
    /// "Level " followed by the level number.
    std::string LevelName;
    /// True once the level's talent has been chosen, or when the level owes none.
    bool IsTakedTalent = false;

    /// Copies both members from `data`.
    void UpdateData(const LevelData& data);

    /// {"LevelName":…,"IsTakedTalent":…}, members in this order.
    nlohmann::ordered_json ToJson() const;
    /// Reads the members present (names matched ignoring case); false with `problem` set when one has
    /// the wrong kind.
    bool FromJson(const nlohmann::json& json, std::string& problem);
};
