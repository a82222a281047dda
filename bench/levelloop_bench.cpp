// The level loop's hot paths. The hero asks for the closest enemy every frame he stands still, so the
// query (with its marker) runs over a full level of spawned enemies; every kill bursts eight pooled
// coins, so a burst, the coins' return to the pool and one frame of the (otherwise empty) level are
// measured together; and a level load
// spawns a whole table row onto the scene's spawn patterns.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "characters/enemies/DiskFollow.h"
#include "characters/enemies/Enemy_Base.h"
#include "generators/EnemyGenerator.h"
#include "generators/LevelGenerateData.h"
#include "generators/SpawnPattern.h"
#include "mechanics/HealthSystem.h"
#include "pickups/Coin.h"
#include "pickups/CoinPoolManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace {

using Characters::Enemies::Enemy_Base;
using Characters::Enemies::EnemyFightType;

class Level {
public:
    Level() {
        Platform::Log::SetLevel(Platform::Log::Level::Error);
        engine.NewScene("level");
        generator = &engine.CreateObject("EnemyGenerator").AddComponent<Generators::EnemyGenerator>();
        auto marker = std::make_unique<Platform::GameObject>(engine, "TargetDisk");
        marker->AddComponent<DiskFollow>();
        generator->targetMarker = marker.get();
        engine.Content().AddTemplate(std::move(marker));
        for (const EnemyFightType type : {EnemyFightType::Melee, EnemyFightType::Range}) {
            auto root = std::make_unique<Platform::GameObject>(engine, "Kind");
            auto& health = root->AddComponent<Mechanics::Health::HealthSystem>();
            auto& enemy = root->AddComponent<Enemy_Base>();
            enemy.healthSystem = &health;
            enemy.fightType = type;
            generator->enemies.emplace_back(&enemy);
            engine.Content().AddTemplate(std::move(root));
        }
        for (int p = 0; p < 3; ++p) {
            Platform::GameObject& pattern = engine.CreateObject("Pattern");
            for (int i = 0; i < 8; ++i)
                engine.CreateObject("EnemyPos " + std::to_string(i), &pattern)
                    .transform()
                    .SetPosition({static_cast<float>(i * 2 - 7), 1, static_cast<float>(6 + p * 5 + i % 3)});
            pattern.AddComponent<Generators::SpawnPattern>();
        }
    }

    Generators::LevelGenerateData Row(int melee, int range) const {
        Generators::LevelGenerateData row;
        row.Key = "Level 40";
        row.EnemyHealth = 100;
        row.CountMeleeEnemy = melee;
        row.CountRangeEnemy = range;
        return row;
    }

    Platform::Engine engine;
    Generators::EnemyGenerator* generator = nullptr;
};

void BM_GetClosestEnemyOver24Enemies(benchmark::State& state) {
    Level level;
    level.generator->Spawn(level.Row(12, 12));
    float x = 0;
    for (auto _ : state) {
        x = x > 5 ? -5 : x + 0.01f;
        benchmark::DoNotOptimize(level.generator->GetClosestEnemy({x, 1, 0}));
    }
}
BENCHMARK(BM_GetClosestEnemyOver24Enemies);

void BM_SpawnARowOf24Enemies(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        level.generator->Spawn(level.Row(12, 12));
        state.PauseTiming();
        for (const auto& enemy : level.generator->SpawnedEnemies())
            level.engine.Destroy(enemy->gameObject());
        level.generator->ResetGenerator();
        level.engine.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpawnARowOf24Enemies);

void BM_CoinBurstOfEightAndItsReturn(benchmark::State& state) {
    Level level;
    Platform::Engine& engine = level.engine;
    auto coin = std::make_unique<Platform::GameObject>(engine, "Coin");
    coin->AddComponent<Platform::BoxCollider>();
    coin->AddComponent<Platform::Rigidbody>().SetUseGravity(false);
    coin->AddComponent<Coin>();
    Platform::GameObject& go = engine.CreateObject("CoinPool");
    go.SetActive(false);
    auto& pool = go.AddComponent<CoinPoolManager>();
    pool.coin = coin.get();
    pool.noOfCoins = 32;
    engine.Content().AddTemplate(std::move(coin));
    go.SetActive(true);
    for (auto _ : state) {
        pool.CreateCoinBlastAt({0, 0.55f, 0}, 8);
        for (const auto& child : go.Children())
            if (child->ActiveSelf())
                pool.CollectCoin(*child);
        // A frame goes by between kills; it also lets the engine drop the cancelled delayed calls.
        engine.Step();
    }
    state.counters["made"] = pool.MadeCoins();
}
BENCHMARK(BM_CoinBurstOfEightAndItsReturn);

}  // namespace

BENCHMARK_MAIN();
