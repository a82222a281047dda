// `--trace FILE` through the command: the lines the shipped game writes, their frame and time, the
// game components they name, the same file for the same seed, and a file that cannot be written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "app/CommandRunner.h"
#include "platform/core/TypeInfo.h"
#include "platform/storage/StorageTestSupport.h"

namespace {

using AppTest::CommandRunner;

// Runs `sim` with --trace and reads back the file it leaves, one JSON object per line. This helper
// puts the trace in the runner's scratch folder and returns the whole text once the command has
// ended; it uses EXPECT because gtest's ASSERT macros cannot leave a function that returns a
// value. The tests then walk the lines one by one, compare two runs of one seed as plain text, or
// give a path that cannot be opened.
std::string Trace(const CommandRunner& runner, const std::string& arguments) {
    const std::string path = (runner.scratch.path / "trace.jsonl").string();
    const auto sim = runner.Run(arguments + " --trace '" + path + "'");
    EXPECT_EQ(sim.exitCode, 0) << sim.err;
    return StorageTest::ReadFile(path);
}

TEST(TraceCommandTest, SimWritesWhatTheScreenShowsFrameByFrame) {
    const CommandRunner runner;
    const std::vector<nlohmann::json> lines = AppTest::JsonLines(Trace(runner, "sim --frames 120"));
    ASSERT_FALSE(lines.empty());

    // Starting from 0 makes the first comparison below reject a negative frame as well.
    long long lastFrame = 0;
    int firstLines = 0, gameComponents = 0, laterUiLines = 0;
    for (const auto& line : lines) {
        // These are asserted because reading a missing key of a const object, or converting a
        // value of the wrong type, would break the test itself instead of failing it.
        ASSERT_TRUE(line.contains("frame") && line["frame"].is_number_integer()) << line;
        ASSERT_TRUE(line.contains("t") && line["t"].is_number()) << line;
        const long long frame = line["frame"];
        EXPECT_GE(frame, lastFrame) << "lines come in the order of the frames: " << line;
        EXPECT_LE(frame, 120) << line;
        // Several lines may share a frame, so only a step backwards fails. The tolerance on the
        // time leaves room for three decimals: frame 1 is 0.016667 s, and 0.017 is off by 0.00033.
        lastFrame = frame;
        // Headless, every frame is 1/60 s of game time at time scale 1 (the menu does not pause).
        EXPECT_NEAR(line["t"].get<double>(), static_cast<double>(frame) / 60.0, 0.0006) << line;
        EXPECT_TRUE(line.contains("ui") || line.contains("audio") || line.contains("device")) << line;
        if (frame > 0 && line.contains("ui"))
            ++laterUiLines;
        // A line with a kind introduces an element and is checked in full; lines without one have
        // passed the checks above and need no more.
        if (!line.contains("kind"))
            continue;
        ++firstLines;
        EXPECT_TRUE(line.contains("active")) << "a first line carries every property: " << line;
        const std::string kind = line["kind"];
        EXPECT_TRUE(kind == "panel" || kind == "button" || kind == "text" || kind == "image" ||
                    kind == "slider")
            << line;
        ASSERT_TRUE(line["components"].is_array()) << line;
        for (const auto& name : line["components"]) {
            // Names are looked up in this test program's own type registry, so a component traced
            // under a name that is not registered fails here.
            const Platform::TypeInfo* type = Platform::TypeRegistry::Get().Find(name.get<std::string>());
            ASSERT_NE(type, nullptr) << line;
            EXPECT_FALSE(type->IsEngineKind()) << "only the game's components are listed: " << line;
            ++gameComponents;
        }
    }
    EXPECT_EQ(lines.front()["frame"], 0) << "the first scene's screen is frame 0";
    // These counts guard the loop: without them a trace with no first lines would pass every check
    // inside it.
    EXPECT_GT(firstLines, 10) << "the HUD and the panels are all there";
    EXPECT_GT(gameComponents, 0) << "the panels' own components are named";
    EXPECT_GT(laterUiLines, 0) << "the frames after the first write what changed (the start panel shows)";
}

TEST(TraceCommandTest, TheSameSeedWritesTheSameTrace) {
    const CommandRunner first, second;
    const std::string a = Trace(first, "sim --levels 1 --seed 5");
    const std::string b = Trace(second, "sim --levels 1 --seed 5");
    // Two empty traces would also be equal, so one is checked for content first.
    EXPECT_FALSE(a.empty());
    // EXPECT_TRUE on the comparison keeps a failure from printing both traces in full, as
    // EXPECT_EQ would.
    EXPECT_TRUE(a == b) << "the traces of two runs of seed 5 differ";
    EXPECT_NE(a.find("\"click\":true"), std::string::npos) << "the bot's taps are clicks like a person's";
}

TEST(TraceCommandTest, ATraceFileThatCannotBeOpenedStopsTheRunWithExit2) {
    const CommandRunner runner;
    // The folder "none" is never created, so the file cannot be opened for writing.
    const auto sim =
        runner.Run("sim --frames 10 --trace '" + (runner.scratch.path / "none" / "t.jsonl").string() + "'");
    EXPECT_EQ(sim.exitCode, 2);
    EXPECT_NE(sim.err.find("--trace"), std::string::npos) << sim.err;
    EXPECT_EQ(sim.out, "") << "nothing ran";
}

}  // namespace
