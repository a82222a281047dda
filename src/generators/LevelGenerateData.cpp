/*
 * Lists the members of a level row for the type description and writes them as JSON. The two
 * methods spell out the member names separately, so a member that is added or renamed has to be
 * changed in both.
 */
#include "generators/LevelGenerateData.h"

#include "platform/json/Json.h"

namespace Generators {

void LevelGenerateData::Describe(Platform::TypeBuilder<LevelGenerateData>& t) {
    t.Field("Key", &LevelGenerateData::Key);
    t.Field("Index", &LevelGenerateData::Index);
    t.Field("EnemyHealth", &LevelGenerateData::EnemyHealth);
    t.Field("EnemySpeedMultipline", &LevelGenerateData::EnemySpeedMultipline);
    t.Field("CountMeleeEnemy", &LevelGenerateData::CountMeleeEnemy);
    t.Field("CountRangeEnemy", &LevelGenerateData::CountRangeEnemy);
    t.Field("FireRate", &LevelGenerateData::FireRate);
    t.Field("CountDropCoins", &LevelGenerateData::CountDropCoins);
    t.Field("BossIndex", &LevelGenerateData::BossIndex);
    t.Field("BossHealth", &LevelGenerateData::BossHealth);
    t.Field("BossSpeed", &LevelGenerateData::BossSpeed);
    t.Field("BossSkillReload", &LevelGenerateData::BossSkillReload);
    t.Field("BossCountDropCoins", &LevelGenerateData::BossCountDropCoins);
}

// An ordered_json keeps its keys as inserted, so the order of these assignments is the order of
// the output; a plain nlohmann::json would sort them by name.
nlohmann::ordered_json LevelGenerateData::ToJson() const {
    using Platform::Json::FromFloat;
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["Key"] = Key;
    json["Index"] = Index;
    json["EnemyHealth"] = EnemyHealth;
    // Float members go through FromFloat. Assigned directly, a float would be widened to double,
    // and 1.2 would be printed as 1.2000000476837158.
    json["EnemySpeedMultipline"] = FromFloat(EnemySpeedMultipline);
    json["CountMeleeEnemy"] = CountMeleeEnemy;
    json["CountRangeEnemy"] = CountRangeEnemy;
    json["FireRate"] = FromFloat(FireRate);
    json["CountDropCoins"] = CountDropCoins;
    json["BossIndex"] = BossIndex;
    json["BossHealth"] = BossHealth;
    json["BossSpeed"] = FromFloat(BossSpeed);
    json["BossSkillReload"] = FromFloat(BossSkillReload);
    json["BossCountDropCoins"] = BossCountDropCoins;
    return json;
}

}  // namespace Generators
