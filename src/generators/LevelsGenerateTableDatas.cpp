/*
 * Turns the text cells of a level table into typed rows and writes the table out as JSON. The text
 * overload reads an envelope and hands it to the envelope overload, which checks the header row,
 * sends each row with cells through ReadRow and stores version and rows together at the end.
 * ReadRow gets its cells through a RowReader, which words the error for a bad cell. A failure at
 * any step returns false before the members are touched.
 */
#include "generators/LevelsGenerateTableDatas.h"

#include <fmt/format.h>

#include <algorithm>

#include "generators/JsonResponseLevelsGenerateData.h"
#include "generators/TableNumberParser.h"
#include "platform/json/Json.h"

namespace Generators {

namespace {

// Cells 0 to 7 are required; cells 8 to 11 hold the boss values and count only when all four are
// there, so a row of 10 cells is read like one of 8.
constexpr std::size_t kLeastCells = 8;
constexpr std::size_t kBossCells = 12;

// Indexed by cell position for the error texts, so the order must follow the cell numbers ReadRow
// passes.
const char* const kCellNames[kBossCells] = {"Index",           "EnemyHealth",     "EnemySpeedMultipline",
                                            "CountMeleeEnemy", "CountRangeEnemy", "FireRate",
                                            "CountDropCoins",  "BossIndex",       "BossHealth",
                                            "BossSpeed",       "BossSkillReload", "BossCountDropCoins"};

// Reads the cells of one data row, naming the first bad one.
class RowReader {
public:
    RowReader(const std::vector<std::string>& cells, std::size_t row, std::string& error)
        : cells(cells), row(row), error(error) {}

    // Indexes `cells` unchecked; ReadRow compares the row's size with the limits above before it
    // asks for a cell.
    bool Whole(std::size_t cell, int& out) {
        if (TableNumberParser::ParseWholeNumber(cells[cell], out))
            return true;
        return Fail(cell, "a whole number such as 12 or -1");
    }
    bool Decimal(std::size_t cell, float& out) {
        if (TableNumberParser::ParseDecimalNumber(cells[cell], out))
            return true;
        return Fail(cell, "a decimal number with a comma, such as 1,5");
    }

private:
    bool Fail(std::size_t cell, std::string_view expected) {
        error = fmt::format("row {}, cell {} ({}): \"{}\" is not {}", row, cell, kCellNames[cell],
                            cells[cell], expected);
        return false;
    }

    const std::vector<std::string>& cells;
    std::size_t row;
    std::string& error;
};

bool ReadRow(const std::vector<std::string>& cells, std::size_t row, LevelGenerateData& data,
             std::string& error) {
    if (cells.size() < kLeastCells) {
        error = fmt::format("row {} has {} cells; a level row needs at least {} (Index to BossIndex)", row,
                            cells.size(), kLeastCells);
        return false;
    }
    RowReader read(cells, row, error);
    // The || chain stops at the first failure, so `error` keeps the leftmost bad cell and no later
    // read overwrites it.
    if (!read.Whole(0, data.Index) || !read.Whole(1, data.EnemyHealth) ||
        !read.Decimal(2, data.EnemySpeedMultipline) || !read.Whole(3, data.CountMeleeEnemy) ||
        !read.Whole(4, data.CountRangeEnemy) || !read.Decimal(5, data.FireRate) ||
        !read.Whole(6, data.CountDropCoins) || !read.Whole(7, data.BossIndex))
        return false;
    data.Key = "Level " + std::to_string(data.Index);
    // Only a named boss carries its own values; a row that asks for any boss borrows another row's.
    if (data.BossIndex > 0 && cells.size() >= kBossCells) {
        // With a boss index of 0 or below these cells are not even parsed, so text left in them
        // cannot fail the row.
        if (!read.Whole(8, data.BossHealth) || !read.Decimal(9, data.BossSpeed) ||
            !read.Decimal(10, data.BossSkillReload) || !read.Whole(11, data.BossCountDropCoins))
            return false;
    }
    return true;
}

}  // namespace

void LevelsGenerateTableDatas::Describe(Platform::TypeBuilder<LevelsGenerateTableDatas>& t) {
    t.Field("Version", &LevelsGenerateTableDatas::version);
    t.Field("LevelsGenerateDatas", &LevelsGenerateTableDatas::levelsGenerateDatas);
}

bool LevelsGenerateTableDatas::ParseJsonTableDatasToLevelsGenerateTableDatas(std::string_view json,
                                                                             std::string& error) {
    Network::API::Requests::JsonResponseLevelsGenerateData envelope;
    if (!envelope.FromJsonText(json, error))
        return false;
    return ParseJsonTableDatasToLevelsGenerateTableDatas(&envelope, error);
}

bool LevelsGenerateTableDatas::ParseJsonTableDatasToLevelsGenerateTableDatas(
    const Network::API::Requests::JsonResponseLevelsGenerateData* jsonResponseLevelsGenerateData,
    std::string& error) {
    // An absent envelope, a missing "values" and an empty array all end here: a table at version 3
    // with 40 rows becomes version 3 with none, and `error` is not written.
    if (jsonResponseLevelsGenerateData == nullptr || !jsonResponseLevelsGenerateData->Values ||
        jsonResponseLevelsGenerateData->Values->empty()) {
        levelsGenerateDatas.clear();
        return true;
    }
    const auto& values = *jsonResponseLevelsGenerateData->Values;

    // Everything is read aside first, so a table that fails half way leaves this one untouched.
    const std::vector<std::string>& header = values[0];
    if (header.size() < 2) {
        error = "row 0 (the header) has no cell 1 with the table version";
        return false;
    }
    int parsedVersion = 0;
    if (!TableNumberParser::ParseWholeNumber(header[1], parsedVersion)) {
        error = fmt::format("row 0, cell 1 (the version): \"{}\" is not a whole number", header[1]);
        return false;
    }
    // Room for the rows with cells only: a table of empty rows must not reserve a level for each.
    std::vector<LevelGenerateData> rows;
    rows.reserve(static_cast<std::size_t>(
        std::count_if(values.begin() + 1, values.end(), [](const auto& cells) { return !cells.empty(); })));
    // `r` counts the header and the empty rows too, so an error names the row's position in
    // "values": after an empty row 1, the next row is reported as row 2.
    for (std::size_t r = 1; r < values.size(); ++r) {
        if (values[r].empty())
            continue;
        LevelGenerateData data;
        if (!ReadRow(values[r], r, data, error))
            return false;
        rows.push_back(std::move(data));
    }
    // Past this point nothing returns false, so the new version and its rows arrive together.
    version = static_cast<float>(parsedVersion);
    levelsGenerateDatas = std::move(rows);
    return true;
}

// Writes named members, not the "values" rows the parser reads, so the output is not input for the
// parse methods.
nlohmann::ordered_json LevelsGenerateTableDatas::ToJson() const {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const LevelGenerateData& data : levelsGenerateDatas)
        rows.push_back(data.ToJson());
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["Version"] = Platform::Json::FromFloat(version);
    json["LevelsGenerateDatas"] = std::move(rows);
    return json;
}

}  // namespace Generators
