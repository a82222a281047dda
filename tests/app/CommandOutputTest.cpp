// Output that cannot be written (a full disk, a closed stream) makes a command fail with exit 1 and
// one line on stderr while stderr works; it never passes for a whole result, and never aborts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/CommandRunner.h"

namespace {

using AppTest::CommandRunner;

const char* const kWarnedTable = R"({"values": [["version", "1"],
    ["1", "60", "1", "2", "1", "1", "5", "0"],
    ["1", "70", "1", "2", "1", "1", "5", "0"]]})";
const char* const kMalformedTable = R"({"values": [["version", "1"], ["1", "60", "1"]]})";

std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CommandOutputTest, AWriteThatFailsIsExitOneAndNeverAnAbort) {
    struct Case {
        const char* what;
        const char* arguments;     // "@" stands for the scratch directory, where the tables are
        const char* redirections;  // where the command's streams go instead of the captures
        bool stderrWorks;          // then it holds exactly the one line saying that stdout failed
        bool bigStore = false;     // the dump goes out while it is printed, not only at the end
    };
    const Case cases[] = {
        {"a dump to a full disk", "save dump", ">/dev/full", true},
        {"a dump bigger than the stdout buffer", "save dump", ">/dev/full", true, true},
        {"a dump with neither stream working", "save dump", ">/dev/full 2>&-", false, true},
        {"a dump to a closed stdout", "save dump", ">&-", true},
        {"a value got to a full disk", "save get greeting", ">/dev/full", true},
        {"a missing value with stderr closed", "save get absent", "2>&-", false},
        {"a missing value with stderr full", "save get absent", "2>/dev/full", false},
        {"a table summary to a full disk", "table check @/warned.json", ">/dev/full", true},
        {"table warnings to a full stderr", "table check --json @/warned.json", ">/dev/null 2>/dev/full",
         false},
        {"a malformed table with stderr closed", "table check @/malformed.json", "2>&-", false},
        {"a simulation to a full disk", "sim --frames 1 --log-level off", ">/dev/full", true},
        {"a level run to a full disk", "sim --levels 1 --log-level off", ">/dev/full", true},
        {"the help to a full disk", "--help", ">/dev/full", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandRunner runner;
        runner.WriteFile("warned.json", kWarnedTable);
        runner.WriteFile("malformed.json", kMalformedTable);
        const std::string store = "--save '" + runner.save.string() + "' ";
        ASSERT_EQ(runner.RunAsIs(store + "save set greeting string hello").exitCode, 0);
        if (c.bigStore) {
            ASSERT_EQ(runner.RunAsIs(store + "save set long string " + std::string(20000, 'x')).exitCode, 0);
        }
        std::string arguments = c.arguments;
        if (const auto at = arguments.find('@'); at != std::string::npos)
            arguments.replace(at, 1, runner.scratch.path.string());

        const auto outcome = runner.RunAsIs(store + arguments, c.redirections);
        EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
        if (c.stderrWorks) {
            EXPECT_EQ(Lines(outcome.err), 1u) << outcome.err;
            EXPECT_NE(outcome.err.find("stdout"), std::string::npos) << outcome.err;
        }
    }
}

TEST(CommandOutputTest, AFailingLogLeavesTheResultAndTheExitCodeAlone) {
    // The log writes to stderr on its own: losing its lines loses nothing the command was asked for.
    for (const char* redirections : {"2>/dev/full", "2>&-"}) {
        SCOPED_TRACE(redirections);
        CommandRunner runner;
        const auto sim = runner.RunAsIs(
            "--save '" + runner.save.string() + "' sim --frames 1 --log-level trace", redirections);
        EXPECT_EQ(sim.exitCode, 0);
        EXPECT_NE(sim.out.find("\"frames\":1"), std::string::npos) << sim.out;
    }
}

}  // namespace
