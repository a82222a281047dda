// The talents manager on the hero's hot paths and at a pick. A query (each hit, kill and reload asks
// one) with 20 owned talents reads no store (target: 1 µs); a pick reads, changes and durably writes
// the owned list and raises both events (target: 1 ms). The store lives in $GUNARENA_BENCH_DIR when
// set, else in the system temp directory: measure on the file system the game writes to.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "boosters/talents/Talent.h"
#include "boosters/talents/TalentsManager.h"
#include "game_data/GameDataManager.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/SaveStore.h"

namespace {

namespace fs = std::filesystem;
using Boosters::Talents::BuffType;
using Boosters::Talents::NumberType;
using Boosters::Talents::Talent;
using Boosters::Talents::TalentsManager;

constexpr int OwnedTalents = 20;

// An engine over a scratch store, a manager and a catalogue of 20 talents spread over the five kinds.
class TalentsGame {
public:
    TalentsGame() {
        Platform::Log::SetLevel(Platform::Log::Level::Warning);
        const char* where = std::getenv("GUNARENA_BENCH_DIR");
        std::string pattern =
            ((where != nullptr ? fs::path(where) : fs::temp_directory_path()) / "gunarena-bench-XXXXXX")
                .string();
        if (mkdtemp(pattern.data()) != nullptr)
            directory = pattern;
        GameDataManager::ResetRunData();
        auto opened = Platform::SaveStore::Open((directory / "save.db").string());
        save = std::move(opened.store);
        Platform::EngineSettings settings;
        settings.contentDir = (directory / "no-content").string();
        engine = std::make_unique<Platform::Engine>(settings);
        engine->SetStores(save.get(), nullptr);
        engine->NewScene("Level");
        manager = &engine->CreateObject("TalentsManager").AddComponent<TalentsManager>();
        for (int i = 0; i < OwnedTalents; ++i) {
            auto talent = std::make_unique<Talent>();
            talent->key = "Talent" + std::to_string(i);
            talent->nameTalant = "Talent number " + std::to_string(i);
            talent->shortDescription = "A short text a player reads on the card";
            talent->fullDescription = "A longer text that is copied into the owned record and kept there";
            Boosters::Talents::TalentBuffValue entry;
            entry.buffType = static_cast<BuffType>(i % 5);
            entry.numberType = i % 2 == 0 ? NumberType::Parcent : NumberType::Ordinary;
            entry.value = 10;
            talent->buffValues.push_back(entry);
            manager->allTalents.emplace_back(talent.get());
            talents.push_back(std::move(talent));
        }
    }
    ~TalentsGame() {
        engine.reset();
        save.reset();
        GameDataManager::ResetRunData();
        std::error_code ec;
        if (!directory.empty())
            fs::remove_all(directory, ec);
    }
    TalentsGame(const TalentsGame&) = delete;
    TalentsGame& operator=(const TalentsGame&) = delete;

    bool Ready() const { return save != nullptr; }
    void OwnAll() {
        for (const auto& talent : talents)
            manager->AddTalentToPlayer(*talent);
    }

    fs::path directory;
    std::unique_ptr<Platform::SaveStore> save;
    std::unique_ptr<Platform::Engine> engine;
    TalentsManager* manager = nullptr;
    std::vector<std::unique_ptr<Talent>> talents;
};

void BM_BoostedValueWithTwentyOwnedTalents(benchmark::State& state) {
    TalentsGame game;
    if (!game.Ready()) {
        state.SkipWithError("no save store");
        return;
    }
    game.OwnAll();
    float base = 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.manager->GetBoostedTalentValue(base, BuffType::AddToBlockDamage));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoostedValueWithTwentyOwnedTalents);

// A pick of a talent already owned, among 20 owned: read, one level more, write, both events.
void BM_PickWithTwentyOwnedTalents(benchmark::State& state) {
    TalentsGame game;
    if (!game.Ready()) {
        state.SkipWithError("no save store");
        return;
    }
    game.OwnAll();
    int updates = 0;
    game.manager->OnUsedTalentsUpdate.Subscribe([&] { ++updates; });
    std::size_t next = 0;
    for (auto _ : state) {
        game.manager->AddTalentToPlayer(*game.talents[next]);
        next = (next + 1) % game.talents.size();
    }
    benchmark::DoNotOptimize(updates);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PickWithTwentyOwnedTalents)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
