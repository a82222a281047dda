// The balance summary, report and campaign runner on small fixtures, and `gunarena balance` itself on
// a grid small enough to play four times over.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandRunner.h"
#include "app/balance/Balance.h"
#include "app/balance/Runner.h"
#include "platform/storage/StorageTestSupport.h"

namespace {

using App::Balance::Campaign;
using App::Balance::Grid;
using nlohmann::ordered_json;

// Makes one attempt line from "won", "lost", "timed_out" or "quit". A quit line has a quit member
// and no won member at all. A timed-out line has won set to false plus a timed_out member.
ordered_json Attempt(int level, const char* result, double seconds, int coins = 0, int health = 100) {
    ordered_json line;
    line["level"] = level;
    line["boss"] = false;
    if (std::string(result) == "quit")
        line["quit"] = true;
    else
        line["won"] = std::string(result) == "won";
    line["seconds"] = seconds;
    line["kills"] = 3;
    line["coins"] = coins;
    line["double_coins"] = 0;
    line["health"] = health;
    // Twice the coins won, so a summary that mixed up the balance with the winnings would show:
    // winning with 8 and 9 coins saves 16 and 18, hence a balance median of 17.
    line["saved_coins"] = coins * 2;
    if (std::string(result) == "timed_out")
        line["timed_out"] = true;
    return line;
}

// Puts skill and seed both in the campaign's key and at the end of each attempt line, so the two
// agree. The attempts are taken by value because the lines are changed.
Campaign Played(const std::string& skill, std::uint64_t seed, std::vector<ordered_json> attempts,
                int exitCode = 0) {
    Campaign campaign;
    campaign.key = {skill, seed};
    for (auto& line : attempts) {
        line["skill"] = skill;
        line["seed"] = seed;
    }
    campaign.attempts = std::move(attempts);
    campaign.exitCode = exitCode;
    campaign.summary = ordered_json{{"levels_won", 3}, {"wall_ms", 12.5}};
    return campaign;
}

// Two skills with two seeds each make four planned campaigns. Grid order follows the skills as
// listed here, weak before good, and then the seed.
Grid SmallGrid() {
    Grid grid;
    grid.levelFrom = 1;
    grid.levelTo = 3;
    grid.skills = {"weak", "good"};
    grid.seeds = 2;
    return grid;
}

// Level 2 is a wall for the weak bot and takes the good bot far longer than its neighbours; the weak
// bot's second seed runs out of time at level 3. Given out of order, as shards would hand them over.
// In the attempts file (grid order) the lines are: weak 1: 1-5, weak 2: 6-9, good 1: 10-12, good 2: 13-16.
std::vector<Campaign> Fixture() {
    // Tests that alter the fixture rely on these positions: 0 is good seed 2, 1 is weak seed 1, 2
    // is good seed 1 and 3 is weak seed 2.
    return {
        Played("good", 2,
               {Attempt(1, "won", 12, 10), Attempt(2, "quit", 5, 1), Attempt(2, "won", 46, 10),
                Attempt(3, "won", 12, 10)}),
        Played("weak", 1,
               {Attempt(1, "won", 10, 10, 100), Attempt(2, "lost", 20, 4, 90), Attempt(2, "lost", 25, 2),
                Attempt(2, "won", 30, 8), Attempt(3, "won", 12, 10)}),
        Played("good", 1, {Attempt(1, "won", 10, 10), Attempt(2, "won", 50, 10), Attempt(3, "won", 10, 10)}),
        Played("weak", 2,
               {Attempt(1, "won", 14, 10), Attempt(2, "lost", 22, 6, 80), Attempt(2, "won", 28, 9),
                Attempt(3, "timed_out", 40, 3)},
               App::Balance::kSimOutOfTime),
    };
}

// Passes the campaigns unsorted. The line numbers expected in the flags follow grid order, so
// Summarize has to put the campaigns in order itself.
ordered_json FixtureSummary() {
    return App::Balance::Summarize(SmallGrid(), Fixture(), ordered_json::object(), ordered_json::array());
}

// The levels array starts at level 1, the grid's levelFrom, so level 2 is at index 1. Lookups on a
// const object do not add missing members, so the level and skill asked for must exist in the
// summary.
const ordered_json& CellOf(const ordered_json& summary, int level, const std::string& skill) {
    return summary["levels"][static_cast<std::size_t>(level - 1)]["skills"][skill];
}

TEST(BalanceSummary, FiguresPerLevelAndSkill) {
    const ordered_json summary = FixtureSummary();
    struct Case {
        int level;
        const char* skill;
        const char* figure;
        ordered_json expected;
    };
    // A median of two values is their midpoint. For the weak bot at level 2 the campaigns take
    // 20+25+30 = 75 s and 22+28 = 50 s, giving 62.5. Their 2 and 1 defeats average 1.5, and their
    // 14 and 15 coins average 14.5. The good bot's abandoned attempt adds its 5 s to the total but
    // is neither a try nor a defeat.
    const Case cases[] = {
        {2, "weak", "campaigns", 2},
        {2, "weak", "first_try_clears", 0},
        {2, "weak", "first_try_share", 0.0},
        {2, "weak", "defeats_mean", 1.5},
        {2, "weak", "defeats_worst", 2},
        {2, "weak", "clear_seconds_median", 29.0},       // 30 and 28
        {2, "weak", "total_seconds_median", 62.5},       // 20+25+30 and 22+28
        {2, "weak", "coins_won_mean", 14.5},             // 4+2+8 and 6+9
        {2, "weak", "health_on_entering_median", 85.0},  // the first attempt's: 90 and 80
        {2, "weak", "coins_balance_median", 17.0},       // saved once cleared: 16 and 18
        {2, "good", "first_try_share", 1.0},             // an attempt left for the menu is no try
        {2, "good", "total_seconds_median", 50.5},       // 50 and 5+46
        {3, "weak", "campaigns", 1},                     // the run that timed out never decided level 3
        {3, "weak", "clears", 1},
        {1, "good", "defeats_worst", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellOf(summary, c.level, c.skill)[c.figure], c.expected)
            << "level " << c.level << " " << c.skill << " " << c.figure;
    // Weak seed 2 ends with kSimOutOfTime, which counts as stuck: not finished, but not missing
    // either, so three finished and one stuck make up the four planned.
    EXPECT_EQ(summary["campaigns"]["planned"], 4);
    EXPECT_EQ(summary["campaigns"]["finished"], 3);
    EXPECT_EQ(summary["campaigns"]["stuck"], 1);
    EXPECT_EQ(summary["campaigns"]["missing"], 0);
}

TEST(BalanceSummary, FlagsWallsSpikesAndStuckRunsWithTheirLines) {
    const ordered_json summary = FixtureSummary();
    // Flags are turned into text and kept in a set, so the order in which Summarize lists them
    // does not matter.
    std::set<std::string> flags;
    for (const auto& flag : summary["flags"]) {
        std::string text = flag["kind"].get<std::string>() + " " + std::to_string(flag["level"].get<int>()) +
                           " " + flag["skill"].get<std::string>() + " " + flag["lines"].dump();
        // Both spikes at a level cite the same lines, so without this suffix they would be equal
        // strings and the set would keep one of them.
        if (flag["kind"] == "spike")
            text +=
                flag["detail"].get<std::string>().find("clear") != std::string::npos ? " clear" : " total";
        flags.insert(text);
    }
    const std::set<std::string> expected{
        "wall 2 weak [2,3,7]",         // no weak campaign cleared it at its first try
        "spike 2 weak [4,8] clear",    // 29 s against 12 s around it
        "spike 2 weak [4,8] total",    // 62.5 s against 12 s
        "spike 2 good [11,15] clear",  // 48 s against 11 s
        "spike 2 good [11,15] total",  // 50.5 s against 11 s
        "stuck 3 weak [9]",            // weak seed 2 ran out of time there
    };
    EXPECT_EQ(flags, expected);
}

TEST(BalanceSummary, MissingAndFailedCampaignsAreCountedNotHidden) {
    std::vector<Campaign> campaigns = Fixture();
    campaigns.erase(campaigns.begin());  // good seed 2 never came back
    // After the erase the remaining campaigns have moved down by one, so index 1 is good seed 1,
    // which stood at 2 in the fixture.
    campaigns[1].exitCode = 1;           // good seed 1 crashed after its lines
    const ordered_json summary =
        App::Balance::Summarize(SmallGrid(), campaigns, ordered_json::object(), ordered_json::array());
    EXPECT_EQ(summary["campaigns"]["missing"], 1);
    EXPECT_EQ(summary["campaigns"]["failed"], 1);
    bool failedFlag = false;
    // The seed is compared as well, so a failed flag for another campaign of the same skill would
    // not do.
    for (const auto& flag : summary["flags"])
        failedFlag = failedFlag || (flag["kind"] == "failed" && flag["skill"] == "good" && flag["seed"] == 1);
    EXPECT_TRUE(failedFlag) << summary["flags"].dump();
    // Seed 2 is absent, but the lines of seed 1 still count although its campaign failed, so the
    // cell holds one campaign and not zero.
    EXPECT_EQ(CellOf(summary, 2, "good")["campaigns"], 1);
}

TEST(BalanceSummary, CompareNamesTheFiguresAndFlagsThatChanged) {
    const ordered_json before = FixtureSummary();
    std::vector<Campaign> campaigns = Fixture();
    // Removes weak seed 1's two defeats at level 2; the end of the range is exclusive, so the win
    // at index 3 stays. The next line removes the single defeat of weak seed 2. Both campaigns now
    // clear level 2 at the first try, which moves the share from 0 to 1 and takes the wall away.
    campaigns[1].attempts.erase(campaigns[1].attempts.begin() + 1, campaigns[1].attempts.begin() + 3);
    campaigns[3].attempts.erase(campaigns[3].attempts.begin() + 1);
    const ordered_json after =
        App::Balance::Summarize(SmallGrid(), campaigns, ordered_json::object(), ordered_json::array());
    const std::string text = App::Balance::Compare(before, after);
    EXPECT_NE(text.find("level 2 weak: first_try_share 0.0 -> 1.0 (+1)"), std::string::npos) << text;
    EXPECT_NE(text.find("flag gone: wall at level 2 for weak"), std::string::npos) << text;
    // No level 1 attempt was touched, so Compare must not mention that level.
    EXPECT_EQ(text.find("level 1 "), std::string::npos) << text;
    EXPECT_EQ(App::Balance::Compare(before, before), "no change\n");
}

// Every element opened is closed in order (void elements and self-closed SVG ones aside).
bool WellNested(const std::string& html, std::string& problem) {
    static const std::set<std::string> kVoid{"meta", "br", "hr", "img", "input", "link"};
    // The elements still open, innermost last. A closing tag must match the last entry: in
    // "<b><i></b>" the stack holds b and i, so "</b>" is reported as closing <i>.
    std::vector<std::string> open;
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        if (html.compare(at, 4, "<!--") == 0) {
            at = html.find("-->", at);
            continue;
        }
        if (html.compare(at, 9, "<![CDATA[") == 0) {
            at = html.find("]]>", at);
            continue;
        }
        const std::size_t end = html.find('>', at);
        if (end == std::string::npos) {
            problem = "a tag is not closed";
            return false;
        }
        const std::string tag = html.substr(at + 1, end - at - 1);
        // Declarations such as the doctype, processing instructions and self-closed elements
        // neither open nor close anything, so they leave the stack alone.
        if (tag.empty() || tag[0] == '!' || tag[0] == '?' || tag.back() == '/')
            continue;
        if (tag[0] == '/') {
            const std::string name = tag.substr(1);
            if (open.empty() || open.back() != name) {
                problem = "</" + name + "> closes <" + (open.empty() ? std::string() : open.back()) + ">";
                return false;
            }
            open.pop_back();
            continue;
        }
        // Cuts the attributes off: p class="x" becomes p. Without whitespace find_first_of gives
        // npos, and substr then keeps the whole tag.
        const std::string name = tag.substr(0, tag.find_first_of(" \t\n"));
        if (kVoid.count(name) == 0)
            open.push_back(name);
    }
    // What remains was opened but never closed; the innermost element is the one named.
    if (!open.empty())
        problem = "<" + open.back() + "> is never closed";
    return open.empty();
}

// The attempt lines as text in grid order. Flags refer to attempts by their number in this order,
// counted from 1, so without the sort the report's links would lead to the wrong attempts.
std::vector<std::string> FixtureLines() {
    std::vector<Campaign> campaigns = Fixture();
    App::Balance::SortCampaigns(SmallGrid(), campaigns);
    std::vector<std::string> lines;
    for (const Campaign& campaign : campaigns)
        for (const auto& line : campaign.attempts)
            lines.push_back(line.dump());
    return lines;
}

TEST(BalanceReport, IsOneWellFormedPageHoldingItsPlotsAndLinkedFlags) {
    // The shell's command -v succeeds when gnuplot can be found on the path. Without it no plot
    // can be drawn, so the test is skipped instead of failing.
    if (std::system("command -v gnuplot >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "gnuplot is not installed (scripts/setup installs it)";
    const std::string html = App::Balance::ReportHtml(FixtureSummary(), FixtureLines());
    // rfind with position 0 can match just at the very start, so this asks whether the page begins
    // with the doctype.
    ASSERT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    std::string problem;
    EXPECT_TRUE(WellNested(html, problem)) << problem;
    // Four plots drawn, all inline: nothing is fetched from anywhere.
    int plots = 0;
    // Counts "<svg" when whitespace or ">" follows, so an element whose name merely starts with
    // those letters is not taken for a plot.
    for (std::size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 4))
        if (at + 4 < html.size() &&
            (html[at + 4] == '>' || std::isspace(static_cast<unsigned char>(html[at + 4]))))
            ++plots;
    EXPECT_EQ(plots, 4);
    EXPECT_EQ(html.find("no plot"), std::string::npos);
    EXPECT_EQ(html.find(" src="), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);
    // Every link of a flag leads to its attempt line on the page.
    const std::string prefix = "href=\"#line-";
    int links = 0;
    for (std::size_t at = html.find(prefix); at != std::string::npos; at = html.find(prefix, at + 1)) {
        // The seven characters of href="# are skipped, which leaves a target such as line-9 to be
        // looked up as an id.
        const std::size_t start = at + 7;  // past href="#
        const std::size_t end = html.find('"', start);
        ASSERT_NE(end, std::string::npos);
        const std::string target = html.substr(start, end - start);
        ++links;
        EXPECT_NE(html.find("id=\"" + target + "\""), std::string::npos) << target;
    }
    // Without a single link the loop above would have proved nothing.
    EXPECT_GT(links, 0);
    EXPECT_NE(html.find("id=\"line-9\">9: {&quot;level&quot;:3"), std::string::npos);
}

TEST(BalanceReport, WithoutGnuplotThePageSaysSoAndStaysWhole) {
    // A plot program that does not exist stands for a machine without gnuplot. The page must then
    // carry a "no plot" note in place of drawings and still list its flags.
    const std::string html =
        App::Balance::ReportHtml(FixtureSummary(), FixtureLines(), "/nonexistent/gnuplot-for-a-test");
    std::string problem;
    EXPECT_TRUE(WellNested(html, problem)) << problem;
    EXPECT_EQ(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find("no plot"), std::string::npos);
    EXPECT_NE(html.find("wall</b> at level 2 for weak"), std::string::npos);
}

// Children that print an attempt line and then play on until stopped, and one that ends by itself.
TEST(BalanceRunner, StoppedCampaignsKeepTheLinesTheyHadPrinted) {
    StorageTest::ScratchDirectory scratch;
    App::Balance::RunOptions options;
    options.campaigns = {{"weak", 1}, {"weak", 2}, {"good", 1}};
    // As many jobs as campaigns, so they run side by side. With two, the sleeping weak campaigns
    // would hold both places and the good one could not print its line before the stop.
    options.jobs = 3;
    options.liveAttemptsPath = (scratch.path / "attempts.jsonl").string();
    options.logDir = scratch.path.string();
    // Stands in for the real game with shell scripts. The good campaign prints an attempt and a
    // closing summary line, then ends. The weak ones print an attempt and sleep; exec replaces the
    // shell, so the process that was started is the sleeper itself and no child is left behind
    // when it is stopped.
    options.command = [](const App::Balance::CampaignKey& key) -> std::vector<std::string> {
        const std::string attempt = R"({"level":1,"boss":false,"won":true,"seconds":9.5})";
        if (key.skill == "good")
            return {"/bin/sh", "-c", "echo '" + attempt + "'; echo '{\"levels_won\":1}'"};
        return {"/bin/sh", "-c", "echo '" + attempt + "'; exec sleep 60"};
    };
    // Set by the watcher thread while RunCampaigns runs on this one, hence atomic. The options
    // hold just its address, so it has to outlive the run.
    std::atomic<bool> stop{false};
    options.stop = &stop;
    // Runs on its own thread because RunCampaigns does not return until its campaigns have ended
    // or been stopped.
    std::thread watcher([&] {
        // Stops once all three lines are on disk (or after 30 s, for the test to fail rather than hang).
        for (int i = 0; i < 3000; ++i) {
            if (AppTest::JsonLines(StorageTest::ReadFile(options.liveAttemptsPath)).size() >= 3)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        stop.store(true);
    });
    const App::Balance::RunResult result = App::Balance::RunCampaigns(options);
    watcher.join();
    EXPECT_TRUE(result.interrupted);
    ASSERT_EQ(result.campaigns.size(), 3u);
    for (const Campaign& campaign : result.campaigns) {
        ASSERT_EQ(campaign.attempts.size(), 1u) << campaign.key.skill << " " << campaign.key.seed;
        // The scripts print neither skill nor seed, so the runner must have added them from the
        // campaign's key.
        EXPECT_EQ(campaign.attempts[0]["seed"], campaign.key.seed);
        EXPECT_EQ(campaign.attempts[0]["skill"], campaign.key.skill);
        EXPECT_EQ(campaign.attempts[0]["seconds"], 9.5);
        // The good campaign had ended by itself before the stop, so it is not marked interrupted
        // and keeps its exit code of 0.
        EXPECT_EQ(campaign.interrupted, campaign.key.skill != "good") << campaign.key.skill;
        if (campaign.key.skill == "good") {
            EXPECT_EQ(campaign.exitCode, 0);
        }
    }
    // One attempt per campaign: the summary line printed by the good campaign must not end up
    // among the attempts.
    EXPECT_EQ(AppTest::JsonLines(StorageTest::ReadFile(options.liveAttemptsPath)).size(), 3u);
}

// The folder's files with what describes the run itself left out.
ordered_json WithoutRunMembers(ordered_json json) {
    // Goes through objects and arrays at any depth and drops the members that IsRunMember names,
    // so results of separate runs can be compared. Arrays keep their length and order. The
    // argument is a copy, so the caller's value is unchanged.
    if (json.is_object()) {
        ordered_json out = ordered_json::object();
        for (auto& [name, value] : json.items())
            if (!App::Balance::IsRunMember(name))
                out[name] = WithoutRunMembers(value);
        return out;
    }
    if (json.is_array())
        for (auto& value : json)
            value = WithoutRunMembers(value);
    return json;
}

TEST(BalanceCommand, FourShardsMergedEqualTheWholeRun) {
    AppTest::CommandRunner runner;
    const std::string root = runner.scratch.path.string();
    // Two skills with two seeds are four campaigns, so splitting the grid by four leaves one
    // campaign to each shard.
    const std::string grid = " balance --levels 1-3 --seeds 2 --skills weak,good --jobs 2 --max-seconds 900";
    const auto whole =
        runner.RunAsIs("--save '" + root + "/parent.db'" + grid + " --out '" + root + "/whole'");
    ASSERT_EQ(whole.exitCode, 0) << whole.out << whole.err;
    std::string shards;
    for (int i = 0; i < 4; ++i) {
        // Each shard writes to a folder of its own. The quoted folder names are gathered in shards
        // and handed to the report command together.
        const std::string dir = root + "/shard" + std::to_string(i);
        const auto part = runner.RunAsIs("--save '" + root + "/parent.db'" + grid + " --shard " +
                                         std::to_string(i) + "/4 --out '" + dir + "'");
        ASSERT_EQ(part.exitCode, 0) << part.out << part.err;
        shards += " '" + dir + "'";
    }
    const auto merged = runner.RunAsIs("--save '" + root + "/parent.db' balance report" + shards +
                                       " --out '" + root + "/merged'");
    ASSERT_EQ(merged.exitCode, 0) << merged.out << merged.err;

    const auto read = [&](const std::string& dir, const std::string& file) {
        return StorageTest::ReadFile(std::filesystem::path(root) / dir / file);
    };
    const auto summary = [&](const std::string& dir) {
        return WithoutRunMembers(ordered_json::parse(read(dir, "summary.json")));
    };
    const ordered_json all = summary("whole");
    EXPECT_EQ(all["campaigns"]["finished"], 4) << all["campaigns"].dump();
    EXPECT_EQ(summary("merged"), all);
    // A shard is measured against the whole grid: with one campaign played, the other three count
    // as missing.
    EXPECT_EQ(summary("shard1")["campaigns"]["missing"], 3);
    const auto attempts = [&](const std::string& dir) {
        std::vector<ordered_json> lines;
        // Each line is turned back into text and parsed again to get the ordered_json that
        // WithoutRunMembers takes.
        for (const auto& line : AppTest::JsonLines(read(dir, "attempts.jsonl")))
            lines.push_back(WithoutRunMembers(ordered_json::parse(line.dump())));
        return lines;
    };
    // Keeps the comparison that follows from passing on two empty lists.
    EXPECT_GE(attempts("whole").size(), 6u);
    EXPECT_EQ(attempts("merged"), attempts("whole"));
    // Compared byte for byte with nothing removed, so the page must not show anything that differs
    // between runs, such as how long they took.
    EXPECT_EQ(read("merged", "report.html"), read("whole", "report.html"));
    // One side is given as a folder and the other as a summary file, so both forms have to be
    // accepted.
    const auto compared = runner.RunAsIs("--save '" + root + "/parent.db' balance compare '" + root +
                                         "/whole' '" + root + "/merged/summary.json'");
    EXPECT_EQ(compared.exitCode, 0) << compared.err;
    EXPECT_EQ(compared.out, "no change\n");
}

}  // namespace

TEST(BalanceCommand, RefusesAGridItCannotPlayBeforeStartingAnything) {
    AppTest::CommandRunner runner;
    const std::string root = runner.scratch.path.string();
    // An array that is never closed, so parsing this table must fail.
    const std::string badTable = runner.WriteFile("bad.json", "[1, 2");
    // The options to refuse, the exit code, and a piece of text the error output must contain.
    struct Case {
        std::string options;
        int exitCode;
        const char* says;
    };
    // Unusable options exit with 2, while a table file that cannot be parsed exits with 1. Shards
    // count from 0, so with four of them the last valid one is 3/4 and 4/4 is refused.
    const Case cases[] = {
        {"--levels 3-1", 2, "--levels 3-1"},     {"--levels 0-2", 2, "--levels 0-2"},
        {"--levels 1-x", 2, "--levels 1-x"},     {"--skills good,good", 2, "--skills"},
        {"--skills good,expert", 2, "--skills"}, {"--shard 4/4", 2, "--shard 4/4"},
        {"--shard 1", 2, "--shard 1"},           {"--table '" + badTable + "'", 1, "malformed"},
    };
    for (const Case& c : cases) {
        // Adds a valid level range when the case has none, so a refusal comes from the option
        // under test and --levels is not given twice.
        const std::string levels = c.options.find("--levels") == std::string::npos ? "--levels 1-2 " : "";
        const auto outcome = runner.RunAsIs("--save '" + root + "/parent.db' balance --seeds 1 " + levels +
                                            c.options + " --out '" + root + "/out'");
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.options << ": " << outcome.err;
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << c.options << ": " << outcome.err;
        // The absence of a summary shows that the command gave up before writing any result.
        EXPECT_FALSE(std::filesystem::exists(root + "/out/summary.json")) << c.options;
    }
}
