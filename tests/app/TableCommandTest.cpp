// `gunarena table check` as a designer uses it before a table ships: a summary and warnings for a
// table the game would accept, the parsed rows as JSON, and exit 1 naming the row and cell of a
// malformed one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/CommandRunner.h"
#include "platform/content/ContentFolder.h"

namespace {

using AppTest::CommandRunner;

// Runs `table check` on small tables written inline and compares its exit code, standard output
// and standard error with what each table should give. Usually a test writes its JSON into the
// runner's scratch folder, passes that path in the command text and searches the captured text for
// fragments, so the wording around them is free to change. Accepted tables exit 0 even with
// warnings; refused ones exit 1 with an empty standard output. The table below serves three
// commands in two tests, and their expected counts, gaps and row positions are worked out from its
// six rows, so an edit here has to be carried into both.
const char* const kWarnedTable = R"({"values": [["version", "2"],
    ["1", "60", "1", "2", "1", "1", "5", "0"],
    ["2", "60", "1", "2", "1", "1", "5", "0"],
    ["2", "70", "1", "2", "1", "1", "5", "0"],
    ["5", "80", "1,1", "1", "1", "1", "6", "0"],
    ["6", "80", "1,1", "2", "1", "1", "6", "0"],
    ["10", "90", "1,1", "1", "1", "1", "7", "3", "400", "1,05", "3,5", "90"]]})";

