/*
 * Builds the saved record of an owned talent, raises its level and works out what its entries add
 * to a base value. A record made from an asset copies the texts and converts each buff entry, so
 * GetBuffValue needs nothing but the record itself. ToJson and FromJson carry the same six members
 * to and from storage.
 */
#include "boosters/talents/TalentData.h"

#include <limits>
#include <utility>

#include "boosters/talents/NumberType.h"
#include "boosters/talents/Talent.h"
#include "game_data/JsonValue.h"

namespace Boosters::Talents {

TalentData::TalentData(std::string key, std::string nameTalant, std::vector<TalentBuffValueData> buffValues,
                       std::string shortDescription, std::string fullDescription, int level)
    : Key(std::move(key)),
      NameTalant(std::move(nameTalant)),
      BuffValues(std::move(buffValues)),
      ShortDescription(std::move(shortDescription)),
      FullDescription(std::move(fullDescription)),
      Level(level) {}

TalentData::TalentData(const Talent& talent)
    : Key(talent.Key()),
      NameTalant(talent.NameTalent()),
      ShortDescription(talent.ShortDescription()),
      FullDescription(talent.FullDescription()),
      Level(1) {
    BuffValues.reserve(talent.BuffValues().size());
    for (const TalentBuffValue& entry : talent.BuffValues())
        BuffValues.emplace_back(entry);
}

void TalentData::UpLevel(int addValue) {
    // The sum is formed in long long because int overflow is undefined: Level 2147483647 plus 1
    // gives 2147483648 here and is then held at 2147483647.
    const long long raised = static_cast<long long>(Level) + addValue;
    constexpr long long most = std::numeric_limits<int>::max();
    constexpr long long least = std::numeric_limits<int>::min();
    Level = static_cast<int>(raised > most ? most : raised < least ? least : raised);
}

// With originalValue 200 and Level 3, one Parcent entry of 25 gives 200 x 0.25 = 50, then 150.
// Order matters when signs are mixed: at Level 2, Ordinary entries of -5 and 8 give -5, left
// unmultiplied, then 3, doubled to 6.
float TalentData::GetBuffValue(float originalValue, BuffType buffType) const {
    float result = 0.0f;
    for (const TalentBuffValueData& entry : BuffValues) {
        if (entry.BuffType != static_cast<int>(buffType))
            continue;
        // A number matching neither kind adds nothing, yet the level step below still runs on the
        // result so far.
        if (entry.NumberType == static_cast<int>(NumberType::Ordinary))
            result += entry.Value;
        else if (entry.NumberType == static_cast<int>(NumberType::Parcent))
            result += originalValue * (entry.Value / 100.0f);
        // On the running result, after every matching entry: a talent with two entries of one kind
        // multiplies its first entry's part by the level twice.
        if (result > 0.0f)
            result *= static_cast<float>(Level);
    }
    return result;
}

nlohmann::ordered_json TalentData::ToJson() const {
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
    // Reading stops at the first bad member, with the earlier ones already replaced, so the record
    // should not be used after false.
    return GameDataJson::ReadMember(json, "Key", Key, problem) &&
           GameDataJson::ReadMember(json, "NameTalant", NameTalant, problem) &&
           GameDataJson::ReadMember(json, "BuffValues", BuffValues, problem) &&
           GameDataJson::ReadMember(json, "ShortDescription", ShortDescription, problem) &&
           GameDataJson::ReadMember(json, "FullDescription", FullDescription, problem) &&
           GameDataJson::ReadMember(json, "Level", Level, problem);
}

}  // namespace Boosters::Talents
