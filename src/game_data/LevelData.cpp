/*
 * Copies one level record and converts it to and from JSON, using the same two key texts both
 * ways.
 */
#include "game_data/LevelData.h"

#include "game_data/JsonValue.h"

void LevelData::UpdateData(const LevelData& data) {
    LevelName = data.LevelName;
    IsTakedTalent = data.IsTakedTalent;
}

nlohmann::ordered_json LevelData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["LevelName"] = LevelName;
    json["IsTakedTalent"] = IsTakedTalent;
    return json;
}

bool LevelData::FromJson(const nlohmann::json& json, std::string& problem) {
    // The && stops at the first failure, so a bad IsTakedTalent leaves LevelName already replaced.
    return GameDataJson::ReadMember(json, "LevelName", LevelName, problem) &&
           GameDataJson::ReadMember(json, "IsTakedTalent", IsTakedTalent, problem);
}