// The counts are those of the content folder's own table, so adding levels or bosses to it means
// changing them here. Twelve boss rows fit 60 levels with a boss at each multiple of 5: 60 / 5 =
// 12.
TEST(TableCommandTest, TheShippedTableChecksCleanWithItsLevelsAndBosses) {
    CommandRunner runner;
    const auto check =
        runner.Run("table check '" + Platform::ContentFolder::Current() + "/tables/DefaultLevels.json'");
    ASSERT_EQ(check.exitCode, 0) << check.err;
    EXPECT_NE(check.out.find("version: 1\n"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("rows: 60\n"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("levels: 1-60\n"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("boss rows: 12 (levels 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60)"),
              std::string::npos)
        << check.out;
    EXPECT_NE(check.out.find("warnings: 0\n"), std::string::npos) << check.out;
}

TEST(TableCommandTest, WarningsNameDuplicateRowsMissingLevelsAndBossLevelsWithoutABoss) {
    CommandRunner runner;
    const auto check = runner.Run("table check '" + runner.WriteFile("warned.json", kWarnedTable) + "'");
    ASSERT_EQ(check.exitCode, 0) << "warnings do not fail the check\n" << check.err;
    // The six rows are for levels 1, 2, 2, 5, 6 and 10. Level 2 appears twice, 3-4 and 7-9 are the
    // holes below the highest level, and only level 10 has a boss index other than 0. The closing
    // count of 4 matches the four warnings listed, so a new kind of warning that fires on this
    // table breaks the test.
    const std::vector<std::string> expected = {
        "rows: 6\n",
        "levels: 1-2, 5-6, 10\n",
        "boss rows: 1 (levels 10)\n",
        "warning: level 2 has 2 rows; only the first is used\n",
        "warning: no row for levels 3-4, 7-9;",
        "warning: boss level 5 (a multiple of 5) has boss index 0",
        "warning: levels past 10 replay the last 6 rows, and those of levels 1-2, 5-6 have boss index 0",
        "warnings: 4\n",
    };
    // Each line is searched for on its own, so the order of the report is not checked.
    for (const std::string& line : expected)
        EXPECT_NE(check.out.find(line), std::string::npos) << line << "\nin:\n" << check.out;
    // Level 10 is a multiple of 5 too, but its row has boss index 3, so it must not be warned
    // about.
    EXPECT_EQ(check.out.find("boss level 10"), std::string::npos) << check.out;

    // With a boss every 3 levels the multiples up to 10 are 3, 6 and 9. Only 6 has a row, and its
    // boss index is 0, so the warning moves from level 5 to level 6.
    const auto otherSchedule =
        runner.Run("table check --bosses-schedule 3 '" + runner.WriteFile("warned.json", kWarnedTable) + "'");
    EXPECT_NE(otherSchedule.out.find("warning: boss level 6 (a multiple of 3) has boss index 0"),
              std::string::npos)
        << otherSchedule.out;
}

TEST(TableCommandTest, JsonPrintsEveryPropertyOfEveryRowInFileOrder) {
    CommandRunner runner;
    const auto check =
        runner.Run("table check --json '" + runner.WriteFile("warned.json", kWarnedTable) + "'");
    ASSERT_EQ(check.exitCode, 0) << check.err;
    // With the last argument false, a parse failure gives a discarded value instead of an
    // exception. The assertion after it has to come before any indexing.
    const auto json = nlohmann::ordered_json::parse(check.out, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << check.out;
    EXPECT_EQ(json["Version"], 2.0);
    // The size is asserted, not just expected, because indexing a const JSON array past its end is
    // undefined.
    ASSERT_EQ(json["LevelsGenerateDatas"].size(), 6u);
    // Index 2 is the second row for level 2, the one with health 70. The text report says it is
    // never used, yet the JSON must still hold it between its neighbours.
    EXPECT_EQ(json["LevelsGenerateDatas"][2]["EnemyHealth"], 70) << "the duplicate keeps its place";
    // Decimal commas in the cells become JSON numbers: "1,1" is 1.1, "1,05" is 1.05 and "3,5" is
    // 3.5. Objects of this JSON type compare their keys in order, so a reordered property fails as
    // well. Numbers compare exactly: a float 1.05 widened to double would print as about
    // 1.04999995 and not match.
    const auto expected = nlohmann::ordered_json::parse(R"({"Key": "Level 10", "Index": 10, "EnemyHealth": 90,
        "EnemySpeedMultipline": 1.1, "CountMeleeEnemy": 1, "CountRangeEnemy": 1, "FireRate": 1.0,
        "CountDropCoins": 7, "BossIndex": 3, "BossHealth": 400, "BossSpeed": 1.05, "BossSkillReload": 3.5,
        "BossCountDropCoins": 90})");
    EXPECT_EQ(json["LevelsGenerateDatas"][5], expected) << json["LevelsGenerateDatas"][5].dump();
    // In text mode the warnings are part of standard output; with --json they have to be on
    // standard error, or the parse above would fail.
    EXPECT_NE(check.err.find("warning: level 2 has 2 rows"), std::string::npos)
        << "warnings go aside, so the output stays JSON\n"
        << check.err;
}

TEST(TableCommandTest, StrayBlanksAroundNumbersPassTheCheckAndReadAsTheNumbers) {
    CommandRunner runner;
    // The string is raw, so \t reaches the JSON parser as an escape and the cell holds a real tab
    // on each side of the 1. Blanks are tried before, after and on both sides of a number, in the
    // version, whole-number and decimal cells.
    const std::string file = runner.WriteFile("blanks.json", R"({"values": [["version", "3 "],
        ["1", " 60", " 1,5 ", "2 ", "\t1\t", "1", "5", "0"]]})");
    const auto check = runner.Run("table check '" + file + "'");
    ASSERT_EQ(check.exitCode, 0) << check.err;
    EXPECT_NE(check.out.find("version: 3\n"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("rows: 1\n"), std::string::npos) << check.out;

    const auto json = runner.Run("table check --json '" + file + "'");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto parsed = nlohmann::ordered_json::parse(json.out, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << json.out;
    const auto& row = parsed["LevelsGenerateDatas"][0];
    EXPECT_EQ(row["EnemyHealth"], 60);
    EXPECT_EQ(row["EnemySpeedMultipline"], 1.5);
    EXPECT_EQ(row["CountMeleeEnemy"], 2);
    EXPECT_EQ(row["CountRangeEnemy"], 1);
}

TEST(TableCommandTest, AMalformedOrMissingTableExitsOneNamingWhatIsWrong) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all
        std::string named;
    };
    // Rows are counted from 1 after the version entry, but cells from 0. In the first case "2.5"
    // is the fourth string of its row and is reported as cell 3. The "1, 5" case marks the limit
    // of the tolerance for blanks: they may surround a number but not split it.
    const Case cases[] = {
        {"a decimal with a full stop in a whole-number cell",
         R"({"values": [["version", "1"], ["1", "60", "1", "2", "1", "1", "5", "0"],
                        ["2", "60", "1", "2.5", "1", "1", "5", "0"]]})",
         "row 2, cell 3 (CountMeleeEnemy): \"2.5\""},
        {"a space inside a decimal",
         R"({"values": [["version", "1"], ["1", "60", "1, 5", "2", "1", "1", "5", "0"]]})",
         "row 1, cell 2 (EnemySpeedMultipline): \"1, 5\""},
        {"a short row", R"({"values": [["version", "1"], ["1", "60", "1"]]})", "row 1 has 3 cells"},
        {"not JSON", "values: 1", "not JSON"},
        {"no file", "", "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandRunner runner;
        const std::string file = c.text.empty() ? (runner.scratch.path / "absent.json").string()
                                                : runner.WriteFile("bad.json", c.text);
        // Both output modes must refuse the table in the same way; --json must not print a partial
        // result before the error.
        for (const char* json : {"", "--json "}) {
            const auto check = runner.Run(std::string("table check ") + json + "'" + file + "'");
            EXPECT_EQ(check.exitCode, 1) << check.out;
            EXPECT_NE(check.err.find(c.named), std::string::npos) << check.err;
            EXPECT_EQ(check.out, "") << "nothing that reads as a parsed table";
        }
    }
}

