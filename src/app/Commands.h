#pragma once
// Each subcommand of `gunarena` registers itself on the CLI11 app and runs when chosen.
// `CommonOptions` holds what every subcommand shares; it is filled before any command runs.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/services/DeploymentSettings.h"

namespace App {

struct CommonOptions {
    std::string savePath;                     ///< empty: the default save store path
    std::string contentPath;                  ///< --content DIR; empty: looked for (ContentFolder)
    std::string configPath;                   ///< deployment settings file; empty: none (nothing is built in)
    Platform::DeploymentSettings deployment;  ///< read from `configPath` before any command runs
    std::uint64_t seed = 1;
    std::string logLevel = "info";
    std::string adsMode = "fill";  ///< how the stand-in ad network answers (--ads, play and sim)
    std::string analyticsLogPath;  ///< --analytics-log; empty: analytics.jsonl beside the save file
    std::string tracePath;         ///< --trace (play, sim); empty: no trace
};

/// A registered command sets `run` to the work it does; main() calls it after parsing.
using CommandRun = std::function<int()>;

void AddSimCommand(CLI::App& app, CommonOptions& common, CommandRun& run);
void AddSaveCommand(CLI::App& app, CommonOptions& common, CommandRun& run);
void AddPlayCommand(CLI::App& app, CommonOptions& common, CommandRun& run);
void AddBenchCommand(CLI::App& app, CommonOptions& common, CommandRun& run);
void AddTableCommand(CLI::App& app, CommonOptions& common, CommandRun& run);
void AddBalanceCommand(CLI::App& app, CommonOptions& common, CommandRun& run);
/// --ads, --analytics-log and --trace, on the commands that run the game (play, sim).
void AddServiceOptions(CLI::App& command, CommonOptions& common);
/// `table serve`, under the `table` command.
void AddTableServeCommand(CLI::App& table, CommandRun& run);

}  // namespace App
