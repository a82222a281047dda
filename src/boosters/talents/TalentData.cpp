/*
 * Converts an owned talent's record to and from JSON, with the nested buff entries going through
 * the shared JSON helpers.
 */
#include "boosters/talents/TalentData.h"

#include "game_data/JsonValue.h"

namespace Boosters::Talents {

nlohmann::ordered_json TalentData::ToJson() const {
    // An ordered object keeps members in the order they are assigned below; a plain nlohmann
    // object would sort them by name.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["Key"] = Key;
    json["NameTalant"] = NameTalant;
    json["BuffValues"] = GameDataJson::JsonValue<std::vector<TalentBuffValueData>>::Write(BuffValues);
    json["ShortDescription"] = ShortDescription;
    json["FullDescription"] = FullDescription;
    json["Level"] = Level;
    return json;
}

bool TalentData::FromJson(const nlohmann::json& json, std::string& problem) {
    // Reading stops at the first failure: a bad "BuffValues" leaves the descriptions and the level
    // untouched.
    return GameDataJson::ReadMember(json, "Key", Key, problem) &&
           GameDataJson::ReadMember(json, "NameTalant", NameTalant, problem) &&
           GameDataJson::ReadMember(json, "BuffValues", BuffValues, problem) &&
           GameDataJson::ReadMember(json, "ShortDescription", ShortDescription, problem) &&
           GameDataJson::ReadMember(json, "FullDescription", FullDescription, problem) &&
           GameDataJson::ReadMember(json, "Level", Level, problem);
}

}  // namespace Boosters::Talents