TEST(TableCommandTest, LevelsAtBothEndsOfIntAreCheckedWithTheirGapsAsRanges) {
    // Rows for the lowest and highest levels an int holds; the boss schedule of 5 divides 2147483645.
    CommandRunner runner;
    // The rows are out of order, yet the report must join the three highest levels into one range.
    // A loop that steps one past 2147483647 would overflow, and one that visits each level of the
    // gap would take some two billion steps.
    const std::string file = runner.WriteFile("edges.json", R"({"values": [["version", "1"],
        ["1", "60", "1", "2", "1", "1", "5", "0"],
        ["2147483647", "60", "1", "2", "1", "1", "5", "0"],
        ["2147483646", "60", "1", "2", "1", "1", "5", "0"],
        ["2147483645", "60", "1", "2", "1", "1", "5", "0"],
        ["-2147483648", "60", "1", "2", "1", "1", "5", "0"]]})");
    const auto check = runner.Run("table check --bosses-schedule 5 '" + file + "'");
    ASSERT_EQ(check.exitCode, 0) << check.err;
    // Level -2147483648 is listed but opens no gap below 1. The count of 3 also leaves no room for
    // the "levels past" warning that the other table gets, as no int level lies past 2147483647.
    const std::vector<std::string> expected = {
        "levels: -2147483648, 1, 2147483645-2147483647\n",
        "warning: a row is for level -2147483648; levels start at 1, so it is never used\n",
        "warning: no row for levels 2-2147483644; they replay one of the last 10 rows\n",
        "warning: boss level 2147483645 (a multiple of 5) has boss index 0",
        "warnings: 3\n",
    };
    for (const std::string& line : expected)
        EXPECT_NE(check.out.find(line), std::string::npos) << line << "\nin:\n" << check.out;
}

TEST(TableCommandTest, ReaderMessagesSayWhatWasFoundAndWhere) {
    struct Case {
        const char* what;
        std::string text;
        std::string named;
    };
    // The outer array and object are left open here, so each case has to close them with "]}"
    // after its own row.
    const std::string header = R"({"values": [["version", "1"], )";
    // The first text is a complete, valid table up to the NUL, so a reader that stopped there
    // would accept it. The NUL is added as a std::string of length 1 because a plain literal would
    // end at it. 1e99999 is an unquoted JSON number far above the largest double, about 1.8e308,
    // and the message must repeat it as written.
    const Case cases[] = {
        {"a NUL byte after the table",
         header + R"(["1", "60", "1", "2", "1", "1", "5", "0"]]})" + std::string(1, '\0') + "garbage",
         "not JSON: a NUL byte at offset"},
        {"a number beyond a double", header + R"(["1", "60", 1e99999, "2", "1", "1", "5", "0"]]})",
         "row 1, cell 2: the number 1e99999 is too large to read"},
        {"a number where a row belongs", header + "42]}",
         "row 1 must be an array of cells, found the number 42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandRunner runner;
        const auto check = runner.Run("table check '" + runner.WriteFile("bad.json", c.text) + "'");
        EXPECT_EQ(check.exitCode, 1) << check.out;
        EXPECT_NE(check.err.find(c.named), std::string::npos) << check.err;
        EXPECT_EQ(check.out, "");
    }
    // A directory exists but cannot be read as a table, so it needs its own message instead of
    // passing for an empty or malformed file.
    CommandRunner runner;
    const auto directory = runner.Run("table check '" + runner.scratch.path.string() + "'");
    EXPECT_EQ(directory.exitCode, 1) << directory.out;
    EXPECT_NE(directory.err.find("cannot read " + runner.scratch.path.string() + " (a directory)"),
              std::string::npos)
        << directory.err;
    EXPECT_EQ(directory.out, "");
}

// Even the version entry is absent here. Having no rows is not an error, so the exit code stays 0
// and the report itself has to say that the table will not be used.
TEST(TableCommandTest, ATableWithoutRowsIsAcceptedButSaidNeverToBeUsed) {
    CommandRunner runner;
    const auto check =
        runner.Run("table check '" + runner.WriteFile("empty.json", R"({"values": []})") + "'");
    ASSERT_EQ(check.exitCode, 0) << check.err;
    EXPECT_NE(check.out.find("rows: 0\n"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("never replaces the table in use"), std::string::npos) << check.out;
}

}  // namespace
