// Engine core costs per frame: updating components, waiting routines, events, process start-up.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace {

class Spinner : public Platform::Component {
    GA_COMPONENT(Spinner, Platform::Component)
protected:
    void Update() override {
        // At 90 degrees a second and a 1/60 s frame this adds 1.5. One subtraction is enough to
        // wrap as long as a frame adds less than 360: 361.5 becomes 1.5.
        angle += speed * engine().time().deltaTime;
        if (angle > 360.0f)
            angle -= 360.0f;
    }

public:
    float angle = 0;
    float speed = 90;
};
GA_REGISTER_COMPONENT(Spinner)

class Counter : public Platform::Component {
    GA_COMPONENT(Counter, Platform::Component)
protected:
    // Almost no work, so its cost is mainly that of the engine's call. It also serves as the host
    // for the waiting routines below.
    void Update() override { ++ticks; }

public:
    long ticks = 0;
};
GA_REGISTER_COMPONENT(Counter)

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    Platform::Engine engine;
    engine.NewScene("bench");
    for (int i = 0; i < state.range(0); ++i) {
        auto& go = engine.CreateObject("o");
        go.AddComponent<Spinner>();
        go.AddComponent<Counter>();
    }
    // One untimed frame, so the components' starts stay out of the measurement.
    engine.Step();
    for (auto _ : state)
        engine.Step();
    state.SetLabel(std::to_string(state.range(0)) + " objects x 2 components");
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Never finishes. At 1/60 s a frame, one wait spans 60,000 frames, so the benchmark measures
// routines that wait, hardly ever ones that resume.
Platform::Routine WaitLong() {
    for (;;)
        co_await Platform::WaitSeconds{1000.0f};
}

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    Platform::Engine engine;
    engine.NewScene("bench");
    auto& host = engine.CreateObject("host").AddComponent<Counter>();
    for (int i = 0; i < state.range(0); ++i)
        host.StartRoutine(WaitLong());
    engine.Step();
    for (auto _ : state)
        engine.Step();
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Sender {
    Platform::Event<Sender, int> OnChanged{this};
};

void BM_EventWithSubscribers(benchmark::State& state) {
    Sender s;
    long sum = 0;
    // Each subscriber adds the raised value, so with 100 of them one Raise(1) adds 100 to sum.
    for (int i = 0; i < state.range(0); ++i)
        s.OnChanged.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) {
        s.OnChanged.Raise(1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EventWithSubscribers)->Arg(100);

// Whole process: `gunarena sim --frames 1`, start to exit.
void BM_SimOneFrameProcess(benchmark::State& state) {
    // The process id keeps benchmarks running at the same time from sharing a save. All iterations
    // of one run use the same file.
    const std::string save = "/tmp/gunarena-bench-" + std::to_string(::getpid()) + ".db";
    const std::string cmd =
        std::string(GUNARENA_BINARY) + " sim --frames 1 --save " + save + " >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0)
            state.SkipWithError("gunarena sim failed");
    }
    // The -wal and -shm files are SQLite's companions to the database; removing one that does not
    // exist does no harm.
    std::remove(save.c_str());
    std::remove((save + "-wal").c_str());
    std::remove((save + "-shm").c_str());
}
// Real time, because the work happens in a child process and this process's CPU time would miss
// it.
BENCHMARK(BM_SimOneFrameProcess)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
