// The destination setters and the controller that switches them, over a real grid: which setter is
// live, what each delivers and when, and the random point rule.
#include <gtest/gtest.h>

#include <vector>

#include "mechanics/AI_MoveTestScene.h"
#include "mechanics/WanderingDestinationSetter.h"

namespace {

using MoveTest::Arena;
using MoveTest::Enemy;

// Every test starts from a new arena and empty lists; entry i of points and entry i of frames
// describe the same delivery, because Record fills both in one callback.
class AI_DestinationSettersTest : public ::testing::Test {
protected:
    // Every destination the enemy's setter controller passes on, with the frame it came in.
    void Record(Enemy& e) {
        // Subscribe before the first order: a setter can deliver inside the MoveTo or RandomMove
        // call, and a later subscription would miss that point.
        e.setters->OnUpdateDestinationPoint.Subscribe([this](const glm::vec3& p) {
            points.push_back(p);
            frames.push_back(arena.engine.time().frameCount);
        });
    }
    Arena arena;
    std::vector<glm::vec3> points;
    std::vector<long long> frames;
};

TEST_F(AI_DestinationSettersTest, OnlyTheChosenSetterIsLiveAndTheOthersAreSwitchedOffWithTheirObjects) {
    Platform::GameObject& hero = arena.Hero({5, 0, 5});
    Enemy& e = arena.MakeEnemy();
    EXPECT_EQ(e.setters->NowDestinationSetter(), nullptr);

    // Each switch below is checked from both sides, the setter that goes live and the one that
    // goes dark, so a controller that only switched things on would fail.
    e.setters->MoveTo(&hero.transform(), 2);
    EXPECT_EQ(e.setters->NowDestinationSetter(), e.toTarget);
    EXPECT_TRUE(e.toTarget->IsEnabled());
    EXPECT_TRUE(e.toTarget->gameObject().ActiveSelf());
    EXPECT_TRUE(e.toTarget->IsUpdating());
    EXPECT_FALSE(e.random->IsEnabled());
    EXPECT_FALSE(e.random->gameObject().ActiveSelf());

    e.setters->RandomMove();
    EXPECT_EQ(e.setters->NowDestinationSetter(), e.random);
    EXPECT_TRUE(e.random->IsEnabled());
    EXPECT_TRUE(e.random->gameObject().ActiveSelf());
    EXPECT_FALSE(e.toTarget->IsEnabled());
    EXPECT_FALSE(e.toTarget->gameObject().ActiveSelf());
    EXPECT_FALSE(e.toTarget->IsUpdating());

    // Stopping leaves no current setter and both setter objects inactive, the same null state as
    // before the first order.
    e.setters->StopMove();
    EXPECT_EQ(e.setters->NowDestinationSetter(), nullptr);
    EXPECT_FALSE(e.random->gameObject().ActiveSelf());
    EXPECT_FALSE(e.toTarget->gameObject().ActiveSelf());
}

TEST_F(AI_DestinationSettersTest, EachRandomMoveDeliversAFreshPointAtOnce) {
    Enemy& e = arena.MakeEnemy();
    Record(e);
    e.setters->RandomMove();
    ASSERT_EQ(points.size(), 1u) << "delivered within the call";
    // The second order finds the random setter already live, so this covers repeated activation:
    // it must still draw and deliver again, not be skipped as already current.
    e.setters->RandomMove();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NE(points[0], points[1]);
    EXPECT_EQ(e.setters->NowDestinationSetter(), e.random);
    EXPECT_EQ(e.move->GetNowTargetPoint(), points[1]) << "the move controller got it too";
}

TEST_F(AI_DestinationSettersTest, AFollowedTargetIsResentEveryPeriodAndANewTargetDoesNotRestartTheRoutine) {
    Platform::GameObject& first = arena.Hero({5, 0, 5});
    Platform::GameObject& second = arena.Hero({-5, 0, 5});
    Enemy& e = arena.MakeEnemy();
    Record(e);
    e.setters->MoveTo(&first.transform(), 2);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], first.transform().Position());
    // One delivery came at the call, the next two follow 6 and 12 frames later, so 13 frames give
    // 3 points; the odd frame keeps the count clear of a period boundary.
    arena.engine.RunFrames(13);
    EXPECT_EQ(points.size(), 3u) << "every 0.1 s, 6 frames";

    // This order falls between two periodic deliveries. It adds one point at once, at index 3,
    // without moving the periodic ones.
    e.setters->MoveTo(&second.transform(), 2);
    EXPECT_TRUE(e.toTarget->IsUpdating());
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points.back(), second.transform().Position())
        << "the new target from the immediate delivery on";
    // Counted from the first order, the switch is at frame 13 and the routine fires again at 18
    // and 24. Running to frame 25 therefore adds exactly two points, at indices 4 and 5.
    arena.engine.RunFrames(12);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points.back(), second.transform().Position());
    EXPECT_EQ(frames[1] - frames[0], 6);
    EXPECT_EQ(frames[2] - frames[1], 6);
    // Index 3 is skipped because it is the extra immediate delivery. A restarted routine would
    // have fired 6 frames after the switch, making this difference 7 instead of 6.
    EXPECT_EQ(frames[4] - frames[2], 6) << "the period runs on: the routine was not restarted";
    EXPECT_EQ(frames[5] - frames[4], 6);
}

