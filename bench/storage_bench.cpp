// The cost of the save store's durable writes (each one synced to disk before it returns) and of reads.
// The store lives in $GUNARENA_BENCH_DIR when set, else in the system temp directory: measure on the
// file system the game will write to, since the sync dominates (a tmpfs makes it look free).
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ScratchStore {
public:
    ScratchStore() {
        const char* where = std::getenv("GUNARENA_BENCH_DIR");
        std::string pattern =
            ((where != nullptr ? fs::path(where) : fs::temp_directory_path()) / "gunarena-bench-XXXXXX")
                .string();
        if (mkdtemp(pattern.data()) != nullptr)
            directory = pattern;
        path = (directory / "save.db").string();
    }
    ~ScratchStore() {
        std::error_code ec;
        if (!directory.empty())
            fs::remove_all(directory, ec);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    fs::path directory;
    std::string path;
};

// A save as the game makes it after a kill: one int under a fixed key, in a store that already holds
// a game's worth of keys. Each write is timed on its own so the counters give its p50 and p99.
void BM_SaveStoreDurableSetInt(benchmark::State& state) {
    ScratchStore scratch;
    auto opened = Platform::SaveStore::Open(scratch.path);
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    auto& store = *opened.store;
    for (int i = 0; i < 20; ++i)
        store.SetInt("key" + std::to_string(i), i);
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    int coins = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!store.SetInt("coinsAvailable", ++coins))
            state.SkipWithError("write failed");
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // Nearest rank: sorted[ceil(q * n) - 1].
    auto rank = [&](double q) {
        return micros[static_cast<std::size_t>(std::ceil(q * static_cast<double>(micros.size()))) - 1];
    };
    if (!micros.empty()) {
        state.counters["p50_us"] = rank(0.50);
        state.counters["p99_us"] = rank(0.99);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveStoreDurableSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A record list rewritten whole, as the level and firearm lists are. One entry changes each time:
// SQLite skips rewriting a row whose bytes are unchanged, which would leave nothing to sync.
void BM_SaveStoreDurableSetRecordList(benchmark::State& state) {
    ScratchStore scratch;
    auto opened = Platform::SaveStore::Open(scratch.path);
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    std::string levels = "[";
    for (int i = 1; i <= state.range(0); ++i) {
        levels += (i > 1 ? "," : "") + std::string(R"({"LevelName":"Level )") + std::to_string(i) +
                  R"(","IsTakedTalent":false})";
    }
    levels += "]";
    const std::size_t last = levels.rfind("false");
    bool taken = false;
    for (auto _ : state) {
        taken = !taken;
        levels.replace(last, 5, taken ? "true " : "false");
        if (!opened.store->SetString("LevelsData", levels))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(levels.size()));
}
BENCHMARK(BM_SaveStoreDurableSetRecordList)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveStoreGetInt(benchmark::State& state) {
    ScratchStore scratch;
    auto opened = Platform::SaveStore::Open(scratch.path);
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    opened.store->SetInt("levelNo", 12);
    for (auto _ : state)
        benchmark::DoNotOptimize(opened.store->GetInt("levelNo", 1));
}
BENCHMARK(BM_SaveStoreGetInt)->Unit(benchmark::kMicrosecond);

void BM_PreferenceStoreDurableSet(benchmark::State& state) {
    ScratchStore scratch;
    auto opened = Platform::PreferenceStore::Open(scratch.path);
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    std::int64_t n = 0;
    for (auto _ : state) {
        const std::string cookie = "_staging_torvale_session=" + std::to_string(++n);
        if (!opened.store->Set("NetworkCache/_staging_torvale_session", cookie))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_PreferenceStoreDurableSet)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
