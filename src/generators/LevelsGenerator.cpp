/*
 * Keeps one usable level table and turns a level number into spawn calls. Start loads the default
 * asset and then asks the server; both tables pass through ReplaceLevelsGenerateDatas, which
 * refuses one without rows, so a filled table is not swapped for an empty one. GenerateLevel reads
 * the table in use: SelectLevelRow picks the row, the enemy generator spawns from it, and on a
 * boss level SelectBossRow decides whose boss values are used. Selected rows point into the table,
 * so they must not be kept across a replacement.
 */
#include "generators/LevelsGenerator.h"

#include <algorithm>
#include <string>
#include <vector>

#include "flow/TextFileAsset.h"
#include "generators/EnemyGenerator.h"
#include "generators/LevelGenerateData.h"
#include "network/RequestManaget.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/log/Log.h"

namespace Generators {

namespace {

using Single = Platform::SingleInstance<LevelsGenerator>;

// Rows replayed at random once the levels run past the end of the table.
constexpr int kReplayedRows = 10;

}  // namespace

void LevelsGenerator::Describe(Platform::TypeBuilder<LevelsGenerator>& t) {
    t.Field("levelsGenerateDatas", &LevelsGenerator::levelsGenerateDatas);
    t.Field("enemyGenerator", &LevelsGenerator::enemyGenerator);
    t.Field("defaultLevelsGenerationDatasTextFile", &LevelsGenerator::defaultLevelsGenerationDatasTextFile);
}

LevelsGenerator* LevelsGenerator::Instance() {
    return Single::Instance();
}

void LevelsGenerator::Awake() {
    if (!Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
        return;
}

void LevelsGenerator::OnDestroy() {
    Single::Release(*this);
}

void LevelsGenerator::Start() {
    // A copy that is not the claimed instance must not load a table or send a second request.
    if (Single::Instance() != this)
        return;
    const TextFileAsset* file = defaultLevelsGenerationDatasTextFile.Get();
    if (file == nullptr) {
        Platform::Log::Error(
            "levels generator: no default level table (set defaultLevelsGenerationDatasTextFile); levels "
            "have no rows until the server's table arrives");
    } else {
        LevelsGenerateTableDatas table;
        std::string error;
        const std::string source = "default table '" + file->AssetName() + "'";
        if (table.ParseJsonTableDatasToLevelsGenerateTableDatas(file->Content(), error))
            ReplaceLevelsGenerateDatas(std::move(table), source);
        else
            Platform::Log::Error("levels generator: {} is malformed, {}; the table in use stays", source,
                                 error);
    }
    // Comes last so that the default cannot overwrite a reply, and runs even when the default is
    // missing or malformed.
    RequestServerTable();
}

void LevelsGenerator::RequestServerTable() {
    Network::API::Management::RequestManaget* requests = Network::API::Management::RequestManaget::Instance();
    if (requests == nullptr) {
        Platform::Log::Warning("levels generator: no request manager; the default table stays for this run");
        return;
    }
    // The reply may come after this generator is gone (the game quit to a new first scene, a test).
    Platform::Ref<LevelsGenerator> self(this);
    // The callback captures the Ref by value and asks it again when the reply comes; a raw `this`
    // could dangle by then.
    requests->SendGetGenerateLevelDatalListRequest(
        [self](const Network::API::Requests::GetGenerateLevelDatalListRequestResult& result) {
            if (LevelsGenerator* generator = self.Get())
                generator->TakeServerTable(result);
        });
}

bool LevelsGenerator::TakeServerTable(
    const Network::API::Requests::GetGenerateLevelDatalListRequestResult& result) {
    // Only a finished 2xx reply that parsed replaces the table: an error page or a half table would
    // leave levels without the rows the designer meant.
    const std::size_t rows = levelsGenerateDatas.LevelsGenerateDatas().size();
    // The checks run from the outside in: finished, then status, then body. The first that fails
    // logs and returns, so one reply gives one reason.
    if (!result.IsValid()) {
        Platform::Log::Warning(
            "levels generator: the level-table request did not finish ({}); the table in use "
            "({} rows) stays",
            result.NetworkErrorText(), rows);
        return false;
    }
    if (result.Code() < 200 || result.Code() > 299) {
        Platform::Log::Warning(
            "levels generator: the server answered the level-table request with status {}; the table in use "
            "({} rows) stays",
            result.Code(), rows);
        return false;
    }
    if (!result.ParseError().empty()) {
        Platform::Log::Warning(
            "levels generator: the server's level table is malformed, {}; the table in use "
            "({} rows) stays",
            result.ParseError(), rows);
        return false;
    }
    // A body that parsed but holds no rows gets this far and is refused there, so false can still
    // come back.
    return ReplaceLevelsGenerateDatas(result.LevelsGenerateTableDatas(), "the server's table");
}

bool LevelsGenerator::ReplaceLevelsGenerateDatas(LevelsGenerateTableDatas table, std::string_view source) {
    // A reply without rows (an error body, say) would leave no row for any level.
    if (table.LevelsGenerateDatas().empty()) {
        Platform::Log::Warning("levels generator: {} has no rows; the table in use ({} rows) stays", source,
                               levelsGenerateDatas.LevelsGenerateDatas().size());
        return false;
    }
    // Logged before the move below, which takes the rows out of `table`.
    Platform::Log::Info("levels generator: using {} (version {}, {} rows)", source, table.Version(),
                        table.LevelsGenerateDatas().size());
    levelsGenerateDatas = std::move(table);
    return true;
}

const LevelGenerateData* LevelsGenerator::SelectLevelRow(int level) {
    const std::vector<LevelGenerateData>& rows = levelsGenerateDatas.LevelsGenerateDatas();
    // The search goes in file order, so of two rows with the same index the later one is never
    // found here.
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [level](const LevelGenerateData& row) { return row.Index == level; });
    if (found != rows.end())
        return &*found;
    if (rows.empty())
        return nullptr;
    // `count` is at least 1 here and Range leaves out its upper bound: 25 rows give draws from 15
    // to 24, 4 rows give 0 to 3. Position counts, not `Index`, and a number missing in the middle
    // of the table is replayed in the same way as one past its end.
    const int count = static_cast<int>(rows.size());
    const int first = std::max(0, count - kReplayedRows);
    const LevelGenerateData& replayed = rows[static_cast<std::size_t>(engine().random().Range(first, count))];
    Platform::Log::Debug("levels generator: level {} has no row; replaying {}", level, replayed.Key);
    return &replayed;
}

const LevelGenerateData& LevelsGenerator::SelectBossRow(const LevelGenerateData& row) {
    if (row.BossIndex >= 0)
        return row;
    std::vector<const LevelGenerateData*> bossRows;
    for (const LevelGenerateData& candidate : levelsGenerateDatas.LevelsGenerateDatas()) {
        // Boss indices 0, 2, -1, 3, 2 give three candidates, so boss 2 has two chances to boss 3's
        // one.
        if (candidate.BossIndex > 0)
            bossRows.push_back(&candidate);
    }
    if (bossRows.empty()) {
        Platform::Log::Error(
            "levels generator: {} asks for the boss of another row, but no row has a boss index above 0; "
            "its boss gets this row's values",
            row.Key);
        return row;
    }
    return *bossRows[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(bossRows.size())))];
}

