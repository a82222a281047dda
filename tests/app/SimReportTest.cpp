// What `gunarena sim` shows a person at a terminal: one readable line per level attempt, the summary
// and how to play in a window; JSON for a script, or with --json.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "app/CommandRunner.h"
#include "app/SimReport.h"

namespace {

using AppTest::CommandRunner;

constexpr const char* kWindowHint =
    "To play in a window: gunarena play (scripts/run in a checkout), where there is a display\n";

TEST(SimReportTest, EachKindOfLineReadsAsASentenceWhateverKeysComeAndGo) {
    struct Case {
        const char* json;
        std::string readable;
    };
    const Case cases[] = {
        {R"({"level":3,"boss":false,"won":true,"seconds":41.26,"kills":12,"coins":35,"talent":null})",
         "level 3: won after 41.3 s, 12 kills, 35 coins\n"},
        {R"({"level":5,"boss":true,"won":false,"seconds":63,"kills":4,"coins":20,"revives":1})",
         "level 5 (boss): lost after 63.0 s, 4 kills, 20 coins\n"},
        {R"({"level":2,"boss":false,"quit":true,"seconds":10,"kills":1,"coins":3})",
         "level 2: left for the menu after 10.0 s, 1 kill, 3 coins\n"},
        {R"({"level":4,"boss":false,"won":false,"seconds":600,"kills":0,"coins":0,"timed_out":true})",
         "level 4: not finished after 600.0 s, 0 kills, 0 coins\n"},
        // Keys a later build may drop or add: what is missing is left out, what is new is not shown.
        {R"({"level":7,"new_key":{"a":1},"coins":"many"})", "level 7: ended\n"},
        {R"({"levels_won":3,"attempts":4,"simulated_seconds":212.5,"wall_ms":900,"coins":120,"save_failures":0})",
         std::string("3 levels won in 4 attempts, 212.5 simulated seconds, 120 coins\n") + kWindowHint},
        {R"({"levels_won":1,"attempts":1,"coins":1,"save_failures":2})",
         std::string("1 level won in 1 attempt, 1 coin, 2 saves failed\n") + kWindowHint},
        {R"({"frames":600,"simulated_seconds":10,"wall_ms":80,"save_failures":0})",
         std::string("600 frames played (10.0 simulated seconds)\n") + kWindowHint},
        {R"({"something":"else"})", "{\"something\":\"else\"}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(App::SimReport::Readable(nlohmann::ordered_json::parse(c.json)), c.readable);
    }
}

// `sim` run under `script`, which gives it a terminal for stdout (and stderr, hence no log), as a
// person's shell does; the terminal's line ends read as plain ones.
std::string OnATerminal(const CommandRunner& runner, const std::string& arguments) {
    const auto out = runner.scratch.path / "terminal";
    const std::string command = "script -qec \"'" GUNARENA_BINARY "' --log-level off --save '" +
                                runner.save.string() + "' " + arguments + "\" /dev/null >'" + out.string() +
                                "' </dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string lines;
    for (char ch : StorageTest::ReadFile(out))
        if (ch != '\r')
            lines += ch;
    return lines;
}

TEST(SimReportTest, ATerminalGetsReadableLinesAndJsonStaysForScriptsAndForJson) {
    CommandRunner runner;
    EXPECT_EQ(OnATerminal(runner, "sim --frames 10"),
              std::string("10 frames played (0.2 simulated seconds)\n") + kWindowHint);
    const auto json = AppTest::JsonLines(OnATerminal(runner, "sim --frames 10 --json"));
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["frames"], 10);

    const auto piped = runner.Run("sim --frames 10");
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    const auto lines = AppTest::JsonLines(piped.out);
    ASSERT_EQ(lines.size(), 1u) << piped.out;
    EXPECT_EQ(lines[0]["frames"], 10);
}

}  // namespace
