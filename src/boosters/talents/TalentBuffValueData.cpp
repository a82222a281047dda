/*
 * Converts an authored buff entry into its saved form and moves that form to and from JSON. The
 * kinds pass through as plain integers, so a number unknown to the enumerations survives a load
 * and a save.
 */
#include "boosters/talents/TalentBuffValueData.h"

#include "boosters/talents/TalentBuffValue.h"
#include "game_data/JsonValue.h"
#include "platform/core/FieldCodec.h"
#include "platform/log/Log.h"

namespace Boosters::Talents {

// Neither randomRangeValue nor FinalValue is carried over, so the record's amount rests on value
// alone.
TalentBuffValueData::TalentBuffValueData(const TalentBuffValue& source)
    : BuffType(static_cast<int>(source.buffType)),
      NumberType(static_cast<int>(source.numberType)),
      Value(source.value),
      TypeGetResultValue(static_cast<int>(source.typeGetResultValue)) {
    // The level is checked first so that the entry is not encoded and dumped to text when debug
    // logging is off.
    if (Platform::Log::Enabled(Platform::Log::Level::Debug))
        Platform::Log::Debug("talent buff entry saved from {}",
                             Platform::FieldCodec<TalentBuffValue>::Save(source).dump());
}

nlohmann::ordered_json TalentBuffValueData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["BuffType"] = BuffType;
    json["NumberType"] = NumberType;
    json["Value"] = GameDataJson::JsonValue<float>::Write(Value);
    json["TypeGetResultValue"] = TypeGetResultValue;
    return json;
}

bool TalentBuffValueData::FromJson(const nlohmann::json& json, std::string& problem) {
    // The chain stops at the first member that fails, and members read before it keep their new
    // values, so a false result can leave the record half filled.
    return GameDataJson::ReadMember(json, "BuffType", BuffType, problem) &&
           GameDataJson::ReadMember(json, "NumberType", NumberType, problem) &&
           GameDataJson::ReadMember(json, "Value", Value, problem) &&
           GameDataJson::ReadMember(json, "TypeGetResultValue", TypeGetResultValue, problem);
}

}  // namespace Boosters::Talents
