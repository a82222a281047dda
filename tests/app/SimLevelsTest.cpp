// `gunarena sim --levels`: the bot plays the shipped game from a fresh save, through the main menu,
// each level, its win, the exit door and on into the next level; the save store follows every win.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandRunner.h"

namespace {

using AppTest::AttemptLines;
using AppTest::BalanceBeforePlay;
using AppTest::CommandRunner;
using AppTest::JsonLines;
using AppTest::Outcome;

// Every field but the wall-clock ones, which differ from run to run.
std::string WithoutWallClock(const std::vector<nlohmann::json>& lines) {
    std::string out;
    // Each line is taken by value, so erasing fields leaves the caller's lines whole.
    for (nlohmann::json line : lines) {
        for (auto it = line.begin(); it != line.end();) {
            // erase hands back the iterator after the removed field, so only the other branch
            // steps forward; stepping in both would skip a field or run past the end.
            if (it.key().find("wall") != std::string::npos)
                it = line.erase(it);
            else
                ++it;
        }
        out += line.dump() + "\n";
    }
    return out;
}

// Reads the store through the program's own "save dump". The answer is -1 both when the output is
// not JSON and when the key is absent, so a stored -1 could not be told from a missing key.
int SavedInt(const CommandRunner& runner, const std::string& key) {
    const Outcome get = runner.Run("save dump");
    // With exceptions switched off, bad output gives a discarded value, which has to be tested
    // before any key is looked up.
    const auto dump = nlohmann::json::parse(get.out, nullptr, false);
    if (dump.is_discarded() || !dump.contains(key))
        return -1;
    return dump[key]["value"].get<int>();
}

TEST(SimLevelsTest, ThreeLevelsFromAFreshSaveAreWonInTurnAndSavedAfterEachWin) {
    CommandRunner runner;
    const Outcome run = runner.Run("sim --levels 3 --seed 1 --max-seconds 1500");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const auto lines = JsonLines(run.out);
    const auto attempts = AttemptLines(run.out);
    ASSERT_GE(attempts.size(), 3u) << run.out;
    const nlohmann::json& summary = lines.back();

    // The level the next attempt should play and the balance it should leave are carried from
    // attempt to attempt. A defeat keeps the level but still adds its coins: from a balance of
    // 100, a lost attempt with 20 coins should save 120, and a win with 30 coins doubled by 30
    // should then save 180.
    int level = 1;
    int coins = BalanceBeforePlay(run.out);  // a fresh save, then the menu's bonus and purchases
    for (const nlohmann::json& attempt : attempts) {
        SCOPED_TRACE(attempt.dump());
        EXPECT_EQ(attempt["level"], level) << "a defeat replays its level, a win goes on to the next";
        // Every fifth level is a boss, so levels 1 to 3 expect false here and level 5 would expect
        // true.
        EXPECT_EQ(attempt["boss"], level % 5 == 0);
        EXPECT_GT(attempt["seconds"].get<double>(), 0);
        coins += attempt["coins"].get<int>() + attempt["double_coins"].get<int>();
        EXPECT_EQ(attempt["saved_coins"], coins)
            << "the coins of every kill and the double-coins reward are saved at once";
        if (attempt["won"].get<bool>()) {
            EXPECT_GT(attempt["kills"].get<int>(), 0);
            EXPECT_GT(attempt["coins"].get<int>(), 0);
            ++level;
        }
        // Checked after the increment above: winning level 1 must already have saved 2, while
        // losing it must leave 1.
        EXPECT_EQ(attempt["saved_level_no"], level) << "a win advances the saved level number";
    }
    // Three wins from level 1 end at 4, however many defeats came between them.
    EXPECT_EQ(level, 4);
    EXPECT_EQ(summary["levels_won"], 3);
    EXPECT_EQ(summary["attempts"], static_cast<int>(attempts.size()));
    EXPECT_EQ(summary["level_no"], 4);
    EXPECT_EQ(SavedInt(runner, "levelNo"), 4);
    EXPECT_EQ(SavedInt(runner, "coinsAvailable"), summary["coins"].get<int>());
    // Only a lower bound, since the sum holds just the opening balance and what the attempts
    // brought in; the exact total is compared with the store above.
    EXPECT_GE(summary["coins"].get<int>(), coins);

    // The next run goes on from the saved level.
    const Outcome next = runner.Run("sim --levels 1 --seed 2 --max-seconds 900");
    ASSERT_EQ(next.exitCode, 0) << next.out << next.err;
    const auto nextLines = JsonLines(next.out);
    const auto nextAttempts = AttemptLines(next.out);
    ASSERT_GE(nextAttempts.size(), 1u);
    // The same runner keeps its store, so this run opens on level 4. Only the first attempt is
    // checked, because a defeat may add more before the win that saves 5.
    EXPECT_EQ(nextAttempts.front()["level"], 4);
    EXPECT_EQ(SavedInt(runner, "levelNo"), 5);
    EXPECT_EQ(SavedInt(runner, "coinsAvailable"), nextLines.back()["coins"].get<int>());
}

TEST(SimLevelsTest, TheSameSeedPlaysTheSameRunApartFromTheWallClock) {
    std::string first;
    // A new runner for each round, so the second does not start from the progress the first one
    // saved.
    for (int run = 0; run < 2; ++run) {
        CommandRunner runner;
        const Outcome sim = runner.Run("sim --levels 2 --seed 7 --bot-skill weak --max-seconds 240");
        // Running out of time (3) is accepted as well: the weak bot need not win both levels in
        // 240 seconds, and a run cut short must still repeat exactly.
        ASSERT_TRUE(sim.exitCode == 0 || sim.exitCode == 3) << sim.err;
        const std::string lines = WithoutWallClock(JsonLines(sim.out));
        if (run == 0)
            first = lines;
        else
            EXPECT_EQ(lines, first);
    }
}

TEST(SimLevelsTest, ARunOutOfSimulatedTimeExitsThreeWithItsSummary) {
    CommandRunner runner;
    // Five simulated seconds are not enough to walk out of the main menu, let alone win a level.
    const Outcome sim = runner.Run("sim --levels 1 --max-seconds 5");
    ASSERT_EQ(sim.exitCode, 3) << sim.err;
    const auto lines = JsonLines(sim.out);
    ASSERT_FALSE(lines.empty());
    const nlohmann::json& summary = lines.back();
    EXPECT_EQ(summary["levels_won"], 0);
    EXPECT_GE(summary["simulated_seconds"].get<double>(), 5.0);
    // The run may overshoot its limit by less than a tenth of a second, so it has to stop soon
    // after the time is up.
    EXPECT_LT(summary["simulated_seconds"].get<double>(), 5.1);
    for (const char* field : {"attempts", "wall_ms", "coins"})
        EXPECT_TRUE(summary.contains(field)) << field;
    EXPECT_NE(sim.err.find("ran out with 0 of 1 levels won"), std::string::npos) << sim.err;
    EXPECT_EQ(SavedInt(runner, "levelNo"), -1) << "nothing was won, so no level number was saved";
}

TEST(SimLevelsTest, BadOptionsAreRefusedBeforeTheGameStarts) {
    CommandRunner runner;
    for (const char* arguments :
         {"sim --levels 0", "sim --levels 2 --bot-skill superb", "sim --levels 1 --max-seconds -4"}) {
        SCOPED_TRACE(arguments);
        const Outcome sim = runner.Run(arguments);
        EXPECT_NE(sim.exitCode, 0);
        // 3 is the code of a run that started and ran out of time, so a refusal must not end with
        // it.
        EXPECT_NE(sim.exitCode, 3);
        EXPECT_EQ(sim.out, "");
    }
}

}  // namespace
