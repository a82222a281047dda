#pragma once
// One saved buff entry of an owned talent. The kinds are kept as their numbers so that stored records
// survive changes to the enumerations.
#include <nlohmann/json.hpp>

#include <string>

namespace Boosters::Talents {

struct TalentBuffValue;

struct TalentBuffValueData {
    /// Everything 0: what a record read without members holds.
    TalentBuffValueData() = default;
    TalentBuffValueData(int buffType, int numberType, float value, int typeGetResultValue)
        : BuffType(buffType), NumberType(numberType), Value(value), TypeGetResultValue(typeGetResultValue) {}
    /// The saved copy of an authored entry: its kinds as numbers and its value (never FinalValue).
    /// Writes the entry to the debug log.
    explicit TalentBuffValueData(const TalentBuffValue& source);

    int BuffType = 0;
    int NumberType = 0;
    float Value = 0.0f;
    int TypeGetResultValue = 0;

    /// {"BuffType":…,"NumberType":…,"Value":…,"TypeGetResultValue":…}, members in this order.
    nlohmann::ordered_json ToJson() const;
    /// Reads the members present (names matched ignoring case); false with `problem` set when one has
    /// the wrong kind.
    bool FromJson(const nlohmann::json& json, std::string& problem);
};

}  // namespace Boosters::Talents
