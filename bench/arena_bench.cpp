// The arena workload (ArenaWorkload.h) frame by frame under Google Benchmark: one iteration is one
// engine frame after the warm-up, at the typical and the stress sizes. `gunarena bench arena` prints
// the workload's own figures (mean, p50, p99 over its 600 measured frames) for every size.
#include <benchmark/benchmark.h>

#include "ArenaWorkload.h"

namespace {

void BM_ArenaFrame(benchmark::State& state) {
    const Arena::Size size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    Arena::ArenaWorkload workload(size);
    workload.Engine().RunFrames(Arena::kWarmupFrames);
    double live = 0;
    long long frames = 0;
    for (auto _ : state) {
        workload.Engine().Step();
        live += static_cast<double>(workload.Controller().Live());
        ++frames;
    }
    state.counters["live_bullets"] = frames > 0 ? live / static_cast<double>(frames) : 0;
    state.counters["escaped"] = static_cast<double>(workload.Controller().escaped);
    state.SetLabel("E=" + std::to_string(size.enemies) + " B=" + std::to_string(size.bullets));
}
BENCHMARK(BM_ArenaFrame)->Args({10, 50})->Args({300, 2000})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
