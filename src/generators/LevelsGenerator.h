#pragma once
// Holds the level table in use and, when a level scene has loaded, picks the row of its level number
// and hands it to the enemy generator. The table comes from the default text asset at start; the
// server's table, once a good reply is in, replaces it for the rest of the run. Levels past the end of
// the table replay one of its last ten rows, drawn anew at every load.
//
// Persistent and single: a second copy destroys its own object while waking.
#include <string_view>

#include "generators/LevelsGenerateTableDatas.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class TextFileAsset;

namespace Network::API::Requests {
class GetGenerateLevelDatalListRequestResult;
}

namespace Generators {

class EnemyGenerator;
struct LevelGenerateData;

class LevelsGenerator : public Platform::Component {
    GA_COMPONENT(LevelsGenerator, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<LevelsGenerator>& t);

    /// The live LevelsGenerator; null before the first scene has woken it and after it is gone.
    static LevelsGenerator* Instance();

    /// Spawns the ordinary enemies of level `level` and, when `isBossLevel`, its boss. With an empty
    /// table nothing is spawned (logged).
    void GenerateLevel(int level, bool isBossLevel);

    /// The table in use.
    const LevelsGenerateTableDatas& LevelsGenerateDatas() const { return levelsGenerateDatas; }
    /// Makes `table` the table in use; a table without rows is refused (false, logged) and the one
    /// in use stays. `source` names where it came from, for the log. This is where the server's
    /// reply lands.
    bool ReplaceLevelsGenerateDatas(LevelsGenerateTableDatas table, std::string_view source);
    /// Takes the level-table request's reply: its table becomes the table in use only when the request
    /// finished with a 2xx status and the body parsed to at least one row. Otherwise the table in use
    /// stays and one log line says why (the failure, the status, or the parser's row and cell).
    bool TakeServerTable(const Network::API::Requests::GetGenerateLevelDatalListRequestResult& result);

    /// The row of `level`: the first whose `Index` is `level`; else one of the last ten rows (of all
    /// rows when there are fewer), drawn from the engine's random source. nullptr for an empty table.
    /// The pointer lasts until the table in use is replaced.
    const LevelGenerateData* SelectLevelRow(int level);
    /// The row whose boss values the boss of `row` takes: `row` itself, unless its `BossIndex` is
    /// below 0, then a row drawn among those with a `BossIndex` above 0 (still `row` when there are
    /// none, logged).
    const LevelGenerateData& SelectBossRow(const LevelGenerateData& row);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RequestServerTable();
    EnemyGenerator* Enemies() const;

    LevelsGenerateTableDatas levelsGenerateDatas;
    Platform::Ref<EnemyGenerator> enemyGenerator;
    Platform::Ref<TextFileAsset> defaultLevelsGenerationDatasTextFile;
};

}  // namespace Generators
