// `gunarena balance`: how hard the level table is for the bot at every skill, across many seeds.
//
//   balance [--table FILE|URL] [--levels A-B] [--skills weak,good,best] [--seeds N] [--jobs J]
//           [--max-seconds T] [--out DIR] [--shard I/N]
//       plays every (skill, seed) campaign of the grid (or of shard I of N, I counted from 0) as a
//       `gunarena sim --levels B` process from a fresh save, J at a time, and writes DIR/attempts.jsonl,
//       DIR/campaigns.jsonl, DIR/summary.json and DIR/report.html (docs/balance.md). A FILE table is
//       served to the children from this process on 127.0.0.1 for the run; a URL is handed to them in a
//       settings file. Ctrl-C stops the children and keeps what they had played (exit 130).
//   balance report DIR... --out DIR
//       merges the folders of shards into one summary and report, as one run of the grid would write.
//   balance compare A B
//       what changed per level and skill from summary A to summary B (a summary.json or its folder).
#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/Output.h"
#include "app/balance/Balance.h"
#include "app/balance/Runner.h"
#include "generators/LevelsGenerateTableDatas.h"
#include "platform/content/ContentFolder.h"
#include "platform/log/Log.h"
#include "platform/net/HttpServer.h"

namespace App {

namespace {

namespace fs = std::filesystem;

// 128 plus 2, the number of SIGINT: the shell's convention for a program ended by Ctrl-C. A run
// stopped by SIGTERM returns it too, because both signals share one handler. The other codes here
// are 2 for input that is refused, 1 for a folder, table or output that fails, and 0 for success.
constexpr int kInterruptedExit = 130;

// One set of values for all three forms of the command; each form reads only its own fields. An
// empty `table` means the children get no settings file, an empty `shard` means the whole grid
// (shard 0 of 1), and a `maxSeconds` of 0 means no --max-seconds is passed on.
struct BalanceArguments {
    std::string table;
    std::string levels = "1-30";
    std::string skills = "weak,good,best";
    int seeds = 16;
    int jobs = 0;  // 0: the machine's cores
    double maxSeconds = 0;
    std::string out = "balance";
    std::string shard;
    std::vector<std::string> reportDirs;
    std::string reportOut;
    std::string compareBefore, compareAfter;
};

// Set by the signal handler and handed to the runner by address. It is never set back to false, so
// a process can make only one balance run after a stop.
std::atomic<bool> gStop{false};

// Runs in signal context, where allocating, locking or printing is not allowed, so it stores a
// flag and leaves the stopping and the messages to normal code.
extern "C" void OnStopSignal(int) {
    gStop.store(true);
}

// UTC time in ISO 8601 form. The text takes 20 characters and a terminator, which fits the 32
// bytes. gmtime_r fills the caller's struct instead of a static one shared between threads.
std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Reads "A-B", or a single "B" that means 1 to B: "5-10" gives 5 and 10, "10" gives 1 and 10.
// `from` and `to` may already be changed when it returns false, so the caller must not use them
// then.
bool ParseLevels(const std::string& text, int& from, int& to) {
    const std::size_t dash = text.find('-');
    try {
        std::size_t used = 0;
        if (dash == std::string::npos) {
            from = 1;
            to = std::stoi(text, &used);
            // stoi stops at the first character that is not a digit and reports no error, so "10x"
            // would pass as 10. Comparing the count of characters used with the length refuses it.
            if (used != text.size())
                return false;
        } else {
            // Only the first dash splits the text. "1-2-3" leaves "2-3" for the second half, where
            // stoi uses one character of three, and the text is refused. "-5" leaves nothing
            // before the dash, and stoi throws.
            const std::string a = text.substr(0, dash), b = text.substr(dash + 1);
            from = std::stoi(a, &used);
            if (used != a.size())
                return false;
            to = std::stoi(b, &used);
            if (used != b.size())
                return false;
        }
    } catch (const std::exception&) {
        // stoi throws both when there is no number and when the number does not fit an int; either
        // way the text is simply not a range.
        return false;
    }
    return from >= 1 && to >= from;
}

// Appends to `skills` and looks for duplicates in that same list, so it must be empty on entry.
// The order given is kept. An empty name, as in "weak,,good", is unknown and refused, while a
// comma at the very end adds no name and passes.
bool ParseSkills(const std::string& text, std::vector<std::string>& skills) {
    static const std::set<std::string> kKnown{"weak", "good", "best"};
    std::istringstream in(text);
    for (std::string skill; std::getline(in, skill, ',');) {
        if (kKnown.count(skill) == 0 || std::find(skills.begin(), skills.end(), skill) != skills.end())
            return false;
        skills.push_back(skill);
    }
    return !skills.empty();
}

bool ParseShard(const std::string& text, int& index, int& count) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return false;
    try {
        std::size_t used = 0;
        const std::string a = text.substr(0, slash), b = text.substr(slash + 1);
        index = std::stoi(a, &used);
        if (used != a.size())
            return false;
        count = std::stoi(b, &used);
        if (used != b.size())
            return false;
    } catch (const std::exception&) {
        return false;
    }
    return count >= 1 && index >= 0 && index < count;
}

// Blank lines are dropped, so each string returned is one record of a JSON-lines file.
std::vector<std::string> FileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(Balance::ReadText(path).value_or(""));
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// attempts.jsonl, campaigns.jsonl, summary.json and report.html of `campaigns` in `dir`.
bool WriteFolder(const std::string& dir, const Balance::Grid& grid,
                 const std::vector<Balance::Campaign>& campaigns, const nlohmann::ordered_json& run,
                 const nlohmann::ordered_json& prices) {
    std::string error;
    const nlohmann::ordered_json summary = Balance::Summarize(grid, campaigns, run, prices);
    // The campaigns are sorted in place, so this works on a copy and leaves the caller's list
    // alone.
    std::vector<Balance::Campaign> sorted = campaigns;
    Balance::SortCampaigns(grid, sorted);
    // The order matters: the report reads attempts.jsonl back from the folder, so that file has to
    // be written first. The chain stops at the first failure, and `error` then holds that
    // failure's message; files written before it stay in the folder.
    if (!Balance::WriteAttempts(dir + "/attempts.jsonl", grid, sorted, error) ||
        !Balance::WriteCampaigns(dir + "/campaigns.jsonl", sorted, error) ||
        !Balance::WriteText(dir + "/summary.json", summary.dump(2) + "\n", error) ||
        !Balance::WriteText(dir + "/report.html",
                            Balance::ReportHtml(summary, FileLines(dir + "/attempts.jsonl")), error)) {
        Output::Error("gunarena balance: {}\n", error);
        return false;
    }
    // `summary` is const, and the JSON library's const operator[] does not check for a missing
    // key. Summarize must therefore supply each count read here.
    const auto& counts = summary["campaigns"];
    Output::Print("{}: {} campaigns finished, {} stuck, {} failed, {} stopped, {} missing; {} flags\n", dir,
                  counts["finished"].get<int>(), counts["stuck"].get<int>(), counts["failed"].get<int>(),
                  counts["interrupted"].get<int>(), counts["missing"].get<int>(), summary["flags"].size());
    return true;
}

// Checks a table file as the game parses it; the reason it cannot be served, or empty.
std::string CheckTable(const std::string& path, std::string& text) {
    const std::optional<std::string> read = Balance::ReadText(path);
    if (!read)
        return "cannot read " + path;
    // `text` receives the file's content before it is parsed, so it is filled even when the table
    // is then refused. RunBalance serves exactly this text, not a second reading of the file.
    text = *read;
    Generators::LevelsGenerateTableDatas parsed;
    std::string error;
    if (!parsed.ParseJsonTableDatasToLevelsGenerateTableDatas(text, error))
        return path + " is malformed: " + error;
    if (parsed.LevelsGenerateDatas().empty())
        return path + " has no rows; a game never takes a table without rows";
    return {};
}

bool IsUrl(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

// Checks the arguments, prepares the folder and the table, clears the campaign folders, runs the
// children, then writes the results. The arguments are checked before anything is created, so a
// refused option leaves the disk untouched.
int RunBalance(const CommonOptions& /*common*/, const BalanceArguments& args) {
    Balance::Grid grid;
    // ParseSkills appends and refuses duplicates, so skills already in a new Grid would otherwise
    // mix with the ones asked for or make them look repeated.
    grid.skills.clear();
    if (!ParseLevels(args.levels, grid.levelFrom, grid.levelTo)) {
        Output::Error("gunarena balance: --levels {}: give A-B (1 <= A <= B) or B\n", args.levels);
        return 2;
    }
    if (!ParseSkills(args.skills, grid.skills)) {
        Output::Error(
            "gunarena balance: --skills {}: a comma-separated list of weak, good, best, each once\n",
            args.skills);
        return 2;
    }
    // The finite test is needed besides the comparison: NaN is not below 0 and would pass, and so
    // would infinity.
    if (!std::isfinite(args.maxSeconds) || args.maxSeconds < 0) {
        Output::Error("gunarena balance: --max-seconds must be a number from 0 (the sim's own budget)\n");
        return 2;
    }
    // Without --shard these values stand: part 0 of 1, which is the whole grid.
    int shardIndex = 0, shardCount = 1;
    if (!args.shard.empty() && !ParseShard(args.shard, shardIndex, shardCount)) {
        Output::Error("gunarena balance: --shard {}: give I/N with 0 <= I < N\n", args.shard);
        return 2;
    }
    grid.seeds = args.seeds;
    grid.maxSeconds = args.maxSeconds;
    grid.table = args.table;
    // hardware_concurrency may return 0 when the number of cores is unknown; the max keeps at
    // least one campaign running.
    const int jobs =
        args.jobs > 0 ? args.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

    std::error_code code;
    fs::create_directories(fs::path(args.out) / "campaigns", code);
    fs::create_directories(fs::path(args.out) / "logs", code);
    if (code) {
        Output::Error("gunarena balance: cannot make {}: {}\n", args.out, code.message());
        return 1;
    }
    // The children receive paths built from this on their command lines, so it is made absolute
    // and does not depend on a working directory. "." and ".." are folded away as text, without
    // looking at the disk.
    const std::string out = fs::absolute(args.out).lexically_normal().string();

    // The table reaches the children as a game server would hand it over.
    std::unique_ptr<Platform::HttpServer> server;
    std::string configPath;
    if (!args.table.empty()) {
        std::string url = args.table;
        if (!IsUrl(args.table)) {
            std::string text;
            if (const std::string problem = CheckTable(args.table, text); !problem.empty()) {
                Output::Error("gunarena balance: --table {}\n", problem);
                return 1;
            }
            server = std::make_unique<Platform::HttpServer>();
            std::string error;
            if (!server->Bind(0, error)) {
                Output::Error("gunarena balance: cannot serve the table: {}\n", error);
                return 1;
            }
            // The file as it was at the start: every campaign of the run plays the same table.
            server->SetHandler(
                [text](const Platform::HttpServerRequest&, Platform::HttpServerResponse& response) {
                    response.contentType = "application/json";
                    response.body = text;
                });
            server->Start();
            // The address can be asked for only after Bind, because the port is not chosen here.
            // For a URL table, `url` keeps the argument as it was given.
            url = server->BaseUrl();
            Platform::Log::Info("balance: serving {} to the campaigns at {}", args.table, url);
        }
        // Written for a file and a URL alike, so the children take the table the same way in both
        // cases. An empty configPath later means that no --config is passed.
        configPath = out + "/table-config.json";
        std::string error;
        if (!Balance::WriteText(configPath, nlohmann::json{{"levelTableUrl", url}}.dump() + "\n", error)) {
            Output::Error("gunarena balance: {}\n", error);
            return 1;
        }
    }

    const std::vector<Balance::CampaignKey> keys = Balance::ShardCampaigns(grid, shardIndex, shardCount);
    // Every campaign starts from a fresh save: what an earlier run left in this folder goes.
    for (const Balance::CampaignKey& key : keys) {
        // This name must match the one in the --save path built by options.command: skill good
        // with seed 3 uses campaigns/good-3 in both. Only the campaigns of this shard are cleared;
        // other folders under campaigns stay.
        const fs::path dir = fs::path(out) / "campaigns" / fmt::format("{}-{}", key.skill, key.seed);
        fs::remove_all(dir, code);
        fs::create_directories(dir, code);
    }
    const std::string program = Platform::ContentFolder::ProgramPath();
    const std::string content = Platform::ContentFolder::Current();
    if (content.empty()) {
        Output::Error(
            "gunarena balance: cannot find the game's content folder; give it with --content DIR\n");
        return 2;
    }
    Balance::RunOptions options;
    options.campaigns = keys;
    options.jobs = jobs;
    options.logDir = out + "/logs";
    options.liveAttemptsPath = out + "/attempts.jsonl";
    // The upper level, not the size of the range: with --levels 5-10 each campaign still plays
    // levels 1 to 10, so this is 10. The lower bound goes into the grid and not to the children.
    options.levelsPerCampaign = grid.levelTo;
    // A progress line makes sense only on a terminal; output sent to a file or a pipe goes without
    // it.
    options.progressLine = isatty(STDOUT_FILENO) != 0;
    options.say = [](const std::string& text) {
        Output::Out(text);
        Output::Flush();
    };
    options.stop = &gStop;
    // Builds the command line of one child. It captures this function's locals by reference, so
    // `options` must not outlive RunBalance.
    options.command = [&](const Balance::CampaignKey& key) {
        // The program's own path makes the children run this same executable; the bare name is the
        // fallback when that path is unknown.
        std::vector<std::string> argv{program.empty() ? std::string("gunarena") : program,
                                      "--save",
                                      fmt::format("{}/campaigns/{}-{}/save.db", out, key.skill, key.seed),
                                      "--seed",
                                      std::to_string(key.seed),
                                      "--log-level",
                                      "warning"};
        if (!content.empty())
            argv.insert(argv.end(), {"--content", content});
        if (!configPath.empty())
            argv.insert(argv.end(), {"--config", configPath});
        argv.insert(argv.end(), {"sim", "--levels", std::to_string(grid.levelTo), "--bot-skill", key.skill});
        // "{}" prints the shortest text that reads back as the same double: 90 becomes "90" and
        // 0.5 becomes "0.5".
        if (grid.maxSeconds > 0)
            argv.insert(argv.end(), {"--max-seconds", fmt::format("{}", grid.maxSeconds)});
        return argv;
    };

    // Zeroed, so sa_flags has no SA_RESTART: on a signal, a blocking system call may return early
    // with EINTR instead of resuming, which lets a waiting thread notice the stop flag sooner.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction oldInt {
    }, oldTerm{};
    // The previous actions are saved here and put back right after the campaigns. The flag is of
    // no use while the results are being written, and a handler left in place would swallow Ctrl-C
    // there.
    sigaction(SIGINT, &action, &oldInt);
    sigaction(SIGTERM, &action, &oldTerm);
    const auto started = std::chrono::steady_clock::now();
    Output::Print("balance: {} campaigns (levels {}-{}, skills {}, seeds 1-{}{}), {} at a time, into {}\n",
                  keys.size(), grid.levelFrom, grid.levelTo, args.skills, grid.seeds,
                  shardCount > 1 ? fmt::format(", shard {}/{}", shardIndex, shardCount) : std::string(), jobs,
                  out);
    Output::Flush();
    // Blocks until the run is over or stopped. The server and the values that options.command
    // refers to must stay alive until it returns, so the server is stopped only afterwards.
    const Balance::RunResult result = Balance::RunCampaigns(options);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    if (server)
        server->Stop();

    nlohmann::ordered_json run;
    // The time at which the results are written, not the start of the run; the steady clock gives
    // the duration, so a change of the system time does not distort it.
    run["created"] = Now();
    // Rounded to milliseconds: 12.34567 s is stored as 12.346.
    run["duration_s"] =
        std::round(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() *
                   1000.0) /
        1000.0;
    run["jobs"] = jobs;
    run["out"] = out;
    // A list even for one part, so that RunReport can join the lists of several folders. A run
    // without --shard is listed as "0/1".
    run["shards"] = nlohmann::ordered_json::array({fmt::format("{}/{}", shardIndex, shardCount)});
    run["interrupted"] = result.interrupted;
    // Comes before the interrupted check, so a stopped run still gets its summary and report. If
    // writing fails, the exit code is 1 even when the run was also interrupted.
    if (!WriteFolder(out, grid, result.campaigns, run, Balance::UpgradePrices(content)))
        return 1;
    if (result.interrupted) {
        Output::Print("balance: stopped; what had been played is kept in {}\n", out);
        return kInterruptedExit;
    }
    return 0;
}

// Merges folders in the order given. They must all hold the same grid; the first one sets the grid
// and the upgrade prices. Any folder that is refused ends the command before anything is written.
int RunReport(const BalanceArguments& args) {
    std::optional<Balance::Grid> grid;
    std::vector<Balance::Campaign> campaigns;
    nlohmann::ordered_json shards = nlohmann::ordered_json::array();
    nlohmann::ordered_json prices = nlohmann::ordered_json::array();
    double duration = 0;
    int jobs = 0;
    bool interrupted = false;
    for (const std::string& dir : args.reportDirs) {
        const std::string path = dir + "/summary.json";
        const auto summary =
            nlohmann::ordered_json::parse(Balance::ReadText(path).value_or(""), nullptr, false);
        std::string error;
        // Parsing runs with exceptions off, so malformed text comes back as a discarded value,
        // which has to be tested before any key is read.
        if (summary.is_discarded() || !summary.is_object() || !summary.contains("grid")) {
            Output::Error("gunarena balance report: {} is not a balance summary\n", path);
            return 2;
        }
        const std::optional<Balance::Grid> shardGrid = Balance::Grid::FromJson(summary["grid"], error);
        if (!shardGrid) {
            Output::Error("gunarena balance report: {}: {}\n", path, error);
            return 2;
        }
        if (grid && !(*grid == *shardGrid)) {
            Output::Error("gunarena balance report: {} played another grid than {}\n", dir,
                          args.reportDirs[0]);
            return 2;
        }
        if (!grid) {
            grid = shardGrid;
            prices = summary.value("upgrade_prices", nlohmann::ordered_json::array());
        }
        for (const auto& shard : summary.value("shards", nlohmann::ordered_json::array()))
            shards.push_back(shard);
        // The longest duration is taken but the jobs are added up, as for shards played side by
        // side: 100 s with 8 jobs and 140 s with 8 jobs give 140 s with 16 jobs. One interrupted
        // part marks the whole as interrupted.
        duration = std::max(duration, summary.value("duration_s", 0.0));
        jobs += summary.value("jobs", 0);
        interrupted = interrupted || summary.value("interrupted", false);
        // Adds the folder's campaigns to the common list, so the list follows the order of the
        // folders; the choice between duplicates below depends on that.
        if (!Balance::ReadFolder(dir, campaigns, error)) {
            Output::Error("gunarena balance report: {}\n", error);
            return 2;
        }
    }
    // A campaign played by two shards is counted once.
    std::vector<Balance::Campaign> unique;
    for (Balance::Campaign& campaign : campaigns) {
        // Two campaigns are the same when their keys are equal, whatever their results. The test
        // comes before the move below, which would leave `campaign` without its contents.
        const bool seen = std::any_of(unique.begin(), unique.end(),
                                      [&](const Balance::Campaign& c) { return c.key == campaign.key; });
        if (seen)
            Platform::Log::Warning("balance report: {} seed {} is in more than one folder; the first is kept",
                                   campaign.key.skill, campaign.key.seed);
        else
            unique.push_back(std::move(campaign));
    }
    std::error_code code;
    fs::create_directories(args.reportOut, code);
    const std::string out = fs::absolute(args.reportOut).lexically_normal().string();
    std::vector<std::string> sortedShards;
    for (const auto& shard : shards)
        sortedShards.push_back(shard.is_string() ? shard.get<std::string>() : shard.dump());
    // Makes the list independent of the order of the folders. The sort is by text, so "10/16"
    // comes before "2/16".
    std::sort(sortedShards.begin(), sortedShards.end());
    nlohmann::ordered_json run;
    run["created"] = Now();
    run["duration_s"] = duration;
    run["jobs"] = jobs;
    run["out"] = out;
    run["shards"] = sortedShards;
    run["interrupted"] = interrupted;
    // `grid` is set here: the DIR option requires at least one folder, and each pass of the loop
    // either leaves the function or finds `grid` filled.
    return WriteFolder(out, *grid, unique, run, prices) ? 0 : 1;
}

// Takes a summary file or the folder that holds one. It prints its own error, so the caller only
// has to test the result.
std::optional<nlohmann::json> ReadSummary(const std::string& path) {
    std::string file = path;
    if (fs::is_directory(path))
        file = path + "/summary.json";
    const auto json = nlohmann::json::parse(Balance::ReadText(file).value_or(""), nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("levels")) {
        Output::Error("gunarena balance compare: {} is not a balance summary\n", file);
        return std::nullopt;
    }
    return json;
}

int RunCompare(const BalanceArguments& args) {
    // Both are read before either is tested, so two bad paths are both reported in one go.
    const auto before = ReadSummary(args.compareBefore);
    const auto after = ReadSummary(args.compareAfter);
    if (!before || !after)
        return 2;
    Output::Out(Balance::Compare(*before, *after));
    return 0;
}

}  // namespace