TEST_F(AI_DestinationSettersTest, WithoutUpdatesEachActivationDeliversExactlyOnce) {
    Platform::GameObject& hero = arena.Hero({5, 0, 5});
    Enemy& e = arena.MakeEnemy({.toTargetUpdates = false});
    Record(e);
    e.setters->MoveTo(&hero.transform(), 2);
    arena.engine.RunFrames(60);
    EXPECT_EQ(points.size(), 1u);
    // The stop switches the setter off, so the next MoveTo to the same hero counts as a new
    // activation and yields the second point.
    e.setters->StopMove();
    e.setters->MoveTo(&hero.transform(), 2);
    arena.engine.RunFrames(60);
    EXPECT_EQ(points.size(), 2u);
}

TEST_F(AI_DestinationSettersTest, AToTargetSetterWithoutATargetSendsNothingButKeepsRunning) {
    Enemy& e = arena.MakeEnemy();
    Record(e);
    // A null target is accepted. The routine stays alive through 30 frames, five periods, and
    // sends nothing, so the move controller never leaves Stay.
    e.setters->MoveTo(nullptr, 2);
    arena.engine.RunFrames(30);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(e.toTarget->IsUpdating());
    EXPECT_EQ(e.move->moveState, Mechanics::Move::MoveState::Stay);
}

TEST(AI_RandomDestinationTest, TheDestinationIsTheAgentOffsetByTheDrawnNodeAtTheAgentsHeight) {
    // Only one walkable node gives a point the agent can walk to: (3, 4), offsetting the agent at
    // (10, 0.5, -5) to (13, 0.5, -1) at the end of a corridor. The other walkable nodes (the corridor
    // itself) offset it onto walls and must be drawn again.
    Arena arena(41);
    // Everything is blocked first, so the nodes opened below are the only walkable ones.
    for (int z = 0; z < 41; ++z)
        for (int x = 0; x < 41; ++x)
            arena.graph->SetWalkable(x, z, false);
    // Converts world coordinates to node indices: the 41-node grid is centred on the origin, so
    // world (3, 4) is node (23, 24) and world (10, -5) is node (30, 15).
    const auto open = [&](int wx, int wz) { arena.graph->SetWalkable(wx + 20, wz + 20, true); };
    open(3, 4);
    // The corridor runs from the agent's own cell at (10, -5) east to (13, -5), then north to (13,
    // -1). Its first node used as an offset would give (20, -10), which is blocked.
    for (int x = 10; x <= 13; ++x)
        open(x, -5);
    for (int z = -4; z <= -1; ++z)
        open(13, z);
    Enemy& e = arena.MakeEnemy({.position = {10, 0.5f, -5}});
    // Draws are random, so one correct answer could be luck; five in a row also have to get past
    // the rejected corridor nodes.
    for (int i = 0; i < 5; ++i) {
        glm::vec3 p{0};
        ASSERT_TRUE(Mechanics::Move::AI_RandomRadiusDestinationSetter::RandomPoint(*e.agent, p));
        // The height 0.5 comes from the agent, and the comparison is exact.
        EXPECT_EQ(p, glm::vec3(13, 0.5f, -1));
    }
}

