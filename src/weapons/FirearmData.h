#pragma once
// The saved upgrade progress of one firearm kind, an entry of the save store's firearm list.
#include <nlohmann/json.hpp>

#include <string>

namespace Weapons {

struct FirearmData {
    /// The firearm asset's key.
    std::string Key;
    /// 1 for a record that does not give it: a firearm starts at level 1 (SaveKeys::FirearmLevelRange).
    int Level = 1;
    int UpgradeLevel = 0;

    /// {"Key":…,"Level":…,"UpgradeLevel":…}, members in this order.
    nlohmann::ordered_json ToJson() const;
    /// Reads the members present (names matched ignoring case); false with `problem` set when one has
    /// the wrong kind or a number outside its range (SaveKeys::FirearmLevelRange, …UpgradeLevelRange).
    bool FromJson(const nlohmann::json& json, std::string& problem);
};

}  // namespace Weapons
