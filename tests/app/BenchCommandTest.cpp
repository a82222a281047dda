// `gunarena bench arena` must run the workload as it is written, whatever the game's project file
// says about its own layers: bullets end at walls and on the hero, none escapes the arena, the air
// holds close to B bullets, and every frame takes one physics step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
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

    std::istringstream diagnostics(run.err);
    int diagnosed = 0;
    while (std::getline(diagnostics, line)) {
        int e = 0, b = 0, spawned = 0, wall = 0, hero = 0, lifetime = 0, escaped = 0;
        double steps = 0;
        if (std::sscanf(
                line.c_str(),
                "arena E=%d B=%d: spawned %d, removed wall %d hero %d lifetime %d, escaped %d, physics "
                "steps per frame %lf",
                &e, &b, &spawned, &wall, &hero, &lifetime, &escaped, &steps) != 8)
            continue;
        SCOPED_TRACE(line);
        ++diagnosed;
        EXPECT_GT(wall, 0) << "bullets end at the walls";
        EXPECT_GT(hero, 0) << "and on the hero";
        EXPECT_EQ(escaped, 0) << "none leaves the arena";
        EXPECT_DOUBLE_EQ(steps, 1.0);
    }
    EXPECT_EQ(diagnosed, 2) << run.err;
}

}  // namespace
