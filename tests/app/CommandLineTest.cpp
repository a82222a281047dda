// The gunarena command line refuses what it cannot honour, before anything runs: a value the option
// cannot hold is never wrapped, clamped or quietly ignored, and the refusal names what is accepted.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/CommandRunner.h"

namespace {

using AppTest::CommandRunner;

// Runs the command with option values it must refuse and with the two extreme seeds, then checks
// exit code, messages and side effects. The first test walks a table of command lines, each in a
// new scratch directory, and expects a refusal that leaves stdout empty and creates no save file.
// The second lets a very short sim run and reads the seed back from the last line it printed. Each
// row of the table also fixes which of the two refusal codes must come back.
constexpr int kRefused = 2;
// CLI11's own code for a value that an option's check turned down.
constexpr int kCheckFailed = 105;

TEST(CommandLineTest, WhatCannotBeHonouredIsRefusedBeforeAnythingRuns) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* explanation;  // part of the message on stderr
        bool ownSave = false;     // the arguments name the store themselves
    };
    // Many values sit just past a limit: 18446744073709551616 is 2^64, which would wrap to seed 0,
    // and 2147483648 is one more than a 32-bit int holds. The '' pairs are for the shell, which
    // passes them on as an empty argument.
    const Case cases[] = {
        {"--save '' sim --frames 1", kRefused, "--save: the path is empty", true},
        {"save --save '' dump", kRefused, "--save: the path is empty", true},
        {"save dump --save ''", kRefused, "--save: the path is empty", true},
        {"--seed -1 sim --frames 1", kRefused,
         "--seed -1: a seed is a whole number from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616 sim --frames 1", kRefused, "from 0 to 18446744073709551615"},
        {"--seed 100000000000000000000000 sim --frames 1", kRefused, "from 0 to 18446744073709551615"},
        {"--seed 1e23 sim --frames 1", kRefused, "from 0 to 18446744073709551615"},
        {"--seed '' sim --frames 1", kRefused, "from 0 to 18446744073709551615"},
        {"sim --levels 1 --max-seconds nan", kRefused, "--max-seconds nan"},
        {"sim --levels 1 --max-seconds inf", kRefused, "--max-seconds inf"},
        {"sim --levels 1 --frames 5", kRefused, "--frames and --levels do not go together"},
        {"sim --frames 5 --levels 1", kRefused, "--frames and --levels do not go together"},
        {"save set '' int 5", kRefused, "the key is empty"},
        {"sim --levels 0", kCheckFailed, "--levels: 0 is not a whole number from 1 to 2147483647"},
        {"sim --levels 2147483648", kCheckFailed, "2147483648 is not a whole number from 1 to 2147483647"},
        {"sim --frames -1", kCheckFailed, "--frames: -1 is not a whole number from 0 to 2147483647"},
        {"sim --levels 1 --max-seconds -4", kCheckFailed, "--max-seconds: -4 is not a number above 0"},
        {"sim --levels 1 --max-seconds 0", kCheckFailed, "0 is not a number above 0"},
        {"table check absent.json --bosses-schedule 0", kCheckFailed,
         "0 is not a whole number from 1 to 2147483647"},
        {"play --frames -1", kCheckFailed, "-1 is not a whole number from 0 to 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        CommandRunner runner;
        // RunAsIs is used because Run would append a second --save and hide the empty path in the
        // rows that test that option.
        const std::string store = c.ownSave ? "" : "--save '" + runner.save.string() + "' ";
        const auto outcome = runner.RunAsIs(store + c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
        EXPECT_NE(outcome.err.find(c.explanation), std::string::npos) << outcome.err;
        // The largest double is about 1.797693134862315e+308, so these two searches catch it in
        // exponent form and written out in full.
        EXPECT_EQ(outcome.err.find("e+308"), std::string::npos) << "a double's limit, not the option's";
        EXPECT_EQ(outcome.err.find("1797693134862315"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "") << "nothing ran";
        EXPECT_FALSE(std::filesystem::exists(runner.save)) << "no store was opened";
        // XDG_DATA_HOME points into the scratch directory, so a command that fell back to its
        // default store would leave the file here.
        EXPECT_FALSE(std::filesystem::exists(runner.DefaultSave())) << "the player's own store was opened";
    }
}

TEST(CommandLineTest, EverySeedFromZeroToTheTopOf64BitsPlaysAsGiven) {
    for (const char* seed : {"0", "18446744073709551615"}) {
        SCOPED_TRACE(seed);
        CommandRunner runner;
        // A run cut short at once: it still prints its summary, seed included.
        const auto sim = runner.Run(std::string("--seed ") + seed + " sim --levels 1 --max-seconds 0.05");
        ASSERT_EQ(sim.exitCode, 3) << sim.err;
        // Ends up holding the summary, which is the last line. With no output it stays empty, and
        // the parse below then fails the test.
        std::string last;
        std::istringstream lines(sim.out);
        for (std::string line; std::getline(lines, line);)
            last = line;
        const auto summary = nlohmann::json::parse(last, nullptr, false);
        ASSERT_FALSE(summary.is_discarded()) << sim.out;
        // Compares text, not numbers: a seed that went through a double would read
        // 1.8446744073709552e+19, and one stored as signed would read -1.
        EXPECT_EQ(summary["seed"].dump(), seed);
    }
}

}  // namespace
