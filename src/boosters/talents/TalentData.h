#pragma once
// The saved record of one owned talent: copies of the talent's texts and buff entries, and its level.
// Stored as an entry of the owned-talents list. The record never looks back at its asset: the buff
// arithmetic works on the saved copies, so a later edit of the asset reaches only new records.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "boosters/talents/BuffType.h"
#include "boosters/talents/TalentBuffValueData.h"

namespace Boosters::Talents {

class Talent;

struct TalentData {
    /// Everything empty and Level 0: what a record read without members holds.
    TalentData() = default;
    TalentData(std::string key, std::string nameTalant, std::vector<TalentBuffValueData> buffValues,
               std::string shortDescription, std::string fullDescription, int level);
    /// A freshly taken talent: copies of the asset's key, name, descriptions and entries, Level 1.
    explicit TalentData(const Talent& talent);

    /// The talent asset's key.
    std::string Key;
    std::string NameTalant;
    std::vector<TalentBuffValueData> BuffValues;
    std::string ShortDescription;
    std::string FullDescription;
    /// 0 in a record read without one; 1 for a freshly taken talent.
    int Level = 0;

    /// Adds `addValue` to Level, held within the int range.
    void UpLevel(int addValue);

    /// This talent's contribution to a quantity of kind `buffType` whose base value is
    /// `originalValue`, in 32-bit float: each matching entry adds its amount (Ordinary) or
    /// originalValue x Value / 100 (Parcent) to a running result, which is then multiplied by Level
    /// while it is above 0. 0 when no entry matches; a result of 0 or less is never multiplied.
    float GetBuffValue(float originalValue, BuffType buffType) const;

    /// The six members in this order, buff entries as objects.
    nlohmann::ordered_json ToJson() const;
    /// Reads the members present (names matched ignoring case); false with `problem` set when one has
    /// the wrong kind.
    bool FromJson(const nlohmann::json& json, std::string& problem);
};

}  // namespace Boosters::Talents
