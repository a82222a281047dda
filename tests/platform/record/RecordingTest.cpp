// A recording written as a run goes and read back: the very same inputs and checkpoints, a file cut
// anywhere keeps what came before the cut, another format version is refused, and the UI reports what
// it was given once per call.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../storage/StorageTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/record/InputRecorder.h"
#include "platform/record/Recording.h"
#include "platform/record/RecordingRing.h"
#include "platform/record/RecordingWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace Platform;

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

RecordingHeader Header() {
    RecordingHeader header;
    header.info = {{"seed", 7}};
    header.checkpointParts = {"objects", "coins"};
    return header;
}

// A person's grid-aligned drags, a bot's exact floats, negatives, far jumps and the other kinds.
std::vector<InputEvent> Inputs() {
    return {
        {InputKind::ScreenSize, 0, {1080, 1920}, 0},
        {InputKind::PointerDown, 0, {540, 960}, 0},
        {InputKind::PointerMove, 0, {541.25f, 958.5f}, 1},
        {InputKind::PointerMove, 0, {541.25f, 958.5f}, 1},
        {InputKind::PointerMove, 3, {312.734619f, 1201.00012f}, 2},
        {InputKind::PointerMove, 3, {-0.1f, 1e-30f}, 2},
        {InputKind::PointerUp, 3, {100000.0f, -7.75f}, 70},
        {InputKind::Tap, 2147483647, {3.0e9f, 0}, 5000},
        {InputKind::KeyAxes, 0, {-0.70710678f, 0.70710678f}, 5000},
        {InputKind::FrameSeconds, 0, {0.033417f, 0}, 5001},
        {InputKind::PointerDown, 1, {0, 0}, 1LL << 33},
    };
}

class RecordingTest : public ::testing::Test {
protected:
    // Writes Inputs() with a checkpoint every 60 frames up to their last frame, then the end mark.
    std::filesystem::path WriteSample() {
        const auto path = scratch.path / "run.rec";
        std::string error;
        auto writer = RecordingWriter::Open(path.string(), Header(), error);
        EXPECT_TRUE(writer) << error;
        writer->AddInput(Inputs()[0]);
        for (std::size_t i = 1; i < Inputs().size(); ++i) {
            writer->AddInput(Inputs()[i]);
            writer->EndFrame();
            if (i == 5)
                writer->AddCheckpoint(Checkpoint{60, {0xdeadbeef, 12}});
        }
        writer->AddCheckpoint(Checkpoint{1LL << 33, {1, 0xffffffffffffffffull}});
        writer->Finish((1LL << 33) + 1);
        return path;
    }

    StorageTest::ScratchDirectory scratch;
};

TEST_F(RecordingTest, ReadsBackTheSameInputsAndCheckpointsBitForBit) {
    const auto read = Recording::Read(WriteSample().string());
    ASSERT_TRUE(read.ok) << read.error;
    const Recording& r = read.recording;
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.lastFrame, (1LL << 33) + 1);
    EXPECT_EQ(r.header.info["seed"], 7);
    EXPECT_EQ(r.header.checkpointParts, (std::vector<std::string>{"objects", "coins"}));
    const auto expected = Inputs();
    ASSERT_EQ(r.inputs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.inputs[i].kind, expected[i].kind);
        EXPECT_EQ(r.inputs[i].frame, expected[i].frame);
        EXPECT_EQ(r.inputs[i].pointerId, expected[i].pointerId);
        // Exact floats: a replay must feed what the run was given, not something close to it.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(r.inputs[i].position.x),
                  std::bit_cast<std::uint32_t>(expected[i].position.x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(r.inputs[i].position.y),
                  std::bit_cast<std::uint32_t>(expected[i].position.y));
    }
    ASSERT_EQ(r.checkpoints.size(), 2u);
    EXPECT_EQ(r.checkpoints[0].frame, 60);
    EXPECT_EQ(r.checkpoints[0].values, (std::vector<std::uint64_t>{0xdeadbeef, 12}));
    EXPECT_EQ(r.checkpoints[1].frame, 1LL << 33);
    EXPECT_EQ(r.checkpoints[1].values[1], 0xffffffffffffffffull);
}

