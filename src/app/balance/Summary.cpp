// The balance summary: per level and skill figures over the campaigns of a grid, and the flags.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/balance/Balance.h"
#include "platform/log/Log.h"

namespace App::Balance {

namespace {

constexpr int kFormatVersion = 1;
// A flag points at no more attempt lines than this (the first ones, in file order).
constexpr std::size_t kLinesPerFlag = 20;

// Keeps three decimals, halves rounding away from zero: 2/3 becomes 0.667. Compare also uses it on
// differences, so that 0.3 - 0.1 prints as 0.2 and not with binary noise.
double Rounded(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

// Takes its values by copy because it sorts them. An odd count gives the middle value, an even one
// the mean of the two in the middle: {4, 1, 3, 2} sorts to 1, 2, 3, 4, mid is 2, and the result is
// (2 + 3) / 2 = 2.5. No values give JSON null, so that "nobody got here" stays distinct from a
// real 0.
nlohmann::ordered_json Median(std::vector<double> values) {
    if (values.empty())
        return nullptr;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    const double median = values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
    return Rounded(median);
}

nlohmann::ordered_json Mean(const std::vector<double>& values) {
    if (values.empty())
        return nullptr;
    double sum = 0;
    for (double v : values)
        sum += v;
    return Rounded(sum / static_cast<double>(values.size()));
}

// A missing or non-numeric member reads as 0 instead of throwing, so an attempt line without, say,
// double_coins still adds up.
double Number(const nlohmann::ordered_json& line, const char* name) {
    const auto it = line.find(name);
    return it != line.end() && it->is_number() ? it->get<double>() : 0.0;
}

bool Flag(const nlohmann::ordered_json& line, const char* name) {
    const auto it = line.find(name);
    return it != line.end() && it->is_boolean() && it->get<bool>();
}

// Level 0 stands for a line without a whole-number level; Summarize drops it with the other levels
// outside the grid's range.
int LevelOf(const nlohmann::ordered_json& line) {
    const auto it = line.find("level");
    return it != line.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// An attempt that was won or lost: one left through the pause menu, or cut off when the run's time
// ran out, is neither.
bool Decided(const nlohmann::ordered_json& line) {
    // Only the presence of "won" matters here; its value is read separately, once the attempt is
    // known to count.
    return !Flag(line, "quit") && !Flag(line, "timed_out") && line.contains("won");
}

// A skill the grid doesn't list gets the rank skills.size(), one past the last, and so sorts
// behind the listed ones.
std::size_t SkillRank(const Grid& grid, const std::string& skill) {
    const auto it = std::find(grid.skills.begin(), grid.skills.end(), skill);
    return static_cast<std::size_t>(it - grid.skills.begin());
}

// One campaign's figures at one level.
struct LevelPlay {
    // Set by the first decided attempt. A level that was only quit or cut off stays unreached and
    // adds nothing to the level's figures.
    bool reached = false;  // some attempt was won or lost
    bool firstTry = false;
    bool cleared = false;
    bool boss = false;
    int defeats = 0;
    double clearSeconds = 0;  // the winning attempt's
    // Quit and cut-off attempts count here too: 10 s quit, 30 s lost and 40 s won make
    // totalSeconds 80, while clearSeconds is 40 and defeats is 1.
    double totalSeconds = 0;  // every attempt's until the win
    double coins = 0;         // coins and double coins of every attempt
    double balance = 0;       // the saved coins once cleared
    double health = 0;        // on entering the level the first time
    bool sawHealth = false;
    std::vector<std::size_t> defeatLines;
    // Line numbers start at 1, so 0 means the level was not cleared.
    std::size_t clearLine = 0;
};

// One skill's figures at one level, gathered over its campaigns. The vectors differ in length and
// can't be matched by index: defeats and coins have one entry per campaign that reached the level,
// clearSeconds, totalSeconds, balance and clearLines one per clear, and health one per campaign
// whose lines carried it.
struct Figures {
    int campaigns = 0;
    int firstTry = 0;
    int clears = 0;
    bool boss = false;
    std::vector<double> defeats, clearSeconds, totalSeconds, coins, balance, health;
    std::vector<std::size_t> defeatLines, clearLines;
};

nlohmann::ordered_json LinesJson(const std::vector<std::size_t>& lines) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < lines.size() && i < kLinesPerFlag; ++i)
        out.push_back(lines[i]);
    return out;
}

}  // namespace

// The member names must stay in step with FromJson, which reads this same layout back.
nlohmann::ordered_json Grid::ToJson() const {
    nlohmann::ordered_json json;
    json["levels"] = {{"from", levelFrom}, {"to", levelTo}};
    json["skills"] = skills;
    json["seeds"] = seeds;
    json["max_seconds"] = maxSeconds;
    json["table"] = table;
    return json;
}

// at() throws on a missing member and get() on one of the wrong type; both exceptions derive from
// json::exception, so one handler turns either into an error text and nullopt. On success the
// error string is left untouched.
std::optional<Grid> Grid::FromJson(const nlohmann::json& json, std::string& error) {
    try {
        Grid grid;
        grid.levelFrom = json.at("levels").at("from").get<int>();
        grid.levelTo = json.at("levels").at("to").get<int>();
        grid.skills = json.at("skills").get<std::vector<std::string>>();
        grid.seeds = json.at("seeds").get<int>();
        grid.maxSeconds = json.at("max_seconds").get<double>();
        grid.table = json.at("table").get<std::string>();
        return grid;
    } catch (const nlohmann::json::exception& e) {
        error = fmt::format("the grid is not readable: {}", e.what());
        return std::nullopt;
    }
}

// Fixes the order that sharding relies on: skill by skill as the grid lists them, with seeds
// counted from 1. Skills {a, b} with 2 seeds give a1, a2, b1, b2.
std::vector<CampaignKey> Campaigns(const Grid& grid) {
    std::vector<CampaignKey> keys;
    for (const std::string& skill : grid.skills)
        for (int seed = 1; seed <= grid.seeds; ++seed)
            keys.push_back({skill, static_cast<std::uint64_t>(seed)});
    return keys;
}

// Deals the campaigns out in turn, with index counted from 0: of 5 campaigns and a count of 2,
// shard 0 gets positions 0, 2 and 4, shard 1 gets 1 and 3. Shards 0 to count - 1 together hold
// each campaign once, provided that they all use the same grid and count.
std::vector<CampaignKey> ShardCampaigns(const Grid& grid, int index, int count) {
    std::vector<CampaignKey> keys;
    const std::vector<CampaignKey> all = Campaigns(grid);
    // The count is tested before the modulo, which would otherwise divide by zero. A count of 0 or
    // less, or an index outside the range, yields an empty shard.
    for (std::size_t k = 0; k < all.size(); ++k)
        if (count > 0 && static_cast<int>(k % static_cast<std::size_t>(count)) == index)
            keys.push_back(all[k]);
    return keys;
}

void SortCampaigns(const Grid& grid, std::vector<Campaign>& campaigns) {
    // The sort is stable so that entries with the same skill and seed keep their incoming order;
    // Summarize counts the first of them and puts the rest outside the grid.
    std::stable_sort(campaigns.begin(), campaigns.end(), [&grid](const Campaign& a, const Campaign& b) {
        const std::size_t ra = SkillRank(grid, a.key.skill), rb = SkillRank(grid, b.key.skill);
        if (ra != rb)
            return ra < rb;
        // Unlisted skills all share one rank, so their names decide; without this step their seeds
        // would be interleaved.
        if (a.key.skill != b.key.skill)
            return a.key.skill < b.key.skill;
        return a.key.seed < b.key.seed;
    });
}

bool IsRunMember(const std::string& name) {
    static const std::set<std::string> kRun{"created", "duration_s", "jobs", "out", "shards"};
    // rfind with position 0 can only match at the start, which makes it a prefix test: "wall_ms"
    // passes, "firewall" does not.
    return kRun.count(name) > 0 || name.rfind("wall", 0) == 0;
}

// Works in three passes: the attempts are folded into figures per skill and level, those become
// rows and wall flags, and the finished medians are then compared for spikes. The campaigns are
// taken by value because they are sorted here, and the line numbers in the flags hold only for an
// attempts file written in that same sorted order.
nlohmann::ordered_json Summarize(const Grid& grid, std::vector<Campaign> campaigns,
                                 const nlohmann::ordered_json& run,
                                 const nlohmann::ordered_json& upgradePrices) {
    SortCampaigns(grid, campaigns);
    // skill -> level -> figures
    std::map<std::string, std::map<int, Figures>> figures;
    nlohmann::ordered_json flags = nlohmann::ordered_json::array();
    nlohmann::ordered_json stuckFlags = nlohmann::ordered_json::array();
    // A set, so a skill listed twice in the grid is planned only once per seed.
    std::set<std::pair<std::string, std::uint64_t>> planned;
    for (const CampaignKey& key : Campaigns(grid))
        planned.insert({key.skill, key.seed});
    int finished = 0, stuck = 0, failed = 0, interrupted = 0, outside = 0;
    std::set<std::pair<std::string, std::uint64_t>> seen;
    double wallMs = 0;
    std::size_t line = 0;  // the attempts file's line number, counted from 1
    for (const Campaign& campaign : campaigns) {
        const auto id = std::make_pair(campaign.key.skill, campaign.key.seed);
        // Covers both a campaign the grid never planned and a second copy of one already counted.
        // The test for planned comes first, so an unplanned id never enters seen.
        if (planned.count(id) == 0 || !seen.insert(id).second) {
            ++outside;
            // Its attempts still take up lines in the file; without skipping them each later line
            // number would be too low.
            line += campaign.attempts.size();
            continue;
        }
        std::map<int, LevelPlay> plays;
        std::size_t timedOutLine = 0;
        int timedOutLevel = 0;
        int highestWon = 0;
        for (const nlohmann::ordered_json& attempt : campaign.attempts) {
            // Counted before any of the continues below, so that ignored attempts advance the
            // number as well.
            ++line;
            const int level = LevelOf(attempt);
            LevelPlay& play = plays[level];
            // Noted before the cleared check, because a campaign can run out of time while
            // replaying a level it has already won.
            if (Flag(attempt, "timed_out")) {
                timedOutLine = line;
                timedOutLevel = level;
            }
            if (play.cleared)
                continue;  // a level is counted up to its first win
            play.boss = play.boss || Flag(attempt, "boss");
            // Only the first attempt that carries the figure counts, since later tries may start
            // with different health.
            if (!play.sawHealth && attempt.contains("health")) {
                play.health = Number(attempt, "health");
                play.sawHealth = true;
            }
            play.totalSeconds += Number(attempt, "seconds");
            play.coins += Number(attempt, "coins") + Number(attempt, "double_coins");
            // An undecided attempt has already added its time and coins above, but it is neither a
            // first try nor a defeat.
            if (!Decided(attempt))
                continue;
            const bool won = Flag(attempt, "won");
            // Must come before reached is set: only the first decided attempt may settle firstTry.
            // Lost then won leaves it false.
            if (!play.reached)
                play.firstTry = won;
            play.reached = true;
            if (won) {
                play.cleared = true;
                play.clearSeconds = Number(attempt, "seconds");
                play.balance = Number(attempt, "saved_coins");
                play.clearLine = line;
                highestWon = std::max(highestWon, level);
            } else {
                ++play.defeats;
                play.defeatLines.push_back(line);
            }
        }
        // Runs whatever way the campaign ended, so the levels played by a stuck, failed or
        // interrupted one still count. Levels outside the grid's range are left out here, though
        // they did take part in highestWon.
        for (const auto& [level, play] : plays) {
            if (!play.reached || level < grid.levelFrom || level > grid.levelTo)
                continue;
            Figures& f = figures[campaign.key.skill][level];
            ++f.campaigns;
            f.firstTry += play.firstTry ? 1 : 0;
            f.boss = f.boss || play.boss;
            f.defeats.push_back(play.defeats);
            f.defeatLines.insert(f.defeatLines.end(), play.defeatLines.begin(), play.defeatLines.end());
            f.coins.push_back(play.coins);
            if (play.sawHealth)
                f.health.push_back(play.health);
            if (play.cleared) {
                ++f.clears;
                f.clearSeconds.push_back(play.clearSeconds);
                f.totalSeconds.push_back(play.totalSeconds);
                f.balance.push_back(play.balance);
                f.clearLines.push_back(play.clearLine);
            }
        }
        // A sum of the campaigns' own times, so campaigns that ran side by side each count in
        // full.
        if (campaign.summary)
            wallMs += Number(*campaign.summary, "wall_ms");
        // Either sign is enough: the exit code, or an attempt line marked as cut off.
        const bool outOfTime = campaign.exitCode == kSimOutOfTime || timedOutLine != 0;
        // Each counted campaign takes exactly one of these four branches, and the missing figure
        // below depends on that. Interruption is tested first, so a stopped campaign raises no
        // stuck or failed flag, whatever its exit code.
        if (campaign.interrupted) {
            ++interrupted;
        } else if (outOfTime) {
            ++stuck;
            nlohmann::ordered_json flag;
            flag["kind"] = "stuck";
            // Without a cut-off attempt the level is inferred as the one after the highest win: 6
            // won gives 7, no win gives 1.
            flag["level"] = timedOutLine != 0 ? timedOutLevel : highestWon + 1;
            flag["skill"] = campaign.key.skill;
            flag["seed"] = campaign.key.seed;
            flag["detail"] = grid.maxSeconds > 0
                                 ? fmt::format("the run ran out of its {} simulated seconds", grid.maxSeconds)
                                 : std::string("the run ran out of sim's simulated time");
            // Its cut-off attempt, else its last one: where it was when time ran out.
            const std::size_t last = campaign.attempts.empty() ? 0 : line;
            flag["lines"] = timedOutLine != 0 ? nlohmann::ordered_json::array({timedOutLine})
                            : last != 0       ? nlohmann::ordered_json::array({last})
                                              : nlohmann::ordered_json::array();
            // Kept apart from the wall and spike flags so that these per-campaign ones can be
            // appended after them.
            stuckFlags.push_back(flag);
        } else if (campaign.exitCode != 0 || !campaign.summary) {
            // An exit code of 0 lands here too when no summary arrived, and the detail then reads
            // "exit 0".
            ++failed;
            nlohmann::ordered_json flag;
            flag["kind"] = "failed";
            flag["level"] = highestWon + 1;
            flag["skill"] = campaign.key.skill;
            flag["seed"] = campaign.key.seed;
            flag["detail"] = campaign.exitCode < 0
                                 ? std::string("the sim did not end by itself")
                                 : fmt::format("the sim ended with exit {}", campaign.exitCode);
            flag["lines"] = nlohmann::ordered_json::array();
            stuckFlags.push_back(flag);
        } else {
            ++finished;
        }
    }

    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    // skill -> level -> (clear median, total median), for the spikes
    std::map<std::string, std::map<int, std::pair<nlohmann::ordered_json, nlohmann::ordered_json>>> times;
    for (int level = grid.levelFrom; level <= grid.levelTo; ++level) {
        nlohmann::ordered_json row;
        row["level"] = level;
        bool boss = false;
        nlohmann::ordered_json skills = nlohmann::ordered_json::object();
        for (const std::string& skill : grid.skills) {
            // Indexing creates an empty entry where no campaign reached the level, so each cell is
            // written in full, with zero counts and null medians. The reference stays valid
            // because std::map does not move its elements when others are added.
            const Figures& f = figures[skill][level];
            boss = boss || f.boss;
            nlohmann::ordered_json cell;
            cell["campaigns"] = f.campaigns;
            cell["first_try_clears"] = f.firstTry;
            cell["first_try_share"] =
                f.campaigns > 0
                    ? nlohmann::ordered_json(Rounded(f.firstTry / static_cast<double>(f.campaigns)))
                    : nlohmann::ordered_json(nullptr);
            cell["clears"] = f.clears;
            cell["defeats_mean"] = Mean(f.defeats);
            // Defeats are stored as doubles so that Mean can take them; the worst is cast back to
            // print as a whole number.
            cell["defeats_worst"] = f.defeats.empty()
                                        ? nlohmann::ordered_json(nullptr)
                                        : nlohmann::ordered_json(static_cast<int>(
                                              *std::max_element(f.defeats.begin(), f.defeats.end())));
            cell["clear_seconds_median"] = Median(f.clearSeconds);
            cell["total_seconds_median"] = Median(f.totalSeconds);
            cell["coins_won_mean"] = Mean(f.coins);
            cell["coins_balance_median"] = Median(f.balance);
            cell["health_on_entering_median"] = Median(f.health);
            times[skill][level] = {cell["clear_seconds_median"], cell["total_seconds_median"]};
            // The share is taken of the campaigns that reached the level, not of those planned,
            // and the comparison is strict: were kWallShare 0.5, 2 first-try clears of 4 would
            // raise no flag and 1 of 4 would.
            if (f.campaigns > 0 && f.firstTry < kWallShare * f.campaigns) {
                nlohmann::ordered_json flag;
                flag["kind"] = "wall";
                flag["level"] = level;
                flag["skill"] = skill;
                flag["detail"] =
                    fmt::format("first try cleared by {} of {} campaigns", f.firstTry, f.campaigns);
                flag["lines"] = LinesJson(f.defeatLines);
                flags.push_back(flag);
            }
            skills[skill] = cell;
        }
        row["boss"] = boss;
        row["skills"] = skills;
        levels.push_back(row);
    }
    // A separate pass, because a spike is measured against the level after it as well, whose
    // medians exist only once the loop above has ended.
    for (int level = grid.levelFrom; level <= grid.levelTo; ++level) {
        for (const std::string& skill : grid.skills) {
            auto& byLevel = times[skill];
            // 0 checks the clear time and 1 the total time, so one level and skill can raise two
            // spike flags.
            for (int which = 0; which < 2; ++which) {
                // Yields nothing both for a level beyond the grid's edge and for one nobody
                // cleared, whose median is null.
                const auto value = [&](int at) -> std::optional<double> {
                    const auto it = byLevel.find(at);
                    if (it == byLevel.end())
                        return std::nullopt;
                    const nlohmann::ordered_json& v = which == 0 ? it->second.first : it->second.second;
                    return v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt;
                };
                const std::optional<double> here = value(level);
                std::vector<double> around;
                for (int at : {level - 1, level + 1})
                    if (const auto v = value(at))
                        around.push_back(*v);
                // Neither an uncleared level nor one without a cleared neighbour can be judged.
                if (!here || around.empty())
                    continue;
                // With one neighbour this is its own time, with two their mean: 20 s and 30 s give
                // 25. The list is not empty here, so Median returns a number and get is sure to
                // work.
                const double neighbours = Median(around).get<double>();
                if (*here <= kSpikeFactor * neighbours)
                    continue;
                nlohmann::ordered_json flag;
                flag["kind"] = "spike";
                flag["level"] = level;
                flag["skill"] = skill;
                flag["detail"] = fmt::format("median {} time {} s against {} s around it",
                                             which == 0 ? "clear" : "total", *here, neighbours);
                flag["lines"] = LinesJson(figures[skill][level].clearLines);
                flags.push_back(flag);
            }
        }
    }
    for (const auto& flag : stuckFlags)
        flags.push_back(flag);

    nlohmann::ordered_json summary;
    summary["format"] = "gunarena-balance";
    summary["version"] = kFormatVersion;
    // Copied in before the members below, so a run member named like one of those, such as
    // wall_ms, ends up with the value computed here.
    for (const auto& [name, value] : run.items())
        summary[name] = value;
    summary["wall_ms"] = Rounded(wallMs);
    summary["grid"] = grid.ToJson();
    // Missing is what no branch above counted: 12 planned with 8 finished, 1 stuck and 1 failed
    // leaves 2. It can't go negative, since seen lets each planned campaign count once. The size
    // is cast to int to keep the subtraction signed.
    summary["campaigns"] = {
        {"planned", planned.size()},
        {"finished", finished},
        {"stuck", stuck},
        {"failed", failed},
        {"interrupted", interrupted},
        {"missing", static_cast<int>(planned.size()) - finished - stuck - failed - interrupted},
        {"outside_grid", outside}};
    summary["thresholds"] = {{"wall_first_try_share", kWallShare}, {"spike_factor", kSpikeFactor}};
    summary["upgrade_prices"] = upgradePrices;
    summary["levels"] = levels;
    summary["flags"] = flags;
    return summary;
}

// Walks the second summary's levels and looks each up in the first, then compares the flags.
// Members are tested with contains before they are indexed, because operator[] on const JSON must
// not be given an absent key.
std::string Compare(const nlohmann::json& before, const nlohmann::json& after) {
    std::string out;
    const auto text = [](const nlohmann::json& v) { return v.is_null() ? std::string("-") : v.dump(); };
    // Points into the first summary instead of copying its rows. Matched levels are erased along
    // the way, so what is left at the end exists only there.
    std::map<int, const nlohmann::json*> old;
    if (before.contains("levels") && before["levels"].is_array())
        for (const auto& row : before["levels"])
            if (row.contains("level") && row["level"].is_number_integer())
                old[row["level"].get<int>()] = &row;
    static const char* kFigures[] = {
        "first_try_share",      "defeats_mean",   "defeats_worst",        "clear_seconds_median",
        "total_seconds_median", "coins_won_mean", "coins_balance_median", "health_on_entering_median"};
    if (after.contains("levels") && after["levels"].is_array()) {
        for (const auto& row : after["levels"]) {
            if (!row.contains("level") || !row["level"].is_number_integer() || !row.contains("skills"))
                continue;
            const int level = row["level"].get<int>();
            const auto found = old.find(level);
            if (found == old.end()) {
                out += fmt::format("level {}: only in the second summary\n", level);
                continue;
            }
            const nlohmann::json& was = *found->second;
            for (const auto& [skill, cell] : row["skills"].items()) {
                if (!was.contains("skills") || !was["skills"].contains(skill)) {
                    out += fmt::format("level {} {}: only in the second summary\n", level, skill);
                    continue;
                }
                const nlohmann::json& wasCell = was["skills"][skill];
                std::string changes;
                for (const char* name : kFigures) {
                    // An absent figure reads as null, so one missing from both summaries counts as
                    // equal and one missing from a single side is shown as "-".
                    const nlohmann::json a = wasCell.value(name, nlohmann::json());
                    const nlohmann::json b = cell.value(name, nlohmann::json());
                    if (a == b)
                        continue;
                    std::string delta;
                    // A difference needs a number on both sides. A first_try_share going from 0.5
                    // to 0.75 prints as "0.5 -> 0.75 (+0.25)", while a null on either side leaves
                    // the bracket out.
                    if (a.is_number() && b.is_number())
                        delta = fmt::format(" ({:+g})", Rounded(b.get<double>() - a.get<double>()));
                    changes += fmt::format("{}{} {} -> {}{}", changes.empty() ? "" : ", ", name, text(a),
                                           text(b), delta);
                }
                if (!changes.empty())
                    out += fmt::format("level {} {}: {}\n", level, skill, changes);
            }
            old.erase(found);
        }
    }
    for (const auto& [level, row] : old)
        out += fmt::format("level {}: only in the first summary\n", level);
    // Flags compared by what they say, not by the lines they point at.
    const auto flagSet = [](const nlohmann::json& summary) {
        std::set<std::string> set;
        if (summary.contains("flags") && summary["flags"].is_array())
            for (const auto& flag : summary["flags"]) {
                // The detail text is left out of the key, so a wall that merely went from 1 to 2
                // first-try clears is not reported as new. Clear and total spikes of one level and
                // skill share a key and count as one.
                std::string key = fmt::format("{} at level {} for {}", flag.value("kind", "?"),
                                              flag.value("level", 0), flag.value("skill", "?"));
                // Stuck and failed flags carry a seed, which keeps two campaigns that ended on the
                // same level apart; wall and spike flags have none.
                if (flag.contains("seed"))
                    key += fmt::format(" seed {}", flag["seed"].dump());
                set.insert(key);
            }
        return set;
    };
    const std::set<std::string> a = flagSet(before), b = flagSet(after);
    for (const std::string& flag : b)
        if (a.count(flag) == 0)
            out += "new flag: " + flag + "\n";
    for (const std::string& flag : a)
        if (b.count(flag) == 0)
            out += "flag gone: " + flag + "\n";
    // Reached with an empty text only if no level, figure or flag differed in the comparisons
    // above, so the caller never gets an empty string.
    if (out.empty())
        out = "no change\n";
    return out;
}

}  // namespace App::Balance
