// `sim --record` and `sim --replay`: a bot's run replays to the same lines without the bot, a changed
// input is caught at the first checkpoint after it, a cut file replays up to its cut, and a file of
// another format version is refused. The recording beside this file pins the game's behaviour: when
// a change to the game makes it go apart on purpose, record it again (the command is in the test).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/CommandRunner.h"
#include "platform/record/Recording.h"

namespace {

using AppTest::CommandRunner;
using AppTest::JsonLines;
using AppTest::Outcome;

// The lines of a run without the fields that depend on the machine's speed.
std::vector<nlohmann::json> GameLines(const std::string& out) {
    std::vector<nlohmann::json> lines = JsonLines(out);
    for (auto& line : lines)
        line.erase("wall_ms");
    return lines;
}

class ReplayCommandTest : public ::testing::Test {
protected:
    // One recorded bot run of three levels for the whole suite: recording is the slow part.
    static void SetUpTestSuite() {
        recorder = new CommandRunner();
        recordingPath = new std::string((recorder->scratch.path / "three.rec").string());
        recorded =
            new Outcome(recorder->Run("sim --levels 3 --seed 5 --json --record '" + *recordingPath + "'"));
    }
    static void TearDownTestSuite() {
        delete recorded;
        delete recordingPath;
        delete recorder;
    }

    Outcome Replay(const std::string& path) const { return runner.Run("sim --json --replay '" + path + "'"); }