TEST_F(RecordingTest, AFileCutAnywhereKeepsTheWholeRecordsBeforeTheCut) {
    const std::string bytes = ReadBytes(WriteSample());
    const auto full = Recording::Parse(bytes, "full").recording;
    const std::size_t headerSize = RecordingEncoder::EncodeHeader(Header()).size();
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        const auto cut = Recording::Parse(std::string_view(bytes).substr(0, size), "cut");
        if (size < headerSize) {
            EXPECT_FALSE(cut.ok);
            EXPECT_FALSE(cut.error.empty());
            continue;
        }
        ASSERT_TRUE(cut.ok) << cut.error;
        const Recording& r = cut.recording;
        EXPECT_FALSE(r.complete);
        ASSERT_LE(r.inputs.size(), full.inputs.size());
        for (std::size_t i = 0; i < r.inputs.size(); ++i)
            EXPECT_EQ(r.inputs[i].position, full.inputs[i].position);
        ASSERT_LE(r.checkpoints.size(), full.checkpoints.size());
        for (std::size_t i = 0; i < r.checkpoints.size(); ++i)
            EXPECT_EQ(r.checkpoints[i].values, full.checkpoints[i].values);
        const long long lastInput = r.inputs.empty() ? 0 : r.inputs.back().frame;
        EXPECT_GE(r.lastFrame, lastInput);
    }
}

TEST_F(RecordingTest, AWriterKilledMidRunLeavesEveryFrameItEnded) {
    const auto path = (scratch.path / "killed.rec").string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto writer = RecordingWriter::Open(path, Header(), error);
        for (long long frame = 0; frame < 5000; ++frame) {
            writer->AddInput(InputEvent{InputKind::PointerMove, 1, {static_cast<float>(frame), 2.5f}, frame});
            writer->EndFrame();
        }
        writer->AddInput(InputEvent{InputKind::PointerUp, 1, {0, 0}, 5000});  // never ended
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto read = Recording::Read(path);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_FALSE(read.recording.complete);
    ASSERT_EQ(read.recording.inputs.size(), 5000u);
    EXPECT_EQ(read.recording.inputs.back().position, glm::vec2(4999, 2.5f));
    EXPECT_EQ(read.recording.lastFrame, 4999);
}

TEST_F(RecordingTest, ADamagedByteAnywhereReadsAsARecordingOrAnErrorNeverAFault) {
    const std::string bytes = ReadBytes(WriteSample());
    for (std::size_t at = 0; at < bytes.size(); ++at)
        for (const char value : {'\x00', '\x7f', '\xff'}) {
            std::string damaged = bytes;
            damaged[at] = value;
            const auto read = Recording::Parse(damaged, "damaged");
            EXPECT_TRUE(read.ok || !read.error.empty()) << at;
        }
}

TEST_F(RecordingTest, RefusesAnotherFormatVersionAndFilesThatAreNoRecording) {
    std::string bytes = ReadBytes(WriteSample());
    bytes[5] = 2;  // the version's varint follows the five bytes of magic
    const auto other = Recording::Parse(bytes, "old.rec");
    EXPECT_FALSE(other.ok);
    EXPECT_TRUE(other.wrongVersion);
    EXPECT_NE(other.error.find("old.rec: a recording of format version 2"), std::string::npos) << other.error;

    const auto notOne = Recording::Parse("SQLite format 3", "save.db");
    EXPECT_FALSE(notOne.ok);
    EXPECT_FALSE(notOne.wrongVersion);
    EXPECT_NE(notOne.error.find("not a recording"), std::string::npos) << notOne.error;

    const auto missing = Recording::Read((scratch.path / "none.rec").string());
    EXPECT_FALSE(missing.ok);
}

TEST_F(RecordingTest, ARecordingThatCannotBeCreatedSaysWhy) {
    std::string error;
    EXPECT_FALSE(RecordingWriter::Open((scratch.path / "no" / "such" / "dir.rec").string(), Header(), error));
    EXPECT_FALSE(error.empty());
}

