// Enemies driven by their move controllers over a walled arena, one frame per iteration: half wander
// from random point to random point, half chase a hero who runs in circles (each re-plans every
// 0.1 s) and pause half a second when they reach him. Every enemy walks through its character mover, so a
// frame includes the physics sweeps. Target: 200 enemies within 2 ms per frame (the level benchmark's stress
// case is 300).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "mechanics/AI_DestinationSetterController.h"
#include "mechanics/AI_MoveController.h"
#include "mechanics/AI_RandomRadiusDestinationSetter.h"
#include "mechanics/AI_ToTargetDestinationSetter.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/PathAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"

namespace {

using Mechanics::Move::AI_MoveController;

class ArenaScene {
public:
    explicit ArenaScene(int enemies) {
        engine.NewScene("bench");
        Platform::GridGraphSettings s;
        s.width = 60;
        s.depth = 60;
        s.center = {0, 0, 0};
        s.obstacleMargin = 0.3f;
        engine.GetSystem<Platform::NavigationSystem>().CreateGraph(s);
        // Four pillars and two long walls, as an arena level has.
        Wall({-12, 1, -12}, {3, 2, 3});
        Wall({12, 1, -12}, {3, 2, 3});
        Wall({-12, 1, 12}, {3, 2, 3});
        Wall({12, 1, 12}, {3, 2, 3});
        Wall({0, 1, -20}, {30, 2, 1});
        Wall({0, 1, 20}, {30, 2, 1});

        hero = &engine.CreateObject("hero");
        hero->AddComponent<Platform::CharacterMover>().SetRadius(0.4f);

        Platform::Random placing(7);
        for (int i = 0; i < enemies; ++i) {
            glm::vec3 at{0};
            do {
                at = {placing.Range(-28.0f, 28.0f), 0, placing.Range(-28.0f, 28.0f)};
            } while (std::abs(at.z) > 18.5f && std::abs(at.z) < 21.5f);
            AI_MoveController& move = Enemy(at);
            if (i % 2 == 0) {
                move.OnReachedEndOfPath.Subscribe([&move] { move.RandomMove(); });
                move.RandomMove();
            } else {
                // As a touch fighter does: a short pause next to the hero, then the chase again.
                move.OnReachedEndOfPath.Subscribe([this, &move] {
                    move.Stay(0.5f, [this, &move](bool) { move.MoveTo(&hero->transform(), 1.5f); });
                });
                move.MoveTo(&hero->transform(), 1.5f);
            }
        }
    }

    void Frame() {
        const float t = static_cast<float>(engine.time().time);
        hero->transform().SetPosition({8 * std::cos(t * 0.5f), 0, 8 * std::sin(t * 0.5f)});
        engine.Step();
    }

    Platform::Engine engine;

private:
    void Wall(const glm::vec3& centre, const glm::vec3& size) {
        Platform::GameObject& go = engine.CreateObject("wall");
        go.transform().SetPosition(centre);
        go.AddComponent<Platform::BoxCollider>().SetSize(size);
        go.AddComponent<Platform::NavObstacle>().size = size;
    }

    AI_MoveController& Enemy(const glm::vec3& at) {
        Platform::GameObject& go = engine.CreateObject("enemy");
        go.SetActive(false);
        go.transform().SetPosition(at);
        auto& mover = go.AddComponent<Platform::CharacterMover>();
        mover.SetRadius(0.3f);
        auto& agent = go.AddComponent<Platform::PathAgent>();
        agent.SetMovementDelegate([&mover](const glm::vec3& step) { mover.Move(step); });
        auto& move = go.AddComponent<AI_MoveController>();
        move.maxMoveSpeed = 3;
        Platform::GameObject& holder = engine.CreateObject("destinations", &go);
        auto& setters = holder.AddComponent<Mechanics::Move::AI_DestinationSetterController>();
        setters.destinationSetters.push_back(
            &engine.CreateObject("random", &holder)
                 .AddComponent<Mechanics::Move::AI_RandomRadiusDestinationSetter>());
        setters.destinationSetters.push_back(
            &engine.CreateObject("to target", &holder)
                 .AddComponent<Mechanics::Move::AI_ToTargetDestinationSetter>());
        move.agent = &agent;
        move.destinationSetterController = &setters;
        go.SetActive(true);
        move.Init(go.transform());
        return move;
    }

    Platform::GameObject* hero = nullptr;
};

void BM_MoveControllersFrame(benchmark::State& state) {
    ArenaScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i)
        scene.Frame();  // past the start-up plans, into steady walking
    for (auto _ : state)
        scene.Frame();
    state.counters["enemies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_MoveControllersFrame)->Arg(10)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