// The reference set on the component wins over the live instance; null means there is neither.
EnemyGenerator* LevelsGenerator::Enemies() const {
    if (EnemyGenerator* designated = enemyGenerator.Get())
        return designated;
    return EnemyGenerator::Instance();
}

void LevelsGenerator::GenerateLevel(int level, bool isBossLevel) {
    // `row` points into the table and is used until the boss spawn, so the table must not be
    // replaced in between.
    const LevelGenerateData* row = SelectLevelRow(level);
    if (row == nullptr) {
        Platform::Log::Error("levels generator: the level table has no rows; level {} gets no enemies",
                             level);
        return;
    }
    EnemyGenerator* enemies = Enemies();
    if (enemies == nullptr) {
        Platform::Log::Error("levels generator: no enemy generator; level {} gets no enemies", level);
        return;
    }
    enemies->Spawn(*row);
    if (!isBossLevel)
        return;
    if (row->BossIndex == 0)
        Platform::Log::Warning("levels generator: boss level {} uses {}, which has no boss (boss index 0)",
                               level, row->Key);
    // A row with boss index -1 thus spawns its own ordinary enemies but another row's boss; with
    // index 0 the row itself is passed on after the warning.
    enemies->BossSpawn(SelectBossRow(*row));
}

GA_REGISTER_COMPONENT(LevelsGenerator)

}  // namespace Generators
