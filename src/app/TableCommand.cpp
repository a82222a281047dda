// `gunarena table check FILE [--json]`: reads a level table with the game's own parser and reports
// what the levels generator would make of it. A malformed table exits 1 naming the row and cell;
// warnings (rows that can never be used, levels without a row, boss levels without a boss) do not
// change the exit code.
#include "app/Arguments.h"
#include "app/Commands.h"
#include "app/Output.h"
#include "generators/LevelsGenerateTableDatas.h"
#include "platform/content/ContentFolder.h"
#include "platform/json/Json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace App {
namespace {

using Generators::LevelGenerateData;
using Generators::LevelsGenerateTableDatas;

// How many of the last rows a level past the end of the table may replay (as the generator does).
constexpr std::size_t kReplayedRows = 10;
// Used when the shipped scene cannot be read or gives no positive period. It must stay above 0,
// because Warnings advances a loop by it.
constexpr int kFallbackBossesSchedule = 5;

// bossesSchedule can use 0 for "not given" because the option itself accepts positive numbers
// only.
struct TableArguments {
    std::string file;
    bool json = false;
    int bossesSchedule = 0;  // 0: the session controller's value in the shipped content
};

// An unreadable file gives nullopt and an empty one an empty string, so Check reports the first as
// unreadable and leaves the second to the parser.
std::optional<std::string> ReadFile(const std::string& path) {
    // Binary mode hands the parser the bytes as they are in the file, without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

// The boss period the session controller is given in the shipped first scene.
int ContentBossesSchedule() {
    const auto text =
        Platform::ContentFolder::ReadFile(Platform::ContentFolder::Current(), "scenes/Init.json");
    const auto scene = text ? Platform::Json::Parse(*text) : std::nullopt;
    const nlohmann::json* objects = scene ? Platform::Json::FindMember(*scene, "objects") : nullptr;
    if (objects == nullptr || !objects->is_array())
        return kFallbackBossesSchedule;
    for (const auto& object : *objects) {
        const nlohmann::json* components = Platform::Json::FindMember(object, "components");
        if (components == nullptr || !components->is_array())
            continue;
        for (const auto& component : *components) {
            std::string type;
            int schedule = 0;
            const nlohmann::json* fields = Platform::Json::FindMember(component, "fields");
            if (Platform::Json::Read(component, "type", type) && type == "GamePlayManager" &&
                fields != nullptr && Platform::Json::Read(*fields, "bossesScheduleIndex", schedule) &&
                schedule > 0)
                return schedule;
        }
    }
    return kFallbackBossesSchedule;
}

// "1-7, 10, 12-60" for a list of levels (any order, repeats shown once).
std::string Ranges(std::vector<int> levels) {
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    std::string out;
    for (std::size_t i = 0; i < levels.size();) {
        std::size_t j = i;
        // In 64 bits: the table may hold levels at both ends of int.
        while (j + 1 < levels.size() && static_cast<long long>(levels[j + 1]) - levels[j] == 1)
            ++j;
        if (!out.empty())
            out += ", ";
        out += j == i ? std::to_string(levels[i]) : fmt::format("{}-{}", levels[i], levels[j]);
        i = j + 1;
    }
    return out.empty() ? "none" : out;
}

std::vector<std::string> Warnings(const std::vector<LevelGenerateData>& rows, int bossesSchedule) {
    std::vector<std::string> warnings;
    std::map<int, const LevelGenerateData*> firstRow;
    std::map<int, int> rowCount;
    bool anyNamedBoss = false;
    for (const LevelGenerateData& row : rows) {
        firstRow.emplace(row.Index, &row);
        ++rowCount[row.Index];
        anyNamedBoss = anyNamedBoss || row.BossIndex > 0;
    }
    for (const auto& [level, count] : rowCount) {
        if (level < 1)
            warnings.push_back(
                fmt::format("a row is for level {}; levels start at 1, so it is never used", level));
        if (count > 1)
            warnings.push_back(fmt::format("level {} has {} rows; only the first is used", level, count));
    }
    const int lastLevel = rowCount.empty() ? 0 : rowCount.rbegin()->first;
    // The gaps between the levels present, never level by level: a single row for level 2147483647
    // leaves two thousand million levels without a row.
    std::string missing;
    long long nextLevel = 1;
    for (const auto& [level, count] : rowCount) {
        if (level > nextLevel) {
            if (!missing.empty())
                missing += ", ";
            missing += level - 1 == nextLevel ? std::to_string(nextLevel)
                                              : fmt::format("{}-{}", nextLevel, level - 1);
        }
        nextLevel = std::max(nextLevel, static_cast<long long>(level) + 1);
    }
    if (!missing.empty())
        warnings.push_back(
            fmt::format("no row for levels {}; they replay one of the last {} rows", missing, kReplayedRows));
    for (const LevelGenerateData& row : rows) {
        if (row.BossIndex > 0 && row.BossHealth <= 0)
            warnings.push_back(
                fmt::format("{} names boss {} but its boss health is {} (are cells 8-11 missing?)", row.Key,
                            row.BossIndex, row.BossHealth));
        if (row.BossIndex < 0 && !anyNamedBoss)
            warnings.push_back(
                fmt::format("{} asks for another row's boss, but no row has a boss index above 0", row.Key));
    }
    // Over the rows, not the boss levels: stepping by the schedule would run past the top of int.
    for (const auto& [level, row] : firstRow) {
        if (level > 0 && level % bossesSchedule == 0 && row->BossIndex == 0)
            warnings.push_back(fmt::format(
                "boss level {} (a multiple of {}) has boss index 0, so its boss has no health or coins",
                level, bossesSchedule));
    }
    std::vector<int> replayedWithoutBoss;
    const std::size_t firstReplayed = rows.size() > kReplayedRows ? rows.size() - kReplayedRows : 0;
    for (std::size_t i = firstReplayed; i < rows.size(); ++i) {
        if (rows[i].BossIndex == 0)
            replayedWithoutBoss.push_back(rows[i].Index);
    }
    if (!replayedWithoutBoss.empty() && replayedWithoutBoss.size() < rows.size() - firstReplayed) {
        // Mixed: a boss level past the end may draw a row without a boss. All-ordinary tails are the
        // designer's choice and are reported by the boss-level warning above when they matter.
        std::sort(replayedWithoutBoss.begin(), replayedWithoutBoss.end());
        replayedWithoutBoss.erase(std::unique(replayedWithoutBoss.begin(), replayedWithoutBoss.end()),
                                  replayedWithoutBoss.end());
        warnings.push_back(fmt::format(
            "levels past {} replay the last {} rows, and those of levels {} have boss index 0: a boss level "
            "there may get a boss without health",
            lastLevel, rows.size() - firstReplayed, Ranges(replayedWithoutBoss)));
    }
    return warnings;
}

int Check(const TableArguments& args) {
    // A directory opens like a file here and reads as nothing, which would pass for a cut-off table.
    std::error_code directoryError;
    if (std::filesystem::is_directory(args.file, directoryError)) {
        Output::Error("gunarena table check: cannot read {} (a directory)\n", args.file);
        return 1;
    }
    const auto text = ReadFile(args.file);
    if (!text) {
        Output::Error("gunarena table check: cannot read {}\n", args.file);
        return 1;
    }
    LevelsGenerateTableDatas table;
    std::string error;
    if (!table.ParseJsonTableDatasToLevelsGenerateTableDatas(*text, error)) {
        Output::Error("gunarena table check: {} is malformed: {}\n", args.file, error);
        return 1;
    }
    const std::vector<LevelGenerateData>& rows = table.LevelsGenerateDatas();
    const int bossesSchedule = args.bossesSchedule > 0 ? args.bossesSchedule : ContentBossesSchedule();
    const std::vector<std::string> warnings = Warnings(rows, bossesSchedule);

    if (args.json) {
        // The same text as table.ToJson(), written a row at a time: a tree of a whole 1 MiB table
        // takes over 100 MB.
        Output::Print(
            "{{\"Version\":{},\"LevelsGenerateDatas\":[",
            Platform::Json::Write(nlohmann::ordered_json(Platform::Json::FromFloat(table.Version()))));
        for (std::size_t i = 0; i < rows.size(); ++i)
            Output::Print("{}{}", i == 0 ? "" : ",", Platform::Json::Write(rows[i].ToJson()));
        Output::Print("]}}\n");
        for (const std::string& warning : warnings)
            Output::Error("warning: {}\n", warning);
        return 0;
    }
    std::vector<int> levels;
    std::vector<int> bossLevels;
    std::vector<int> anyBossLevels;
    for (const LevelGenerateData& row : rows) {
        levels.push_back(row.Index);
        if (row.BossIndex > 0)
            bossLevels.push_back(row.Index);
        else if (row.BossIndex < 0)
            anyBossLevels.push_back(row.Index);
    }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    std::sort(bossLevels.begin(), bossLevels.end());
    Output::Print("version: {}\n", table.Version());
    Output::Print("rows: {}\n", rows.size());
    Output::Print("levels: {}\n", Ranges(levels));
    Output::Print("boss rows: {} (levels {})\n", bossLevels.size(), Ranges(bossLevels));
    if (!anyBossLevels.empty()) {
        std::sort(anyBossLevels.begin(), anyBossLevels.end());
        Output::Print("rows taking another row's boss: {} (levels {})\n", anyBossLevels.size(),
                      Ranges(anyBossLevels));
    }
    if (rows.empty())
        Output::Print("note: a table without rows never replaces the table in use\n");
    for (const std::string& warning : warnings)
        Output::Print("warning: {}\n", warning);
    Output::Print("warnings: {}\n", warnings.size());
    return 0;
}

}  // namespace

void AddTableCommand(CLI::App& app, CommonOptions& /*common*/, CommandRun& run) {
    // The option values must outlive this call; the callbacks CLI11 keeps hold them.
    auto args = std::make_shared<TableArguments>();

    CLI::App* table = app.add_subcommand("table", "Level tables: check one before it ships or is served");
    table->require_subcommand(1);

    CLI::App* check = table->add_subcommand(
        "check",
        "Parse a level table as the game does; print version, rows, levels and warnings (exit 1 when "
        "it is malformed)");
    check->fallthrough();
    check->add_option("FILE", args->file, "Level table: {\"values\": [[\"version\", \"1\"], [\"1\", …], …]}")
        ->required();
    check->add_flag("--json", args->json,
                    "Print the parsed table as {\"Version\":…,\"LevelsGenerateDatas\":[{\"Key\":…,…}]}");
    check
        ->add_option("--bosses-schedule", args->bossesSchedule,
                     "Every level that is a multiple of this is a boss level (default: the session "
                     "controller's value in the shipped content)")
        ->check(Arguments::WholeNumberFrom(1, "POSITIVE"));
    check->callback([&run, args] { run = [args] { return Check(*args); }; });
    AddTableServeCommand(*table, run);
}

}  // namespace App
