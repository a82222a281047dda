#pragma once
// The level table: a version and one row per level, in file order. Rows are not sorted and an index
// may appear twice; the levels generator takes the first row of a level.
//
// Text form (the server's reply and the shipped default are the same):
//   {"values": [["version", "3"],                                   row 0: cell 1 is the version
//               ["1", "100", "1,2", "3", "1", "0,5", "10", "0"],     a level without a boss
//               ["5", "150", "1", "4", "2", "1", "12", "2", "900", "1,1", "3", "50"], …]}
// Cells 0-11: Index, EnemyHealth, EnemySpeedMultipline, CountMeleeEnemy, CountRangeEnemy, FireRate,
// CountDropCoins, BossIndex, BossHealth, BossSpeed, BossSkillReload, BossCountDropCoins. Whole-number
// cells are plain integers; decimal cells (2, 5, 9, 10) use a comma for decimals ("1,5" is 1.5).
// Spaces and tabs around a number are allowed (" 1,5 "), none inside it.
#include <string>
#include <string_view>
#include <vector>

#include "generators/LevelGenerateData.h"
#include "platform/core/TypeInfo.h"

namespace Network::API::Requests {
struct JsonResponseLevelsGenerateData;
}

namespace Generators {

class LevelsGenerateTableDatas {
public:
    static void Describe(Platform::TypeBuilder<LevelsGenerateTableDatas>& t);

    /// The version in the header row; 0 for a table never parsed. Read, never compared.
    float Version() const { return version; }
    /// The rows in file order; empty for a table never parsed or one without rows.
    const std::vector<LevelGenerateData>& LevelsGenerateDatas() const { return levelsGenerateDatas; }

    /// Parses table text. A table without "values" (or with none) parses to no rows and keeps its
    /// version. False, with `error` naming the row and cell, when the text or any cell is malformed;
    /// the table is then left exactly as it was.
    bool ParseJsonTableDatasToLevelsGenerateTableDatas(std::string_view json, std::string& error);
    /// The same from an envelope already read; nullptr is an absent envelope (no rows).
    bool ParseJsonTableDatasToLevelsGenerateTableDatas(
        const Network::API::Requests::JsonResponseLevelsGenerateData* jsonResponseLevelsGenerateData,
        std::string& error);

    /// {"Version":…,"LevelsGenerateDatas":[row, …]} with every member of each row.
    nlohmann::ordered_json ToJson() const;

private:
    float version = 0;
    std::vector<LevelGenerateData> levelsGenerateDatas;
};

}  // namespace Generators
