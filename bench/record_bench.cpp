// What recording costs a frame: a bot's frame (one drag with exact floats, handed to the operating
// system at the frame's end), an idle frame, the same into the window's ten-minute ring, and the
// UI's report of a pointer call to an attached recorder. Target: at most 1 µs a frame.
// The checkpoints (every 60 frames) and a replay's speed against sim are timed as whole processes
// by bench/replay_bench.sh.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/record/InputRecorder.h"
#include "platform/record/RecordingRing.h"
#include "platform/record/RecordingWriter.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace Platform;

std::string ScratchFile() {
    return (std::filesystem::temp_directory_path() / ("record_bench_" + std::to_string(::getpid()) + ".rec"))
        .string();
}

RecordingHeader Header() {
    RecordingHeader header;
    header.info = {{"seed", 1}};
    header.checkpointParts = {"objects", "health"};
    return header;
}

void BM_RecordBotFrame(benchmark::State& state) {
    const std::string path = ScratchFile();
    std::string error;
    auto writer = RecordingWriter::Open(path, Header(), error);
    long long frame = 0;
    float angle = 0.1f;
    for (auto _ : state) {
        angle += 0.013f;
        writer->AddInput(
            InputEvent{InputKind::PointerMove, 1, {540.0f + 97.3f * angle, 700.0f - 31.7f * angle}, frame});
        writer->EndFrame();
        ++frame;
    }
    writer->Finish(frame);
    writer.reset();
    std::filesystem::remove(path);
}
BENCHMARK(BM_RecordBotFrame);

void BM_RecordIdleFrame(benchmark::State& state) {
    const std::string path = ScratchFile();
    std::string error;
    auto writer = RecordingWriter::Open(path, Header(), error);
    for (auto _ : state)
        writer->EndFrame();
    writer.reset();
    std::filesystem::remove(path);
}
BENCHMARK(BM_RecordIdleFrame);

void BM_RingBotFrame(benchmark::State& state) {
    RecordingRing ring;
    ring.SetHeader(Header());
    long long frame = 0;
    for (auto _ : state) {
        ring.AddInput(
            InputEvent{InputKind::PointerMove, 1, {540.0f + static_cast<float>(frame % 97), 700.0f}, frame});
        ++frame;
        ring.EndFrame(frame, 1.0 / 60.0);
    }
}
BENCHMARK(BM_RingBotFrame);

struct NullRecorder final : InputRecorder {
    void Record(const InputEvent& input) override { benchmark::DoNotOptimize(input); }
};

// The hook's own cost on a pointer call, with and without a recorder (the UI work is the same).
void BM_UiPointerMove(benchmark::State& state) {
    Engine engine;
    engine.NewScene("bench");
    auto& ui = engine.GetSystem<UiSystem>();
    NullRecorder recorder;
    if (state.range(0) != 0)
        ui.SetRecorder(&recorder);
    for (auto _ : state)
        ui.PointerMove({540.0f, 700.0f}, 1);
}
BENCHMARK(BM_UiPointerMove)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
