// The physics of a busy arena: 300 character capsules walking and 2,000 small bullet triggers flying,
// inside a floor and four walls. Bullets meet only walls and capsules (the layer matrix keeps them from
// each other), as in the game. Reported: the whole physics work of a frame (every Move, every bullet
// moved by hand, then the step with its trigger notifications), and the step alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace {

// Fills a walled square with walking capsules and flying trigger spheres, then drives the physics
// world by hand instead of through whole engine frames. BusyArena keeps each moving object and its
// step per frame at the same index of two parallel lists. MoveEverything applies those steps and
// Step lets the world react, so a frame is the first followed by the second. The two benchmarks
// run the same pair and differ only in whether the moves are on the clock.
constexpr int kCapsuleLayer = 9;
constexpr int kBulletLayer = 10;
constexpr int kWallLayer = 11;

class BusyArena {
public:
    BusyArena(int capsules, int bullets) {
        engine.NewScene("bench");
        world = &engine.GetSystem<Platform::PhysicsWorld>();
        // Without this, 2,000 bullets would make up to 1,999,000 bullet pairs to consider.
        world->IgnoreLayerCollision(kBulletLayer, kBulletLayer);
        // The floor's top is at y = 0. The walls' inner faces are at 20 and their centres at 20.5;
        // the x walls are 42 long to close the corners.
        Box({0, -0.5f, 0}, {40, 1, 40});
        Box({20.5f, 1, 0}, {1, 2, 42});
        Box({-20.5f, 1, 0}, {1, 2, 42});
        Box({0, 1, 20.5f}, {40, 2, 1});
        Box({0, 1, -20.5f}, {40, 2, 1});
        // The fixed seed repeats the same layout on each run. Capsules draw first, so changing
        // their number also changes where the bullets start.
        Platform::Random rng(7);
        for (int i = 0; i < capsules; ++i) {
            auto& go = engine.CreateObject("capsule");
            go.SetLayer(kCapsuleLayer);
            // Rows of 20, so 300 capsules fill 15 rows, from z = -18 to 15.6. A 17th row would
            // start at z = 20.4, inside the wall.
            go.transform().SetPosition(
                {static_cast<float>(i % 20) * 1.9f - 19.0f, 1.0f, static_cast<float>(i / 20) * 2.4f - 18.0f});
            auto& mover = go.AddComponent<Platform::CharacterMover>();
            mover.SetRadius(0.4f);
            mover.SetHeight(1.8f);
            movers.push_back(&mover);
            const float a = rng.Range(0.0f, 6.2831853f);
            // 0.05 units a frame is 3 units a second at 60 steps; the bullets' 1/6 is 10.
            walk.emplace_back(std::cos(a) * 0.05f, 0.0f, std::sin(a) * 0.05f);
        }
        for (int i = 0; i < bullets; ++i) {
            auto& go = engine.CreateObject("bullet");
            go.SetLayer(kBulletLayer);
            go.transform().SetPosition({rng.Range(-19.5f, 19.5f), 1.0f, rng.Range(-19.5f, 19.5f)});
            auto& sphere = go.AddComponent<Platform::SphereCollider>();
            sphere.SetRadius(0.1f);
            sphere.SetIsTrigger(true);
            shots.push_back(&go.transform());
            const float a = rng.Range(0.0f, 6.2831853f);
            flight.emplace_back(std::cos(a) / 6.0f, 0.0f, std::sin(a) / 6.0f);
        }
        // Takes the first step over the new colliders before any timing starts.
        world->FixedStep(1.0f / 60.0f);
    }

    void MoveEverything() {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            // Any contact turns the capsule round for the next frame, so it keeps walking instead
            // of pushing against a wall or a neighbour.
            if (movers[i]->Move(walk[i]) != Platform::CollisionFlags::None)
                walk[i] = -walk[i];
        }
        for (std::size_t i = 0; i < shots.size(); ++i) {
            glm::vec3 p = shots[i]->Position() + flight[i];
            // Leaving the arena wraps round to the far side, so the density stays the same.
            if (p.x > 20.5f)
                p.x -= 41.0f;
            // A wrap moves by 41, the distance between wall centres: 20.6 becomes -20.4, which
            // does not trip this check and wrap back.
            if (p.x < -20.5f)
                p.x += 41.0f;
            if (p.z > 20.5f)
                p.z -= 41.0f;
            if (p.z < -20.5f)
                p.z += 41.0f;
            shots[i]->SetPosition(p);
        }
    }

    void Step() { world->FixedStep(1.0f / 60.0f); }

private:
    void Box(const glm::vec3& at, const glm::vec3& size) {
        auto& go = engine.CreateObject("box");
        go.SetLayer(kWallLayer);
        go.transform().SetPosition(at);
        go.AddComponent<Platform::BoxCollider>().SetSize(size);
    }

    // Owns every object that the pointers below refer to.
    Platform::Engine engine;
    Platform::PhysicsWorld* world = nullptr;
    std::vector<Platform::CharacterMover*> movers;
    std::vector<glm::vec3> walk;
    std::vector<Platform::Transform*> shots;
    std::vector<glm::vec3> flight;
};

void BM_PhysicsFrame(benchmark::State& state) {
    BusyArena arena(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        arena.MoveEverything();
        arena.Step();
    }
    state.SetLabel(std::to_string(state.range(0)) + " capsules moved, " + std::to_string(state.range(1)) +
                   " triggers moved, one step");
}
BENCHMARK(BM_PhysicsFrame)->Args({300, 2000})->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepOnly(benchmark::State& state) {
    BusyArena arena(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        // The moves still have to run, or the step would see nothing changed since the last one.
        state.PauseTiming();
        arena.MoveEverything();
        state.ResumeTiming();
        arena.Step();
    }
    state.SetLabel("the step: sync, trigger pairs, notifications");
}
BENCHMARK(BM_PhysicsStepOnly)->Args({300, 2000})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