// Only declares options and callbacks. Parsing fills `args` and the callback puts the chosen
// action into `run`, which the caller executes later. `common` and `run` are captured by reference
// and must outlive that.
void AddBalanceCommand(CLI::App& app, CommonOptions& common, CommandRun& run) {
    // Shared because the callbacks and the stored action use it after this function has returned;
    // each holds its own reference.
    auto args = std::make_shared<BalanceArguments>();
    CLI::App* balance = app.add_subcommand(
        "balance",
        "let the bot play the level table at every skill across many seeds, and report how hard "
        "each level is (docs/balance.md)");
    // Options unknown to this command are passed up to the main app, so the common ones may also
    // stand after `balance`.
    balance->fallthrough();
    // No subcommand is valid too: plain `balance` is the run itself.
    balance->require_subcommand(0, 1);
    balance
        ->add_option("--table", args->table, "the level table played: a FILE (served to the runs) or a URL")
        ->type_name("FILE|URL");
    balance->add_option("--levels", args->levels, "levels summed up, A-B or B; every campaign plays 1 to B")
        ->capture_default_str();
    balance->add_option("--skills", args->skills, "the bot's skills played, comma-separated")
        ->capture_default_str();
    balance->add_option("--seeds", args->seeds, "seeds 1 to N for every skill")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    // 0 cannot be given, so a `jobs` of 0 always means that the option was left out.
    balance->add_option("--jobs", args->jobs, "campaigns played at a time (default: the machine's cores)")
        ->check(CLI::Range(1, 4096));
    balance->add_option("--max-seconds", args->maxSeconds,
                        "simulated seconds a campaign may take before it counts as stuck (default: sim's "
                        "600 per level)");
    balance->add_option("--out", args->out, "the folder written")->capture_default_str()->type_name("DIR");
    balance->add_option("--shard", args->shard, "play only part I (from 0) of N of the (skill, seed) grid")
        ->type_name("I/N");

    CLI::App* report =
        balance->add_subcommand("report", "merge the folders of shards into one summary and report");
    report->add_option("DIR", args->reportDirs, "folders written by balance --shard")
        ->required()
        ->expected(1, -1);
    // Kept in a field of its own because this folder is required, while the --out of a run has a
    // default.
    report->add_option("--out", args->reportOut, "the folder written")->required()->type_name("DIR");
    report->callback([&run, args] { run = [args] { return RunReport(*args); }; });

    CLI::App* compare =
        balance->add_subcommand("compare", "what changed per level from summary A to summary B");
    compare->add_option("A", args->compareBefore, "the summary.json before (or its folder)")->required();
    compare->add_option("B", args->compareAfter, "the summary.json after (or its folder)")->required();
    compare->callback([&run, args] { run = [args] { return RunCompare(*args); }; });

    // This callback also runs when a subcommand was given. Without the early return it would put a
    // full run in place of the report or compare action.
    balance->callback([&run, &common, args, report, compare] {
        if (report->parsed() || compare->parsed())
            return;
        run = [&common, args] { return RunBalance(common, *args); };
    });
}

}  // namespace App
