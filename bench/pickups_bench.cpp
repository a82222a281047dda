// The pickups' costs: the power-up generator's search for a walkable place on a large grid that is
// partly walls, and one frame of a level with what pickups put into it at their busiest (three
// power-ups and three glows from the shipped templates, six treasure boxes, 40 coins in flight from
// eight bursts of five; new bursts whenever the last have landed).
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include <memory>

#include "generators/PowerUpGenerator.h"
#include "pickups/CoinPoolManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/navigation/GridGraph.h"

namespace {

void BM_PlaceSearchOn100By100GridWith30PercentWalls(benchmark::State& state) {
    Platform::Log::SetLevel(Platform::Log::Level::Error);
    Platform::GridGraphSettings settings;
    settings.width = 100;
    settings.depth = 100;
    Platform::GridGraph grid(settings);
    Platform::Random layout(7);
    for (int x = 0; x < grid.Width(); ++x)
        for (int z = 0; z < grid.Depth(); ++z)
            if (layout.Value() < 0.3f)
                grid.SetWalkable(x, z, false);
    Platform::Random random(11);
    glm::vec3 place{0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(PowerUpGenerator::FindWalkablePlace(grid, random, place));
        benchmark::DoNotOptimize(place);
    }
}
BENCHMARK(BM_PlaceSearchOn100By100GridWith30PercentWalls);

void BM_FrameWithPowerUpsGlowsBoxesAndFortyFlyingCoins(benchmark::State& state) {
    Platform::Log::SetLevel(Platform::Log::Level::Error);
    Platform::Engine engine;
    engine.NewScene("level");
    Platform::ContentLibrary& content = engine.Content();
    const char* powerUps[] = {"Pickups/PowerUpHealth", "Pickups/PowerUpSniper", "Pickups/PowerUpSpell"};
    for (int i = 0; i < 3; ++i) {
        const auto x = static_cast<float>(i * 3 - 3);
        engine.Instantiate(*content.Template(powerUps[i]), {x, 0.8f, 8}, glm::quat(1, 0, 0, 0));
        engine.Instantiate(*content.Template("Pickups/LocationGlow"), {x, 0.525f, 12}, glm::quat(1, 0, 0, 0));
    }
    for (int i = 0; i < 6; ++i)
        engine.Instantiate(*content.Template("Pickups/TreasureBox"), {static_cast<float>(i * 2 - 5), 0.5f, 4},
                           glm::quat(1, 0, 0, 0));
    Platform::GameObject& target = engine.CreateObject("Hero");
    target.transform().SetPosition({0, 1, -6});
    Platform::GameObject& poolGo = engine.CreateObject("CoinPool");
    poolGo.SetActive(false);
    auto& pool = poolGo.AddComponent<CoinPoolManager>();
    pool.coin = content.Template("Pickups/Coin");
    pool.target = &target;
    pool.noOfCoins = 40;
    poolGo.SetActive(true);
    engine.RunFrames(2);
    int bursts = 0;
    for (auto _ : state) {
        // Eight boxes' bursts of five, as opened treasure boxes give them, spread over the floor.
        if (pool.AvailableCoins() >= 40) {
            for (int b = 0; b < 8; ++b)
                pool.CreateCoinBlastAt({static_cast<float>(b * 2 - 7), 0.55f, 6}, 5);
            ++bursts;
        }
        engine.Step();
    }
    state.counters["bursts"] = bursts;
}
BENCHMARK(BM_FrameWithPowerUpsGlowsBoxesAndFortyFlyingCoins);

}  // namespace

BENCHMARK_MAIN();
