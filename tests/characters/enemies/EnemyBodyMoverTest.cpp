// An enemy's path-following agent walks through the enemy's character mover. Whatever is left of a
// walk when the agent comes to its stop distance has to be walked too, however short: a walk that
// never ends leaves the enemy marching on the spot, and its behaviour loop waits for good.
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <string>

#include "characters/enemies/Enemy_Base.h"
#include "characters/enemies/Types/EnemyBodyMover.h"
#include "mechanics/HealthSystem.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/PathAgent.h"
#include "platform/physics/CharacterMover.h"

namespace {

constexpr float kStopDistance = 0.4f;
constexpr float kSpeed = 2.0f;

struct WalkCase {
    const char* name;
    float distance;  // from the enemy to its destination when the walk starts
};

class EnemyBodyWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(EnemyBodyWalkTest, TheWalkEndsAtTheStopDistance) {
    const WalkCase& c = GetParam();
    Platform::Engine engine;
    engine.NewScene("floor");
    Platform::GridGraphSettings grid;
    grid.width = 20;
    grid.depth = 20;
    grid.nodeSize = 0.5f;
    grid.center = {0, 0, 0};
    engine.GetSystem<Platform::NavigationSystem>().CreateGraph(grid);

    Platform::GameObject& go = engine.CreateObject("Enemy");
    go.transform().SetPosition({-2, 1, 0.25f});
    auto& body = go.AddComponent<Platform::CharacterMover>();
    body.SetRadius(0.5f);
    body.SetHeight(2.0f);
    auto& agent = go.AddComponent<Platform::PathAgent>();
    auto& health = go.AddComponent<Mechanics::Health::HealthSystem>();
    health.Init(100, 100);
    auto& enemy = go.AddComponent<Characters::Enemies::Enemy_Base>();
    enemy.healthSystem = &health;
    Characters::Enemies::Types::EnemyBodyMover::Connect(enemy);
    agent.maxSpeed = kSpeed;
    agent.endReachedDistance = kStopDistance;
    engine.Step();

    const glm::vec3 destination = go.transform().Position() + glm::vec3(c.distance, 0, 0);
    agent.destination = destination;
    agent.SearchPath();
    ASSERT_TRUE(agent.HasPath());

    const int frames = static_cast<int>(c.distance / kSpeed * 60) + 10;
    for (int frame = 0; frame < frames && !agent.ReachedEndOfPath(); ++frame)
        engine.Step();
    EXPECT_TRUE(agent.ReachedEndOfPath()) << "still " << agent.RemainingDistance() << " to go";
    const float left = glm::length(destination - go.transform().Position());
    EXPECT_LE(left, kStopDistance + 1e-4f);
    EXPECT_GE(left, kStopDistance - 2 * body.MinMoveDistance()) << "it stops where it was sent, not past it";
}

INSTANTIATE_TEST_SUITE_P(Walks, EnemyBodyWalkTest,
                         ::testing::Values(
                             // Less than the body's smallest move is left of the whole walk.
                             WalkCase{"OnlyASliverLeft", kStopDistance + 0.0007f},
                             // A full frame's step, then a sliver: how a walk of any length can end.
                             WalkCase{"AStepAndASliver", kStopDistance + kSpeed / 60.0f + 0.0005f},
                             WalkCase{"AnOrdinaryWalk", kStopDistance + 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
