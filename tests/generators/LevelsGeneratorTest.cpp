// Which row of the level table a level gets: its own, one of the last rows past the end of the table,
// another row's boss for "any boss"; what a table without rows does to the one in use; and whether
// the shipped default table makes a fair run of levels.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generators/LevelGenerateData.h"
#include "generators/LevelsGenerateTableDatas.h"
#include "generators/LevelsGenerator.h"
#include "platform/content/ContentFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/json/Json.h"

namespace {

using Generators::LevelGenerateData;
using Generators::LevelsGenerateTableDatas;
using Generators::LevelsGenerator;

// Levels `first`..`last`, one row each; `bossIndex` gives a row's boss index (its health is
// 1000 + level so that a boss row can be told by its values).
LevelsGenerateTableDatas TableOf(int first, int last, const std::map<int, int>& bossIndex = {}) {
    // The first entry of "values" is a version line and not a level; the level rows follow it.
    std::string text = R"({"values": [["version", "4"])";
    for (int level = first; level <= last; ++level) {
        const auto boss = bossIndex.find(level);
        // A level missing from the map gets boss index 0, which names no boss.
        const int index = boss == bossIndex.end() ? 0 : boss->second;
        const std::string l = std::to_string(level);
        // The first cell is the level and the second the enemy health, so both equal the level
        // number here. The boss index is the eighth cell and the boss health the ninth: level 3
        // gets 1003.
        text += ", [\"" + l + "\", \"" + l + "\", \"1\", \"1\", \"1\", \"1\", \"1\", \"" +
                std::to_string(index) + "\", \"" + std::to_string(1000 + level) + "\", \"1\", \"1\", \"" + l +
                "\"]";
    }
    text += "]}";
    LevelsGenerateTableDatas table;
    std::string error;
    // ASSERT_TRUE returns without a value and so cannot be used in a function that returns a
    // table; a failed parse is recorded and the table is still returned.
    EXPECT_TRUE(table.ParseJsonTableDatasToLevelsGenerateTableDatas(text, error)) << error;
    return table;
}

class LevelsGeneratorTest : public ::testing::Test {
protected:
    LevelsGeneratorTest() {
        engine.NewScene("Levels");
        generator = &engine.CreateObject("LevelsGenerator").AddComponent<LevelsGenerator>();
    }

    // The levels whose rows `draws` selections of `level` gave.
    std::set<int> Drawn(int level, int draws = 400) {
        // A set of the levels seen, so repeated draws collapse. With ten rows drawn evenly, 400
        // draws miss a given one with a chance of about 5e-19, so the callers can ask for the
        // exact set.
        std::set<int> drawn;
        for (int i = 0; i < draws; ++i) {
            const LevelGenerateData* row = generator->SelectLevelRow(level);
            if (row == nullptr) {
                // A fatal assertion cannot be used in a function that returns a value. The failure
                // is recorded and the loop left before the null row is read.
                ADD_FAILURE() << "no row for level " << level;
                break;
            }
            drawn.insert(row->Index);
        }
        return drawn;
    }

    Platform::Engine engine;
    LevelsGenerator* generator = nullptr;
};

// Both ends are included: Levels(21, 30) holds ten levels.
std::set<int> Levels(int first, int last) {
    std::set<int> levels;
    for (int level = first; level <= last; ++level)
        levels.insert(level);
    return levels;
}

// Level 2 stands before level 1 and appears twice, so the row has to be found by its index and not
// by its place in the table. The rows stop after the boss index, and the parser accepts them.
TEST_F(LevelsGeneratorTest, ALevelGetsTheFirstRowWithItsIndex) {
    LevelsGenerateTableDatas table;
    std::string error;
    ASSERT_TRUE(table.ParseJsonTableDatasToLevelsGenerateTableDatas(
        R"({"values": [["version", "1"], ["2", "20", "1", "1", "1", "1", "1", "0"],
                       ["1", "10", "1", "1", "1", "1", "1", "0"], ["2", "99", "1", "1", "1", "1", "1", "0"]]})",
        error));
    ASSERT_TRUE(generator->ReplaceLevelsGenerateDatas(table, "test"));
    EXPECT_EQ(generator->SelectLevelRow(1)->EnemyHealth, 10);
    EXPECT_EQ(generator->SelectLevelRow(2)->EnemyHealth, 20) << "the first row of level 2 wins";
    EXPECT_EQ(Drawn(2), (std::set<int>{2})) << "a level with a row never draws";
}

