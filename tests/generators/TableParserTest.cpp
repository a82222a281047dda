// The level table's text as the server and the shipped default write it: a spreadsheet export whose
// cells are texts, decimals in the Spanish form, and a malformed table refused as a whole.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "generators/JsonResponseLevelsGenerateData.h"
#include "generators/LevelGenerateData.h"
#include "generators/LevelsGenerateTableDatas.h"
#include "generators/TableNumberParser.h"

namespace {

using Generators::LevelGenerateData;
using Generators::LevelsGenerateTableDatas;
using Generators::TableNumberParser;

// A table of one header with version 3 and the given data rows (each a JSON array text).
std::string Table(const std::vector<std::string>& rows, const std::string& member = "values") {
    // The header is row 0, so the first row passed in is row 1 in error messages. Rows are pasted
    // in unchecked, which lets a test put something that is not an array in a row's place.
    std::string text = "{\"" + member + "\": [[\"version\", \"3\"]";
    for (const std::string& row : rows)
        text += ", " + row;
    return text + "]}";
}

LevelGenerateData Row(int index, int health, float speed, int melee, int range, float fireRate, int coins,
                      int bossIndex, int bossHealth = 0, float bossSpeed = 0, float bossReload = 0,
                      int bossCoins = 0) {
    // The boss members default to 0, which is what a parsed row holds when its boss cells are
    // absent or not read.
    LevelGenerateData row;
    row.Key = "Level " + std::to_string(index);
    row.Index = index;
    row.EnemyHealth = health;
    row.EnemySpeedMultipline = speed;
    row.CountMeleeEnemy = melee;
    row.CountRangeEnemy = range;
    row.FireRate = fireRate;
    row.CountDropCoins = coins;
    row.BossIndex = bossIndex;
    row.BossHealth = bossHealth;
    row.BossSpeed = bossSpeed;
    row.BossSkillReload = bossReload;
    row.BossCountDropCoins = bossCoins;
    return row;
}

// The parsed rows compare through their JSON form, which names every member that differs.
void ExpectRow(const LevelGenerateData& actual, const LevelGenerateData& expected) {
    // There is no tolerance: two floats match only if they print as the same text, so the expected
    // values are written as float literals.
    EXPECT_EQ(actual.ToJson().dump(), expected.ToJson().dump());
}

// Cells 0 to 7 are the index, health, speed, melee count, range count, fire rate, coins and boss
// index; cells 8 to 11 are the boss's health, speed, reload and coins. The boss cells are read
// only when the boss index is above 0 and all twelve cells are there: with eleven, none of them is
// used.
TEST(TableParserTest, EachKindOfRowReadsIntoTheRecordItDescribes) {
    struct Case {
        const char* what;
        std::string row;
        LevelGenerateData expected;
    };
    // In decimal cells full stops are dropped and the comma marks the fraction, so "1.250,5" gives
    // 1250.5. A bare JSON number goes through the same rule as its written text, which is why 1.5
    // is read as 15 and 1.05 as 105.
    const Case cases[] = {
        {"a plain level", R"(["1", "100", "1,2", "3", "1", "0,5", "10", "0"])",
         Row(1, 100, 1.2f, 3, 1, 0.5f, 10, 0)},
        {"a boss row", R"(["5", "150", "1", "4", "2", "1", "12", "2", "900", "1,1", "3", "50"])",
         Row(5, 150, 1, 4, 2, 1, 12, 2, 900, 1.1f, 3, 50)},
        {"a boss row cut short", R"(["5", "150", "1", "4", "2", "1", "12", "2"])",
         Row(5, 150, 1, 4, 2, 1, 12, 2)},
        {"a boss row with eleven cells", R"(["5", "150", "1", "4", "2", "1", "12", "2", "900", "1,1", "3"])",
         Row(5, 150, 1, 4, 2, 1, 12, 2)},
        {"any boss: its boss cells are not read",
         R"(["10", "200", "1", "4", "2", "1", "12", "-1", "900", "1", "3", "50"])",
         Row(10, 200, 1, 4, 2, 1, 12, -1)},
        {"no boss: boss cells are not read, not even bad ones",
         R"(["11", "200", "1", "4", "2", "1", "12", "0", "lots", "?", "", "x"])",
         Row(11, 200, 1, 4, 2, 1, 12, 0)},
        {"a full stop in a decimal is a thousands separator",
         R"(["2", "100", "1.25", "1", "1", "1", "5", "0"])", Row(2, 100, 125, 1, 1, 1, 5, 0)},
        {"thousands and a decimal comma", R"(["3", "100", "1.250,5", "1", "1", "0,05", "5", "0"])",
         Row(3, 100, 1250.5f, 1, 1, 0.05f, 5, 0)},
        {"signs on whole and decimal numbers", R"(["+4", "-100", "-1,5", "+0", "1", "+2,5", "5", "0"])",
         Row(4, -100, -1.5f, 0, 1, 2.5f, 5, 0)},
        {"a comma with nothing after it, or nothing before",
         R"(["6", "100", "2,", "1", "1", ",5", "5", "0"])", Row(6, 100, 2, 1, 1, 0.5f, 5, 0)},
        {"JSON numbers are read as the text they were written with",
         R"([7, 100, 1.5, 2, 1, 1.05, 5, 3, 900, 2, 3, 50])",
         Row(7, 100, 15, 2, 1, 105, 5, 3, 900, 2, 3, 50)},
        {"spaces and tabs around numbers",
         R"([" 12", "100 ", " 1,5 ", "3 ", "\t2\t", " \t0,5", "10\t ", "0"])",
         Row(12, 100, 1.5f, 3, 2, 0.5f, 10, 0)},
        {"more than twelve cells: the rest are ignored",
         R"(["8", "1", "1", "1", "1", "1", "1", "1", "2", "1", "1", "2", "whatever"])",
         Row(8, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelsGenerateTableDatas table;
        std::string error;
        // Stops the test on failure, since the checks below index the first row.
        ASSERT_TRUE(table.ParseJsonTableDatasToLevelsGenerateTableDatas(Table({c.row}), error)) << error;
        EXPECT_EQ(table.Version(), 3);
        ASSERT_EQ(table.LevelsGenerateDatas().size(), 1u);
        ExpectRow(table.LevelsGenerateDatas()[0], c.expected);
    }
}

TEST(TableParserTest, EmptyRowsAreSkippedAndTheRestKeepFileOrderWithDuplicates) {
    // The rows sit under "VALUES", so the member name is matched without regard to case here. The
    // version may be a bare number, and a further header cell is ignored.
    const std::string text = R"({"range": "Levels!A1:L9", "majorDimension": "ROWS", "VALUES": [
        ["version", 12, "ignored"],
        ["3", "1", "1", "1", "1", "1", "1", "0"],
        [],
        ["1", "2", "1", "1", "1", "1", "1", "0"],
        ["3", "3", "1", "1", "1", "1", "1", "0"]]})";
    LevelsGenerateTableDatas table;
    std::string error;
    ASSERT_TRUE(table.ParseJsonTableDatasToLevelsGenerateTableDatas(text, error)) << error;
    EXPECT_EQ(table.Version(), 12);
    std::vector<std::string> order;
    // The health differs in every row, so it tells the two Level 3 rows apart and shows that rows
    // are neither sorted nor merged by key.
    for (const LevelGenerateData& row : table.LevelsGenerateDatas())
        order.push_back(row.Key + " health " + std::to_string(row.EnemyHealth));
    EXPECT_EQ(order, (std::vector<std::string>{"Level 3 health 1", "Level 1 health 2", "Level 3 health 3"}));
}