TEST(AI_RandomDestinationTest, EveryRandomDestinationInAWalledArenaIsOneTheAgentCanReach) {
    Arena arena;
    arena.Wall({0, 0.5f, 0}, {1, 3, 21});  // splits the arena into two closed halves
    arena.Wall({-5, 0.5f, 3}, {6, 3, 1});  // and a wall inside the enemy's half
    Enemy& e = arena.MakeEnemy({.position = {-5, 0, -5}});
    Platform::GridGraph& g = *arena.graph;
    int fx = 0, fz = 0;
    // The agent's cell is looked up once, since drawing points does not move the agent; the
    // connectivity checks below start from it.
    ASSERT_TRUE(g.CellOf(e.agent->transform().Position(), fx, fz));
    for (int i = 0; i < 200; ++i) {
        glm::vec3 p{0};
        ASSERT_TRUE(Mechanics::Move::AI_RandomRadiusDestinationSetter::RandomPoint(*e.agent, p));
        // The cell must be found before AreConnected is asked, because x and z are meaningful only
        // for a point on the grid. Being walkable is not enough here: the other half is walkable
        // too, but unconnected.
        int x = 0, z = 0;
        ASSERT_TRUE(g.CellOf(p, x, z)) << p.x << ", " << p.z << " is off the grid";
        EXPECT_TRUE(g.AreConnected(g.Index(fx, fz), g.Index(x, z))) << p.x << ", " << p.z;
        EXPECT_LT(p.x, 0.0f) << "never in the other, closed half";
    }
}

TEST(AI_RandomDestinationTest, AGridWithNoWalkableNodeGivesNoDestinationInsteadOfHanging) {
    Arena arena(5);
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x)
            arena.graph->SetWalkable(x, z, false);
    Enemy& e = arena.MakeEnemy();
    // This order must return although no draw can succeed; a search that retried until it found a
    // node would never reach the checks.
    e.move->RandomMove();
    arena.engine.RunFrames(5);
    EXPECT_EQ(e.moves, 0);
    EXPECT_FALSE(e.agent->HasDestination());
}

TEST(WanderingDestinationSetterTest, WandersFromPointToPointOnTheFloor) {
    Arena arena;
    arena.Wall({0, 0.5f, -2.5f}, {1, 3, 16});
    Platform::GameObject& go = arena.engine.CreateObject("wanderer");
    go.transform().SetPosition({-5, 0, -5});
    // The speed is set before the setter is added. No move controller is involved here: the
    // wanderer drives the agent by itself.
    go.AddComponent<Platform::PathAgent>().maxSpeed = 6;
    go.AddComponent<WanderingDestinationSetter>();
    auto* agent = go.GetComponent<Platform::PathAgent>();
    std::vector<glm::vec3> destinations;
    // Twenty seconds at 60 frames a second, time for several legs around the wall.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        arena.engine.Step();
        // Only changes are recorded, so a destination held for many frames counts once and the
        // size of the list tells how many were chosen in turn.
        if (destinations.empty() || destinations.back() != agent->destination)
            destinations.push_back(agent->destination);
        EXPECT_TRUE(arena.OnFloor(go.transform().Position()));
    }
    EXPECT_GE(destinations.size(), 4u);
    for (const glm::vec3& d : destinations)
        EXPECT_TRUE(arena.OnFloor(d));
}

}  // namespace
