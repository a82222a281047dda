#pragma once
// `gunarena balance`: the bot plays a level table at every skill across many seeds, and the attempts
// are summed up per level and skill (docs/balance.md describes the files and summary.json).
//
// A campaign is one (skill, seed): a fresh save played from level 1 by one `gunarena sim` process.
// The grid is every skill (in the order given) times the seeds 1..N; campaign k of that order belongs
// to shard k % N of N shards, so that every shard gets a share of every skill.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App::Balance {

/// What is played: the same grid gives the same summary, however it was split into shards.
struct Grid {
    int levelFrom = 1;
    int levelTo = 30;
    std::vector<std::string> skills{"weak", "good", "best"};
    int seeds = 16;
    double maxSeconds = 0;  ///< 0: sim's own budget
    std::string table;      ///< the FILE or URL given; empty: the shipped table

    nlohmann::ordered_json ToJson() const;
    static std::optional<Grid> FromJson(const nlohmann::json& json, std::string& error);
    bool operator==(const Grid&) const = default;
};

struct CampaignKey {
    std::string skill;
    std::uint64_t seed = 0;
    bool operator==(const CampaignKey&) const = default;
};

/// The (skill, seed) pairs of a grid in their canonical order.
std::vector<CampaignKey> Campaigns(const Grid& grid);
/// Those of shard `index` (0-based) of `count`.
std::vector<CampaignKey> ShardCampaigns(const Grid& grid, int index, int count);

/// One campaign's outcome: its attempt lines in the order played, and how its process ended.
struct Campaign {
    CampaignKey key;
    std::vector<nlohmann::ordered_json> attempts;   ///< the child's lines, plus "skill" and "seed"
    std::optional<nlohmann::ordered_json> summary;  ///< the child's last line, when it came
    int exitCode = -1;                              ///< -1: killed by a signal, or never ended
    bool interrupted = false;                       ///< stopped by Ctrl-C before it ended
};

/// Exit code of a sim that ran out of --max-seconds.
constexpr int kSimOutOfTime = 3;
/// A level whose first-try clear share is below this is a wall for that skill.
constexpr double kWallShare = 0.5;
/// A level whose median clear or total time is above this many times its neighbours' is a spike.
constexpr double kSpikeFactor = 2.0;

/// The summary of the campaigns of a grid (in any order): per level and skill figures and the flags.
/// `run` holds the members describing the run itself (created, duration_s, jobs, out, shards, ...),
/// copied as they are. The line numbers in flags count in the attempts file as WriteAttempts writes it.
nlohmann::ordered_json Summarize(const Grid& grid, std::vector<Campaign> campaigns,
                                 const nlohmann::ordered_json& run,
                                 const nlohmann::ordered_json& upgradePrices);

/// Sorts campaigns into the grid's order (those outside the grid last, by skill and seed).
void SortCampaigns(const Grid& grid, std::vector<Campaign>& campaigns);

/// The members of summary.json that describe one run rather than what was played.
bool IsRunMember(const std::string& name);

/// What changed from summary `before` to summary `after`, as lines for a person.
std::string Compare(const nlohmann::json& before, const nlohmann::json& after);

// ---- files of a balance folder ------------------------------------------------------------------

/// DIR/attempts.jsonl: every attempt line, campaigns in grid order. False (with `error`) when it
/// cannot be written.
bool WriteAttempts(const std::string& path, const Grid& grid, const std::vector<Campaign>& campaigns,
                   std::string& error);
/// DIR/campaigns.jsonl: one line per campaign (skill, seed, exit, interrupted, the child's summary).
bool WriteCampaigns(const std::string& path, const std::vector<Campaign>& campaigns, std::string& error);
/// Reads both files of one folder back into campaigns; lines that are not JSON are skipped with a
/// warning. False when the folder has no campaigns.jsonl.
bool ReadFolder(const std::string& dir, std::vector<Campaign>& campaigns, std::string& error);

bool WriteText(const std::string& path, const std::string& text, std::string& error);
std::optional<std::string> ReadText(const std::string& path);

/// The first and step prices of every upgradable asset of the content folder (firearms, grenades),
/// for the coin curve: [{"key":…, "kind":…, "start":…, "step":…}].
nlohmann::ordered_json UpgradePrices(const std::string& contentFolder);

// ---- the report ---------------------------------------------------------------------------------

/// The self-contained HTML page of a summary; `attempts` are the lines of attempts.jsonl, for the
/// lines the flags point at. The plots are drawn by gnuplot's SVG terminal (`gnuplot` names the
/// program); without it the page says so in place of each plot.
std::string ReportHtml(const nlohmann::json& summary, const std::vector<std::string>& attemptLines,
                       const std::string& gnuplot = "gnuplot");

}  // namespace App::Balance