TEST(TableParserTest, OnlyTheValuesMemberOfTheObjectIsReadWhateverTheOtherMembersHold) {
    using Rows = std::vector<std::vector<std::string>>;
    struct Case {
        const char* text;
        // nullopt stands for a member that is null, which is not the same as a list with no rows.
        std::optional<Rows> values;
    };
    // The exact spelling "values" wins over other cases even when it comes later; without it, the
    // first member matching in any case is taken. If the exact name is repeated the last one
    // counts, even when it is null. Number cells keep their written form, so 2.50 stays "2.50".
    const Case cases[] = {
        {R"({"meta": {"values": 5, "deep": [[[[1e3]]]], "n": -0.5}, "values": [["v", "1"], ["a", 2.50, -7]]})",
         Rows{{"v", "1"}, {"a", "2.50", "-7"}}},
        {R"({"Values": [["other case"]], "values": [["exact"]]})", Rows{{"exact"}}},
        {R"({"VALUES": [["first by name"]], "Values": [["second"]]})", Rows{{"first by name"}}},
        {R"({"values": [["replaced"]], "values": [["repeated"]]})", Rows{{"repeated"}}},
        {R"({"values": [["replaced"]], "values": null})", std::nullopt},
        {R"({"values": [[], ["", "x"], []]})", Rows{{}, {"", "x"}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Tests the layer below the table: the envelope only turns cells into text and keeps empty
        // rows, which the table later skips.
        Network::API::Requests::JsonResponseLevelsGenerateData envelope;
        std::string error;
        ASSERT_TRUE(envelope.FromJsonText(c.text, error)) << error;
        EXPECT_EQ(envelope.Values, c.values);
    }
}

TEST(TableParserTest, ATableWithoutRowsParsesEmptyAndKeepsItsVersion) {
    // An error reply in JSON has no "values" member, so it counts as a table without rows and not
    // as a failure.
    const char* const texts[] = {"null", "{}", R"({"values": null})", R"({"values": []})",
                                 R"({"error": {"code": 403, "message": "denied"}})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        LevelsGenerateTableDatas table;
        std::string error;
        // Loads one row and version 3 first, so that the second parse can be seen to clear the
        // rows while leaving the version alone.
        ASSERT_TRUE(table.ParseJsonTableDatasToLevelsGenerateTableDatas(
            Table({R"(["1","1","1","1","1","1","1","0"])"}), error));
        ASSERT_TRUE(table.ParseJsonTableDatasToLevelsGenerateTableDatas(text, error)) << error;
        EXPECT_TRUE(table.LevelsGenerateDatas().empty());
        EXPECT_EQ(table.Version(), 3);
    }
    LevelsGenerateTableDatas table;
    std::string error;
    // A null text succeeds as well. The table is new, so its version is still the initial 0.
    EXPECT_TRUE(table.ParseJsonTableDatasToLevelsGenerateTableDatas(nullptr, error));
    EXPECT_TRUE(table.LevelsGenerateDatas().empty());
    EXPECT_EQ(table.Version(), 0);
}

TEST(TableParserTest, AMalformedTableFailsAsAWholeNamingTheRowAndCellAndLeavesTheTableAsItWas) {
    struct Case {
        const char* what;
        // A std::string and not a C string, because one case has a NUL byte inside its text and a
        // C string would end there.
        std::string text;
        // Only a part of the message is compared. Rows and cells are both counted from 0, with the
        // header as row 0, so "row 1, cell 2" is the speed of the first level.
        std::string named;  // what the message must say
    };
    // Placed ahead of a bad row in some cases, so the parser has already accepted a row when it
    // meets the fault, and the fault is reported in row 2.
    const std::string good = R"(["1", "100", "1", "1", "1", "1", "5", "0"])";
    const Case cases[] = {
        {"seven cells", Table({good, R"(["2", "100", "1", "1", "1", "1", "5"])"}), "row 2 has 7 cells"},
        {"a decimal in a whole-number cell", Table({R"(["1", "100,5", "1", "1", "1", "1", "5", "0"])"}),
         "row 1, cell 1"},
        {"a word in a decimal cell", Table({R"(["1", "100", "fast", "1", "1", "1", "5", "0"])"}),
         "row 1, cell 2"},
        {"two decimal commas", Table({R"(["1", "100", "1,2,3", "1", "1", "1", "5", "0"])"}), "row 1, cell 2"},
        {"a full stop after the comma", Table({R"(["1", "100", "1,2.3", "1", "1", "1", "5", "0"])"}),
         "row 1, cell 2"},
        {"an exponent", Table({R"(["1", "100", "1", "1", "1", "1e3", "5", "0"])"}), "row 1, cell 5"},
        {"an empty cell", Table({R"(["1", "100", "1", "", "1", "1", "5", "0"])"}), "row 1, cell 3"},
        {"a sign alone", Table({R"(["1", "100", "-", "1", "1", "1", "5", "0"])"}), "row 1, cell 2"},
        {"a space inside a decimal", Table({R"(["1", "100", "1, 5", "1", "1", "1", "5", "0"])"}),
         "row 1, cell 2 (EnemySpeedMultipline): \"1, 5\""},
        {"a space inside a whole number", Table({R"(["1", "100", "1", "1", "1 0", "1", "5", "0"])"}),
         "row 1, cell 4"},
        {"a cell of blanks only", Table({R"(["1", "100", "1", " \t ", "1", "1", "5", "0"])"}),
         "row 1, cell 3"},
        {"a whole number too big for int", Table({R"(["1", "100", "1", "1", "1", "1", "99999999999", "0"])"}),
         "row 1, cell 6"},
        {"a bad boss cell of a named boss",
         Table({good, R"(["5", "100", "1", "1", "1", "1", "5", "2", "much", "1", "1", "1"])"}),
         "row 2, cell 8"},
        {"a bad boss speed", Table({R"(["5", "100", "1", "1", "1", "1", "5", "2", "900", "x", "1", "1"])"}),
         "row 1, cell 9"},
        {"a boolean cell", Table({R"(["1", "100", "1", "1", true, "1", "5", "0"])"}), "row 1, cell 4"},
        {"a null cell", Table({R"(["1", "100", "1", "1", "1", null, "5", "0"])"}), "row 1, cell 5"},
        {"a row that is not an array", Table({good, R"({"1": "100"})"}), "row 2"},
        {"a header without a version",
         R"({"values": [["version"], ["1", "1", "1", "1", "1", "1", "1", "0"]]})", "row 0"},
        {"a header with a decimal version", R"({"values": [["version", "1,5"]]})", "row 0, cell 1"},
        {"values that are not rows", R"({"values": "1;100;1"})", "\"values\""},
        {"not an object", R"([["version", "1"]])", "object"},
        {"not JSON", R"({"values": [["version", "1"],)", "not JSON"},
        // The reader itself: what it found, and where.
        {"a number beyond a double in a cell",
         Table({good, R"(["2", "100", 1e99999, "1", "1", "1", "5", "0"])"}),
         "row 2, cell 2: the number 1e99999 is too large to read"},
        {"a negative number beyond a double in a header", R"({"values": [["version", -1e400]]})",
         "row 0, cell 1: the number -1e400"},
        {"a NUL byte after the table", Table({good}) + std::string(1, '\0') + "garbage",
         "a NUL byte at offset"},
        {"a number where a row belongs", Table({good, "5"}),
         "row 2 must be an array of cells, found the number 5"},
        {"a number as the rows", R"({"values": 2.5})",
         "\"values\" must be an array of rows, found the number 2.5"},
        {"a number as the table", "17", "expected a JSON object with \"values\", found the number 17"},
        {"a string as the table", R"("values")", "found a string"},
        {"an object where a cell belongs", Table({R"(["1", "100", "1", {"n": 1}, "1", "1", "5", "0"])"}),
         "row 1, cell 3 must be text or a number, found an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelsGenerateTableDatas table;
        std::string error;
        // Fills the table with values that no bad case contains, version 7 and level 9 with health
        // 42, so anything taken from a refused text would show. It has to succeed, or the
        // comparison below would prove nothing.
        ASSERT_TRUE(table.ParseJsonTableDatasToLevelsGenerateTableDatas(
            R"({"values": [["version", "7"], ["9", "42", "1", "1", "1", "1", "5", "0"]]})", error));
        // Taken after the good parse and compared after the bad one, so rows read before the fault
        // must not have reached the table.
        const std::string before = table.ToJson().dump();

        EXPECT_FALSE(table.ParseJsonTableDatasToLevelsGenerateTableDatas(c.text, error));
        // The whole message is printed on failure, as the position alone seldom tells what the
        // parser objected to.
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_EQ(table.ToJson().dump(), before);
    }
}

TEST(TableParserTest, BlanksAroundANumberAreReadPastButABlankInsideOrAloneIsNoNumber) {
    struct Case {
        const char* text;
        // Kept apart from `decimal` because the two forms accept different texts: " 1.000 " is the
        // decimal 1000 but no whole number, as full stops are allowed only in decimals.
        bool whole;      // read as a whole number
        bool decimal;    // read as a decimal
        float expected;  // the value of either form that reads it
    };
    // Blanks are dropped only at the two ends. One after a sign, or on either side of the comma,
    // makes the text invalid, and a comma or sign needs at least one digit with it.
    const Case cases[] = {
        {" 1,5 ", false, true, 1.5f},   {"3 ", true, true, 3},
        {"\t2\t", true, true, 2},       {" \t-0,25\t ", false, true, -0.25f},
        {"  +4", true, true, 4},        {"  1.250,5", false, true, 1250.5f},
        {" 1.000 ", false, true, 1000}, {"1, 5", false, false, 0},
        {"1 ,5", false, false, 0},      {"1 0", false, false, 0},
        {"- 1", false, false, 0},       {"", false, false, 0},
        {" ", false, false, 0},         {"\t\t", false, false, 0},
        {" , ", false, false, 0},       {" - ", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // No case gives -7, so finding it afterwards shows that a refused text left the output
        // untouched.
        int whole = -7;
        EXPECT_EQ(TableNumberParser::ParseWholeNumber(c.text, whole), c.whole);
        // The cast is exact, since each case accepted as a whole number has a whole `expected`.
        EXPECT_EQ(whole, c.whole ? static_cast<int>(c.expected) : -7);
        float decimal = -7;
        EXPECT_EQ(TableNumberParser::ParseDecimalNumber(c.text, decimal), c.decimal);
        EXPECT_FLOAT_EQ(decimal, c.decimal ? c.expected : -7.0f);
    }
    // The header's version is a whole-number cell like any other.
    LevelsGenerateTableDatas table;
    std::string error;
    // Blanks around the version are dropped too, so " 4 " is read as 4.
    ASSERT_TRUE(
        table.ParseJsonTableDatasToLevelsGenerateTableDatas(R"({"values": [["version", " 4 "]]})", error))
        << error;
    EXPECT_EQ(table.Version(), 4);
}

TEST(TableParserTest, NumberCellsKeepToIntAndARefusedCellChangesNothing) {
    // The parser keeps no state between cells: a bad cell never colours the next good one.
    float decimal = -7;
    EXPECT_FALSE(TableNumberParser::ParseDecimalNumber("1,2,3", decimal));
    EXPECT_EQ(decimal, -7) << "a refused cell leaves the value untouched";
    // Every full stop is dropped, not just the first: "1.000.000,25" becomes 1000000.25, which a
    // float holds exactly.
    EXPECT_TRUE(TableNumberParser::ParseDecimalNumber("1.000.000,25", decimal));
    EXPECT_FLOAT_EQ(decimal, 1000000.25f);
    int whole = -7;
    // Thousands separators belong to decimal cells only, so the same notation is refused in a
    // whole-number cell.
    EXPECT_FALSE(TableNumberParser::ParseWholeNumber("1.000", whole));
    EXPECT_EQ(whole, -7);
    // The lowest value an int holds must be accepted. Its digits without the sign are one more
    // than the largest int, so the sign has to count in the range check.
    EXPECT_TRUE(TableNumberParser::ParseWholeNumber("-2147483648", whole));
    // The literal 2147483648 does not fit an int, so it takes a wider type before the minus
    // applies, and the comparison is made in that type.
    EXPECT_EQ(whole, -2147483648);
    // One above the largest int, 2147483647, so it is refused and does not wrap round to a
    // negative number.
    EXPECT_FALSE(TableNumberParser::ParseWholeNumber("2147483648", whole));
}

}  // namespace