TEST(RecordingRingTest, KeepsTheLastTenMinutesAndSaysWhereTheyStart) {
    struct Case {
        double minutes;   // of play at 60 frames a second, one tap a second
        long long first;  // the first frame the written file holds
    };
    const Case cases[] = {{4, 0}, {10, 0}, {15, 5 * 3600}, {61, 51 * 3600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        RecordingRing ring;
        ring.SetHeader(Header());
        const auto frames = static_cast<long long>(c.minutes * 3600);
        for (long long frame = 0; frame < frames; ++frame) {
            if (frame % 60 == 0)
                ring.AddInput(InputEvent{InputKind::Tap, 0, {static_cast<float>(frame % 1000), 5}, frame});
            if ((frame + 1) % 60 == 0)
                ring.AddCheckpoint(Checkpoint{frame + 1, {static_cast<std::uint64_t>(frame)}});
            ring.EndFrame(frame + 1, 1.0 / 60.0);
        }
        // Cut at whole seconds, never below ten minutes.
        EXPECT_NEAR(static_cast<double>(ring.FirstFrame()), static_cast<double>(c.first), 61.0);
        EXPECT_GE(ring.HeldSeconds(), std::min(c.minutes * 60, 600.0) - 1e-6);
        EXPECT_LT(ring.HeldSeconds(), 601.0);

        const auto read = Recording::Parse(ring.Encode(), "ring");
        ASSERT_TRUE(read.ok) << read.error;
        const Recording& r = read.recording;
        EXPECT_TRUE(r.complete);
        EXPECT_EQ(r.lastFrame, frames);
        ASSERT_FALSE(r.inputs.empty());
        EXPECT_GE(r.inputs.front().frame, ring.FirstFrame());
        EXPECT_LT(r.inputs.front().frame, ring.FirstFrame() + 60);
        EXPECT_EQ(r.inputs.back().frame, (frames - 1) / 60 * 60);
        ASSERT_FALSE(r.checkpoints.empty());
        EXPECT_EQ(r.checkpoints.back().frame, frames);
        EXPECT_EQ(r.header.info.contains("first_frame"), c.first > 0);
        EXPECT_EQ(r.header.info["seed"], 7);
    }
}

// What a recorder attached to the UI hears.
struct HeardLog final : InputRecorder {
    void Record(const InputEvent& input) override { heard.push_back(input); }
    std::vector<InputEvent> heard;
};

TEST(UiRecordingTest, TheUiReportsEachCallGivenFromOutsideOnceBeforeItActs) {
    Engine engine;
    engine.NewScene("t");
    GameObject& hud = engine.CreateObject("HUD");
    hud.AddComponent<Canvas>();
    GameObject& go = engine.CreateObject("button", &hud);
    go.AddComponent<Image>().rectTransform().SetSizeDelta({200, 200});
    Button& button = go.AddComponent<Button>();
    auto& ui = engine.GetSystem<UiSystem>();
    HeardLog log;
    int clicksWhenHeard = -1;
    int clicks = 0;
    button.OnClick.Subscribe([&] { ++clicks; });
    struct Probe final : InputRecorder {
        void Record(const InputEvent& input) override {
            if (input.kind == InputKind::Tap)
                *seen = *clicks;
            inner->Record(input);
        }
        HeardLog* inner;
        int* seen;
        int* clicks;
    } probe;
    probe.inner = &log;
    probe.seen = &clicksWhenHeard;
    probe.clicks = &clicks;
    ui.SetRecorder(&probe);

    ui.Tap({540, 960});  // a down and an up inside: one report
    ui.PointerDown({10, 10}, 4);
    ui.PointerDown({20, 20}, 4);  // a lost release ends the first press inside: not reported
    ui.PointerMove({30, 30}, 4);
    ui.PointerUp({30, 30}, 4);
    ui.SetScreenSize({720, 1280});
    ui.SetScreenSize({720, 1280});  // no change: nothing to report
    ui.SetRecorder(nullptr);
    ui.Tap({360, 640});  // the button's centre on the smaller screen: clicks, unreported

    const std::vector<InputKind> kinds = {InputKind::Tap,         InputKind::PointerDown,
                                          InputKind::PointerDown, InputKind::PointerMove,
                                          InputKind::PointerUp,   InputKind::ScreenSize};
    ASSERT_EQ(log.heard.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(log.heard[i].kind, kinds[i]) << i;
    EXPECT_EQ(log.heard[0].position, glm::vec2(540, 960));
    EXPECT_EQ(log.heard[2].pointerId, 4);
    EXPECT_EQ(clicksWhenHeard, 0);  // heard before the click ran
    EXPECT_EQ(clicks, 2);
}

}  // namespace
