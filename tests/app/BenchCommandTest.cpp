// `gunarena bench arena` must run the workload as it is written, whatever the game's project file
// says about its own layers: bullets end at walls and on the hero, none escapes the arena, the air
// holds close to B bullets, and every frame takes one physics step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>
#include <sstream>
#include <string>

#include "app/CommandRunner.h"

namespace {

using AppTest::CommandRunner;

TEST(BenchCommandTest, TheArenaWorkloadRunsAsWrittenAndCountsShowIt) {
    CommandRunner runner;
    const auto run = runner.Run("bench arena --sizes 10:50,30:210");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::istringstream lines(run.out);
    std::string line;
    int sizes = 0;
    while (std::getline(lines, line)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        SCOPED_TRACE(line);
        ++sizes;
        EXPECT_EQ(j["engine"], "gunarena");
        EXPECT_EQ(j["frames"], 600);
        EXPECT_GT(j["mean_us"].get<double>(), 0);
        EXPECT_LE(j["p50_us"].get<double>(), j["p99_us"].get<double>());
        const double b = j["B"].get<double>();
        EXPECT_GT(j["live_bullets_mean"].get<double>(), 0.9 * b) << "the budget keeps the air full";
        EXPECT_LE(j["live_bullets_mean"].get<double>(), b);
    }
    EXPECT_EQ(sizes, 2);

    const std::regex counts(
        R"(arena E=(\d+) B=(\d+): spawned (\d+), removed wall (\d+) hero (\d+) lifetime (\d+), escaped (\d+), )"
        R"(physics steps per frame ([0-9.]+))");
    int diagnosed = 0;
    for (std::sregex_iterator it(run.err.begin(), run.err.end(), counts), end; it != end; ++it) {
        const std::smatch& m = *it;
        SCOPED_TRACE(m.str());
        ++diagnosed;
        EXPECT_GT(std::stoi(m[4]), 0) << "bullets end at the walls";
        EXPECT_GT(std::stoi(m[5]), 0) << "and on the hero";
        EXPECT_EQ(std::stoi(m[7]), 0) << "none leaves the arena";
        EXPECT_EQ(m[8], "1.000");
    }
    EXPECT_EQ(diagnosed, 2) << run.err;
}

}  // namespace
