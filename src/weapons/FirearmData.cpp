/*
 * Converts one firearm's progress record to and from JSON.
 */
#include "weapons/FirearmData.h"

#include "game_data/JsonValue.h"

namespace Weapons {

nlohmann::ordered_json FirearmData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["Key"] = Key;
    json["Level"] = Level;
    json["UpgradeLevel"] = UpgradeLevel;
    return json;
}

bool FirearmData::FromJson(const nlohmann::json& json, std::string& problem) {
    // The chain stops at the first member that fails, so on false the members before it may
    // already hold their new values.
    return GameDataJson::ReadMember(json, "Key", Key, problem) &&
           GameDataJson::ReadMember(json, "Level", Level, problem) &&
           GameDataJson::ReadMember(json, "UpgradeLevel", UpgradeLevel, problem);
}

}  // namespace Weapons
