/*
 * Converts one firearm's saved progress to and from JSON, checking number ranges only on reading.
 */
#include "weapons/FirearmData.h"

#include "game_data/JsonValue.h"
#include "game_data/SaveKeys.h"

namespace Weapons {

nlohmann::ordered_json FirearmData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["Key"] = Key;
    json["Level"] = Level;
    json["UpgradeLevel"] = UpgradeLevel;
    return json;
}

bool FirearmData::FromJson(const nlohmann::json& json, std::string& problem) {
    // The chain stops at the first failure, so Key may already be replaced when Level is refused;
    // on false, do not use the record.
    return GameDataJson::ReadMember(json, "Key", Key, problem) &&
           GameDataJson::ReadMemberInRange(json, "Level", Level, SaveKeys::FirearmLevelRange, problem) &&
           GameDataJson::ReadMemberInRange(json, "UpgradeLevel", UpgradeLevel,
                                           SaveKeys::FirearmUpgradeLevelRange, problem);
}

}  // namespace Weapons