    std::string WriteBytes(const std::string& name, const std::string& bytes) const {
        return runner.WriteFile(name, bytes);
    }

    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static CommandRunner* recorder;
    static std::string* recordingPath;
    static Outcome* recorded;
    CommandRunner runner;
};

CommandRunner* ReplayCommandTest::recorder = nullptr;
std::string* ReplayCommandTest::recordingPath = nullptr;
Outcome* ReplayCommandTest::recorded = nullptr;

TEST_F(ReplayCommandTest, ABotRunReplaysWithoutTheBotToTheSameLinesAndMatches) {
    ASSERT_EQ(recorded->exitCode, 0) << recorded->err;
    // The replay's own save store holds other progress: the recorded store is put back first.
    ASSERT_EQ(runner.Run("sim --levels 1 --seed 9 --json").exitCode, 0);

    const Outcome replay = Replay(*recordingPath);
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    std::vector<nlohmann::json> lines = GameLines(replay.out);
    ASSERT_FALSE(lines.empty());
    const nlohmann::json result = lines.back();
    lines.pop_back();
    EXPECT_EQ(lines, GameLines(recorded->out));
    EXPECT_EQ(result["result"], "replay matched") << result.dump();
    EXPECT_EQ(result["frames"], result["recorded_frames"]);
    EXPECT_GT(result["checkpoints"].get<int>(), 10);
    EXPECT_FALSE(result.contains("truncated"));
}

TEST_F(ReplayCommandTest, AChangedInputIsNamedAtTheFirstCheckpointAfterIt) {
    ASSERT_EQ(recorded->exitCode, 0) << recorded->err;
    auto read = Platform::Recording::Read(*recordingPath);
    ASSERT_TRUE(read.ok) << read.error;
    Platform::Recording& r = read.recording;
    // The first tap that reached a button (the start panel's): moved to an empty corner, it misses.
    auto tap = std::find_if(r.inputs.begin(), r.inputs.end(),
                            [](const auto& input) { return input.kind == Platform::InputKind::Tap; });
    ASSERT_NE(tap, r.inputs.end());
    const long long tapFrame = tap->frame;

    // The file again from what was read: the same bytes, so the change below is the only one.
    const auto encode = [](const Platform::Recording& recording) {
        std::string out = Platform::RecordingEncoder::EncodeHeader(recording.header);
        Platform::RecordingEncoder encoder;
        std::size_t c = 0;
        for (const auto& input : recording.inputs) {
            while (c < recording.checkpoints.size() && recording.checkpoints[c].frame <= input.frame)
                encoder.AddCheckpoint(out, recording.checkpoints[c++]);
            encoder.AddInput(out, input);
        }
        while (c < recording.checkpoints.size())
            encoder.AddCheckpoint(out, recording.checkpoints[c++]);
        encoder.AddEnd(out, recording.lastFrame);
        return out;
    };
    ASSERT_TRUE(encode(r) == Bytes(*recordingPath));
    tap->position = {1.0f, 1.0f};
    const std::string changed = WriteBytes("changed.rec", encode(r));

    const Outcome replay = Replay(changed);
    EXPECT_EQ(replay.exitCode, 5) << replay.err;
    const std::vector<nlohmann::json> lines = JsonLines(replay.out);
    ASSERT_FALSE(lines.empty());
    const nlohmann::json& result = lines.back();
    EXPECT_EQ(result["result"], "replay went apart") << result.dump();
    const long long frame = result["frame"].get<long long>();
    EXPECT_GT(frame, tapFrame);
    EXPECT_LE(frame, tapFrame + 120) << "the first checkpoints after the missed tap already differ";
    EXPECT_EQ(frame % 60, 0);
    EXPECT_FALSE(result["differed"].get<std::string>().empty());
    EXPECT_NE(replay.err.find("went apart at frame " + std::to_string(frame)), std::string::npos)
        << replay.err;
}

TEST_F(ReplayCommandTest, ACutFileReplaysUpToItsEndAndSaysSo) {
    ASSERT_EQ(recorded->exitCode, 0) << recorded->err;
    const std::string bytes = Bytes(*recordingPath);
    const std::string cut = WriteBytes("cut.rec", bytes.substr(0, bytes.size() / 2));

    const Outcome replay = Replay(cut);
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    const std::vector<nlohmann::json> lines = JsonLines(replay.out);
    ASSERT_FALSE(lines.empty());
    const nlohmann::json& result = lines.back();
    EXPECT_EQ(result["result"], "replay matched") << result.dump();
    EXPECT_EQ(result["truncated"], true);
    EXPECT_EQ(result["frames"], result["recorded_frames"]);
    const auto full = Platform::Recording::Read(*recordingPath).recording.lastFrame;
    EXPECT_LT(result["frames"].get<long long>(), full);
    EXPECT_NE(replay.err.find("no end mark"), std::string::npos) << replay.err;
}

TEST_F(ReplayCommandTest, FilesThatCannotBeReplayedAreRefusedWithAClearMessage) {
    ASSERT_EQ(recorded->exitCode, 0) << recorded->err;
    std::string otherVersion = Bytes(*recordingPath);
    otherVersion[5] = 9;  // the version follows the five bytes of magic
    struct Case {
        std::string file;
        std::string says;
    };
    const Case cases[] = {
        {WriteBytes("v9.rec", otherVersion),
         "a recording of format version 9; this build plays format version 1"},
        {WriteBytes("text.rec", "hello"), "not a recording of this game"},
        {(runner.scratch.path / "missing.rec").string(), "cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Outcome replay = Replay(c.file);
        EXPECT_EQ(replay.exitCode, 2);
        EXPECT_EQ(replay.out, "");
        EXPECT_NE(replay.err.find(c.says), std::string::npos) << replay.err;
    }
}

TEST_F(ReplayCommandTest, TheRecordingCarriesWhatAReplayNeedsToStartTheSameRun) {
    ASSERT_EQ(recorded->exitCode, 0) << recorded->err;
    const auto read = Platform::Recording::Read(*recordingPath);
    ASSERT_TRUE(read.ok) << read.error;
    const nlohmann::json& info = read.recording.header.info;
    EXPECT_EQ(info["seed"], 5);
    EXPECT_EQ(info["command"]["levels"], 3);
    EXPECT_EQ(info["settings"]["ads"], "fill");
    EXPECT_EQ(info["settings"]["table_source"], "content");
    EXPECT_EQ(info["content_hash"].get<std::string>().size(), 16u);
    EXPECT_TRUE(info["game"].contains("version"));
    EXPECT_TRUE(info["save"].is_array());
    EXPECT_TRUE(read.recording.complete);
    // Small: a minute of a bot's play (which aims with exact floats every frame) in a few kilobytes.
    EXPECT_LT(std::filesystem::file_size(*recordingPath), 32u * 1024u);
}

TEST_F(ReplayCommandTest, ReplayAndRecordOptionsThatDoNotGoTogetherAreRefused) {
    const std::string cases[] = {
        "sim --replay x.rec --levels 2",
        "sim --replay x.rec --frames 10",
        "sim --replay x.rec --record y.rec",
    };
    for (const std::string& line : cases) {
        SCOPED_TRACE(line);
        const Outcome outcome = runner.Run(line);
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_NE(outcome.err.find("excludes"), std::string::npos) << outcome.err;
    }
    const Outcome unwritable = runner.Run("sim --frames 5 --record '" +
                                          (runner.scratch.path / "no" / "dir" / "r.rec").string() + "'");
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("cannot write the recording there"), std::string::npos) << unwritable.err;
}

// Recorded with: gunarena --save /tmp/x/save.db sim --levels 1 --seed 2 --record
// tests/app/recordings/first_level.rec (a fresh save). A change that makes this replay go apart changes how
// the game plays: if that was meant, record the file again.
TEST(RecordedFixtureTest, TheFirstLevelPlaysAsRecorded) {
    const auto fixture = std::filesystem::path(__FILE__).parent_path() / "recordings" / "first_level.rec";
    ASSERT_TRUE(std::filesystem::exists(fixture)) << fixture;
    CommandRunner runner;
    const Outcome replay = runner.Run("sim --json --replay '" + fixture.string() + "'");
    const std::vector<nlohmann::json> lines = JsonLines(replay.out);
    ASSERT_FALSE(lines.empty()) << replay.err;
    EXPECT_EQ(lines.back()["result"], "replay matched") << lines.back().dump();
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    ASSERT_GE(lines.size(), 3u);
    // The fresh save's daily bonus and the purchase it pays for come first, as the menu's lines.
    const std::vector<nlohmann::json> attempts = AppTest::AttemptLines(replay.out);
    ASSERT_EQ(attempts.size(), 1u) << replay.out;
    EXPECT_EQ(attempts.front()["level"], 1);
    EXPECT_EQ(attempts.front()["won"], true);
}

}  // namespace
