// `gunarena sim --levels` with the analytics log: every attempt the bot makes shows in the log as a
// start (game levels; boss levels send none) and then a win or a defeat, at both services, in the
// order played, whatever the ad network answers; after a win with a double-coins ad ready, the
// bot's request of it follows, with the level the game has moved on to.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandRunner.h"

namespace {

using AppTest::CommandRunner;
using AppTest::JsonLines;
using AppTest::Outcome;

TEST(SimAnalyticsTest, TheLogShowsAStartAndAnEndOfEveryAttemptAtBothServicesInEveryAdsMode) {
    for (const char* ads : {"fill", "nofill", "error"}) {
        SCOPED_TRACE(ads);
        CommandRunner runner;
        // Level 10 is a boss the weak bot loses to at least once with this seed, revive or not.
        ASSERT_EQ(runner.Run("save set levelNo int 9").exitCode, 0);
        const std::string log = (runner.scratch.path / "events.jsonl").string();
        const Outcome run = runner.Run(std::string("sim --levels 2 --seed 5 --bot-skill weak --ads ") + ads +
                                       " --analytics-log '" + log + "'");
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

        std::vector<std::string> expected;
        bool boss = false, defeat = false;
        for (const nlohmann::json& attempt : JsonLines(run.out)) {
            if (!attempt.contains("level"))
                continue;  // the summary
            const std::string level = std::to_string(attempt["level"].get<int>());
            if (!attempt["boss"].get<bool>()) {
                expected.push_back("appmetrica lvl_start " + level);
                expected.push_back("firebase lvl_start " + level);
            }
            // The talent offer of an even level is taken while the level is up.
            if (attempt["talent"].is_string()) {
                expected.push_back("appmetrica talent_chosen " + level);
                expected.push_back("firebase talent_chosen " + level);
            }
            boss = boss || attempt["boss"].get<bool>();
            if (attempt.value("quit", false))
                continue;  // left through the pause menu: no result is sent
            defeat = defeat || !attempt["won"].get<bool>();
            const char* end = attempt["won"].get<bool>() ? "lvl_complite " : "lvl_faild ";
            expected.push_back("appmetrica " + std::string(end) + level);
            expected.push_back("firebase " + std::string(end) + level);
            // An ad that loads (to play or to fail) is ready by the time the win panel shows.
            if (attempt["won"].get<bool>() && std::string(ads) != "nofill") {
                const std::string next = std::to_string(attempt["level"].get<int>() + 1);
                expected.push_back("appmetrica lvl_double_coins_reward " + next);
                expected.push_back("firebase lvl_double_coins_reward " + next);
            }
        }
        ASSERT_TRUE(boss && defeat) << "the run should hold a boss level and a defeat: " << run.out;

        std::vector<std::string> logged;
        for (const nlohmann::json& line : JsonLines(StorageTest::ReadFile(log))) {
            const std::string event = line["event"].get<std::string>();
            // The level's own events; the menu's (the play button, purchases, the daily bonus, the
            // rating and the share) are another story.
            if (event != "lvl_start" && event != "talent_chosen" && event != "lvl_complite" &&
                event != "lvl_faild" && event != "lvl_double_coins_reward")
                continue;
            const nlohmann::json& params = line["params"];
            const bool am = line["provider"] == "appmetrica";
            const nlohmann::json& level = params[am ? "level" : "Level"];
            // Firebase sends the result's level as a number and the others' as text.
            const bool text = !am && event != "lvl_complite" && event != "lvl_faild";
            EXPECT_EQ(level.is_string(), text) << line.dump();
            if (event == "lvl_complite" || event == "lvl_faild") {
                for (const char* name : am ? std::vector<const char*>{"monster_destroyed", "get_coins",
                                                                      "used_revive", "picked_heart"}
                                           : std::vector<const char*>{"Monster_destroyed", "Get_coins",
                                                                      "Used_revive", "Picked_heart"})
                    EXPECT_TRUE(params.contains(name) && params[name].is_number_integer()) << line.dump();
            }
            logged.push_back(
                line["provider"].get<std::string>() + " " + event + " " +
                (level.is_string() ? level.get<std::string>() : std::to_string(level.get<int>())));
        }
        EXPECT_EQ(logged, expected);
    }
}

}  // namespace
