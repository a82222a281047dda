#pragma once
// The saved record of one owned talent: copies of the talent's texts and buff entries, and its level.
// Stored as an entry of the owned-talents list.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "boosters/talents/TalentBuffValueData.h"

namespace Boosters::Talents {

struct TalentData {
    /// The talent asset's key.
    std::string Key;
    std::string NameTalant;
    std::vector<TalentBuffValueData> BuffValues;
    std::string ShortDescription;
    std::string FullDescription;
    /// 0 in a record read without one; 1 for a freshly taken talent.
    int Level = 0;

    /// The six members in this order, buff entries as objects.
    nlohmann::ordered_json ToJson() const;
    /// Reads the members present (names matched ignoring case); false with `problem` set when one has
    /// the wrong kind.
    bool FromJson(const nlohmann::json& json, std::string& problem);
};

}  // namespace Boosters::Talents