TEST_F(LevelsGeneratorTest, LevelsPastTheEndReplayTheLastTenRowsOrAllOfAShorterTable) {
    struct Case {
        const char* what;
        int rows;
        int level;
        std::set<int> drawn;
    };
    // For thirty rows the last ten are levels 21 to 30, however far past the end the level lies.
    // With four rows, counting ten back would start before the first row, so the draw must shrink
    // to levels 1 to 4.
    const Case cases[] = {
        {"thirty rows, level 31", 30, 31, Levels(21, 30)},
        {"thirty rows, level 1000", 30, 1000, Levels(21, 30)},
        {"ten rows", 10, 11, Levels(1, 10)},
        {"four rows: the draw stays on the rows present", 4, 5, Levels(1, 4)},
        {"one row", 1, 2, Levels(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(generator->ReplaceLevelsGenerateDatas(TableOf(1, c.rows), "test"));
        EXPECT_EQ(Drawn(c.level), c.drawn) << "every one of the rows is drawn at some load, no other";
    }
}

// Levels 3, 5 and 9 name a boss; 7 and 10 hold -1, "any boss", and the others 0. Only the first
// three may be drawn for level 10, and 300 even draws leave practically no chance of missing one.
TEST_F(LevelsGeneratorTest, AnyBossTakesTheBossOfARandomRowWithABossIndexAboveZero) {
    ASSERT_TRUE(generator->ReplaceLevelsGenerateDatas(
        TableOf(1, 12, {{3, 2}, {5, 1}, {7, -1}, {9, 3}, {10, -1}}), "test"));
    const LevelGenerateData& anyBoss = *generator->SelectLevelRow(10);
    // The checks below only mean something for a row that asks for any boss. Its health cell in
    // the text was 1010, so the 0 that follows shows the parser skipped it.
    ASSERT_EQ(anyBoss.BossIndex, -1);
    EXPECT_EQ(anyBoss.BossHealth, 0) << "the parser leaves its boss cells unread";
    std::set<int> bossRows;
    for (int i = 0; i < 300; ++i) {
        const LevelGenerateData& boss = generator->SelectBossRow(anyBoss);
        ASSERT_GT(boss.BossIndex, 0) << boss.Key;
        EXPECT_EQ(boss.BossHealth, 1000 + boss.Index) << "the boss values come with the drawn row";
        bossRows.insert(boss.Index);
    }
    EXPECT_EQ(bossRows, (std::set<int>{3, 5, 9}));

    // Level 5 names boss 1 and level 4 has index 0. Comparing addresses proves that the very row
    // passed in comes back, and not an equal copy.
    for (int level : {5, 4}) {
        const LevelGenerateData& own = *generator->SelectLevelRow(level);
        EXPECT_EQ(&generator->SelectBossRow(own), &own) << "a row with boss index 0 or above keeps its own";
    }
}

TEST_F(LevelsGeneratorTest, AnyBossWithoutAnyNamedBossKeepsItsOwnRow) {
    // The only boss index is the -1 of level 5 itself, so there is no row to draw from. The caller
    // gets its own row back, with the index still -1.
    ASSERT_TRUE(generator->ReplaceLevelsGenerateDatas(TableOf(1, 5, {{5, -1}}), "test"));
    const LevelGenerateData& row = *generator->SelectLevelRow(5);
    EXPECT_EQ(&generator->SelectBossRow(row), &row);
}

TEST_F(LevelsGeneratorTest, ATableWithoutRowsNeverReplacesTheTableInUse) {
    EXPECT_EQ(generator->SelectLevelRow(1), nullptr) << "no table yet: no row, no crash";
    // Run before a table is set: it has to return quietly although no row can be selected.
    generator->GenerateLevel(1, true);

    ASSERT_TRUE(generator->ReplaceLevelsGenerateDatas(TableOf(1, 3), "test"));
    LevelsGenerateTableDatas empty;
    std::string error;
    // A reply without "values" parses without an error and yields no rows. Parsing alone does not
    // keep it out, so the replacement has to refuse it.
    ASSERT_TRUE(empty.ParseJsonTableDatasToLevelsGenerateTableDatas(R"({"error": "quota"})", error));
    EXPECT_FALSE(generator->ReplaceLevelsGenerateDatas(empty, "an error reply"));
    EXPECT_FALSE(generator->ReplaceLevelsGenerateDatas(LevelsGenerateTableDatas{}, "a table never parsed"));
    // The three rows set earlier are still in use after both refusals.
    EXPECT_EQ(generator->LevelsGenerateDatas().LevelsGenerateDatas().size(), 3u);
    EXPECT_EQ(generator->SelectLevelRow(2)->Index, 2);
}

// ---- the shipped default table ------------------------------------------------------------------

std::string ContentText(const std::string& relative) {
    // A file that cannot be read becomes an empty text, so the callers need no separate case for
    // it.
    return Platform::ContentFolder::ReadFile(Platform::ContentFolder::Current(), relative).value_or("");
}

// The session controller's boss period as the first scene sets it.
int ShippedBossesSchedule() {
    // Returns the value of the first GamePlayManager in the scene. An unparsable scene, a missing
    // component and a missing field all give 0, so callers check for a value above 0 before they
    // divide by it.
    const auto scene = Platform::Json::Parse(ContentText("scenes/Init.json"));
    if (!scene)
        return 0;
    for (const auto& object : (*scene)["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "GamePlayManager")
                return component["fields"].value("bossesScheduleIndex", 0);
    return 0;
}

// What the hero has to shoot through on an ordinary level: every enemy's health, made harder by speed.
float OrdinaryStrength(const LevelGenerateData& row) {
    // For example, 20 health on four enemies at speed factor 1.5 gives 20 x 4 x 1.5 = 120.
    return static_cast<float>(row.EnemyHealth * (row.CountMeleeEnemy + row.CountRangeEnemy)) *
           row.EnemySpeedMultipline;
}

TEST(DefaultLevelTableTest, CoversLevelsOneToSixtyWithABossOnEveryBossLevel) {
    LevelsGenerateTableDatas table;
    std::string error;
    ASSERT_TRUE(
        table.ParseJsonTableDatasToLevelsGenerateTableDatas(ContentText("tables/DefaultLevels.json"), error))
        << error;
    const int schedule = ShippedBossesSchedule();
    // Guards the remainder taken in the loop, which is undefined for a divisor of 0.
    ASSERT_GT(schedule, 0);
    const auto& rows = table.LevelsGenerateDatas();
    ASSERT_EQ(rows.size(), 60u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LevelGenerateData& row = rows[i];
        SCOPED_TRACE(row.Key);
        EXPECT_EQ(row.Index, static_cast<int>(i) + 1) << "one row per level, in order";
        EXPECT_GT(row.EnemyHealth, 0);
        EXPECT_GT(row.CountMeleeEnemy + row.CountRangeEnemy, 0) << "a level without enemies is never won";
        EXPECT_GT(row.CountDropCoins, 0);
        // Levels that are multiples of the schedule are boss levels and need a full set of boss
        // values; the others must have an index of 0 or below.
        if (row.Index % schedule == 0) {
            EXPECT_GT(row.BossIndex, 0);
            EXPECT_GT(row.BossHealth, 0);
            EXPECT_GT(row.BossSpeed, 0);
            EXPECT_GT(row.BossCountDropCoins, 0);
        } else {
            EXPECT_LE(row.BossIndex, 0) << "an ordinary level names no boss";
        }
        // True for the last ten rows, levels 51 to 60, the ones replayed past the end. Together
        // with the check above, an ordinary row among them must have a negative index, "any boss".
        // Adding 10 to `i` avoids subtracting from an unsigned size.
        if (i + 10 >= rows.size()) {
            EXPECT_NE(row.BossIndex, 0) << "a boss level past the end may replay this row; it needs a boss";
        }
    }
}

TEST(DefaultLevelTableTest, DifficultyRisesSmoothlyWithNoLevelMuchHarderThanTheOneBefore) {
    LevelsGenerateTableDatas table;
    std::string error;
    ASSERT_TRUE(
        table.ParseJsonTableDatasToLevelsGenerateTableDatas(ContentText("tables/DefaultLevels.json"), error));
    const int schedule = ShippedBossesSchedule();
    ASSERT_GT(schedule, 0);
    // One more enemy on three is a step of a third; anything beyond that is a wall.
    constexpr float steepest = 1.35f;
    // The last ordinary row and the last boss row seen so far, null until there is one. Each kind
    // is compared with its own predecessor, so an ordinary level after a boss is measured against
    // the ordinary level before that boss.
    const LevelGenerateData* ordinary = nullptr;
    const LevelGenerateData* boss = nullptr;
    for (const LevelGenerateData& row : table.LevelsGenerateDatas()) {
        SCOPED_TRACE(row.Key);
        if (row.Index % schedule != 0) {
            if (ordinary != nullptr) {
                // With equal health and speed, going from three enemies to four is a step of 1.33
                // and passes; from two to three is 1.5 and fails.
                const float step = OrdinaryStrength(row) / OrdinaryStrength(*ordinary);
                EXPECT_GE(step, 1.0f) << "never easier than " << ordinary->Key;
                EXPECT_LE(step, steepest) << "much harder than " << ordinary->Key;
                EXPECT_GE(row.EnemyHealth, ordinary->EnemyHealth);
                EXPECT_GE(row.CountDropCoins, ordinary->CountDropCoins);
            }
            // Moved on only after the comparisons; set any earlier, the row would be compared with
            // itself and each step would be 1.
            ordinary = &row;
            continue;
        }
        // Reached by boss rows only. `ordinary` still points at the nearest ordinary level before
        // this one.
        if (ordinary != nullptr) {
            EXPECT_LT(OrdinaryStrength(row), OrdinaryStrength(*ordinary))
                << "a boss brings fewer escorts than the level before has enemies";
        }
        if (boss != nullptr) {
            // Both values are cast first, since whole-number division would turn a step from 1000
            // to 1300 into 1 and fail the check for a tougher boss.
            const float step = static_cast<float>(row.BossHealth) / static_cast<float>(boss->BossHealth);
            EXPECT_GT(step, 1.0f) << "each boss is tougher than " << boss->Key;
            EXPECT_LE(step, steepest) << "much tougher than " << boss->Key;
            EXPECT_GE(row.BossCountDropCoins, boss->BossCountDropCoins);
        }
        boss = &row;
    }
}

}  // namespace
