/*
 * Converts one saved buff entry to and from JSON, using the same four member names in both
 * directions.
 */
#include "boosters/talents/TalentBuffValueData.h"

#include "game_data/JsonValue.h"

namespace Boosters::Talents {

nlohmann::ordered_json TalentBuffValueData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["BuffType"] = BuffType;
    json["NumberType"] = NumberType;
    json["Value"] = GameDataJson::JsonValue<float>::Write(Value);
    json["TypeGetResultValue"] = TypeGetResultValue;
    return json;
}

bool TalentBuffValueData::FromJson(const nlohmann::json& json, std::string& problem) {
    // The chain stops at the first member that fails, so those read before it may already hold new
    // values when false is returned.
    return GameDataJson::ReadMember(json, "BuffType", BuffType, problem) &&
           GameDataJson::ReadMember(json, "NumberType", NumberType, problem) &&
           GameDataJson::ReadMember(json, "Value", Value, problem) &&
           GameDataJson::ReadMember(json, "TypeGetResultValue", TypeGetResultValue, problem);
}

}  // namespace Boosters::Talents
