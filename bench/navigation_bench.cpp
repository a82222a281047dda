// The cost of path search on the arena grid and of agents walking their paths.
// Targets: A* corner to corner on an open 100 x 100 grid within 40 us; 200 agents following paths
// within 0.5 ms per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/navigation/GridGraph.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/PathAgent.h"
#include "platform/navigation/PathFinder.h"

namespace {

using Platform::GridGraph;
using Platform::GridGraphSettings;

GridGraphSettings Arena() {
    GridGraphSettings s;
    s.width = 100;
    s.depth = 100;
    s.nodeSize = 1;
    s.center = {0, 0, 0};
    return s;
}

// Blocks about `share` of the cells at random, keeping both corners open.
void Scatter(GridGraph& g, float share, std::uint64_t seed) {
    Platform::Random random(seed);
    for (int z = 0; z < g.Depth(); ++z)
        for (int x = 0; x < g.Width(); ++x)
            if (random.Value() < share)
                g.SetWalkable(x, z, false);
    g.SetWalkable(0, 0, true);
    g.SetWalkable(g.Width() - 1, g.Depth() - 1, true);
}

void SearchCornerToCorner(benchmark::State& state, float walls) {
    GridGraph g(Arena());
    Scatter(g, walls, 42);
    Platform::PathFinder finder;
    std::vector<int> nodes;
    const int goal = g.NodeCount() - 1;
    Platform::PathStatus status{};
    for (auto _ : state) {
        status = finder.Search(g, 0, goal, nodes);
        benchmark::DoNotOptimize(nodes.data());
    }
    state.counters["expanded"] = finder.LastExpanded();
    state.counters["length"] = finder.LastLength();
    state.counters["complete"] = status == Platform::PathStatus::Complete ? 1 : 0;
}

void BM_AStarOpenGrid(benchmark::State& state) {
    SearchCornerToCorner(state, 0.0f);
}
BENCHMARK(BM_AStarOpenGrid)->Unit(benchmark::kMicrosecond);

void BM_AStarThirtyPercentWalls(benchmark::State& state) {
    SearchCornerToCorner(state, 0.3f);
}
BENCHMARK(BM_AStarThirtyPercentWalls)->Unit(benchmark::kMicrosecond);

// What an agent's SearchPath costs: snapping both ends, the search and the straightening.
void BM_AgentPlanAcrossWalledArena(benchmark::State& state) {
    Platform::Engine engine;
    engine.NewScene("bench");
    auto& nav = engine.GetSystem<Platform::NavigationSystem>();
    GridGraph& g = nav.CreateGraph(Arena());
    Scatter(g, 0.3f, 42);
    std::vector<glm::vec3> points;
    for (auto _ : state) {
        nav.FindPath({-49.5f, 0, -49.5f}, {49.5f, 0, 49.5f}, 0.3f, points);
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["corners"] = static_cast<double>(points.size());
}
BENCHMARK(BM_AgentPlanAcrossWalledArena)->Unit(benchmark::kMicrosecond);

// One engine frame with 200 agents walking long paths through a walled arena (paths planned
// beforehand; the frame holds their updates and the engine's own work).
void BM_TwoHundredAgentsFollowingPaths(benchmark::State& state) {
    Platform::Engine engine;
    engine.NewScene("bench");
    auto& nav = engine.GetSystem<Platform::NavigationSystem>();
    GridGraph& g = nav.CreateGraph(Arena());
    // Long walls with gaps, so paths bend.
    for (int x = 10; x < 100; x += 20)
        for (int z = 0; z < 100; ++z)
            if (z % 30 > 3)
                g.SetWalkable(x, z, false);
    Platform::Random random(5);
    std::vector<Platform::PathAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        Platform::GameObject& go = engine.CreateObject("agent");
        go.transform().SetPosition(
            {-49.5f + static_cast<float>(i % 8), 0, -49.5f + static_cast<float>(i / 8) * 4});
        auto& a = go.AddComponent<Platform::PathAgent>();
        a.maxSpeed = 2;
        a.destination = {49.5f - random.Range(0.0f, 5.0f), 0, random.Range(-49.0f, 49.0f)};
        a.SearchPath();
        agents.push_back(&a);
    }
    engine.Step();  // starts
    for (auto _ : state)
        engine.Step();
    int walking = 0;
    for (auto* a : agents)
        walking += a->ReachedEndOfPath() ? 0 : 1;
    state.counters["still_walking"] = walking;
}
// 1000 frames: 16.7 s at 2 m/s, shorter than every path, so all 200 agents walk in every frame.
BENCHMARK(BM_TwoHundredAgentsFollowingPaths)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
