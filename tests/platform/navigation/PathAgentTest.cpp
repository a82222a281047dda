// The path-following agent stepped frame by frame: planning and its flags, walking round walls,
// unreachable destinations, re-planning, long frames and the fall-backs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/navigation/GridGraph.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/PathAgent.h"

namespace {

using Platform::Engine;
using Platform::GameObject;
using Platform::GridGraph;
using Platform::PathAgent;
using Platform::PathStatus;

// Drives a path agent through an engine that advances only when a test steps it, so distances and
// frame counts can be predicted. The fixture makes a scene with an open floor, tests block cells
// straight on that grid, and the agent plans either through SearchPath or RefreshPath at once or
// by itself during a step. Flags, remaining distance and position are then read between frames.
// Flat measures distance in the x-z plane and ignores height, which is how arrival is judged here.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// A 20 x 20 floor of 1 m cells; cell (x, z) has its middle at (x + 0.5, 0, z + 0.5).
class PathAgentTest : public ::testing::Test {
protected:
    // The frame length belongs to the engine's settings and is handed over at construction, so a
    // derived fixture has to pass it through here.
    explicit PathAgentTest(Platform::EngineSettings settings = {}) : engine(settings) {}
    void SetUp() override { NewFloor("test"); }
    // A fresh scene with the empty floor.
    void NewFloor(const char* scene) {
        // The scene comes first because a grid belongs to the scene it was made in: a new scene
        // drops the old grid, and the pointer below must be taken afresh.
        engine.NewScene(scene);
        Platform::GridGraphSettings s;
        s.width = 20;
        s.depth = 20;
        s.center = {10, 0, 10};
        graph = &engine.GetSystem<Platform::NavigationSystem>().CreateGraph(s);
    }
    // The object is placed before the agent is added, so planning starts from the given point. At
    // 3 m/s a frame of 1/60 s covers 0.05 m, the step the expected numbers below build on.
    PathAgent& Agent(glm::vec3 at) {
        GameObject& go = engine.CreateObject("agent");
        go.transform().SetPosition(at);
        auto& agent = go.AddComponent<PathAgent>();
        agent.maxSpeed = 3;
        agent.endReachedDistance = 0.2f;
        return agent;
    }
    // Walls at x = 10, z = 0..17: the way from west to east runs round their northern end.
    void WallAcross() {
        for (int z = 0; z <= 17; ++z)
            graph->SetWalkable(10, z, false);
    }
    bool OnOpenFloor(const PathAgent& a) const {
        int x = 0, z = 0;
        // CellOf has to succeed before x and z mean anything; a position off the grid counts as
        // not on the floor instead of being looked up as cell (0, 0).
        return graph->CellOf(a.transform().Position(), x, z) && graph->Walkable(x, z);
    }
    Engine engine;
    // Borrowed from the navigation system, and replaced with each NewFloor.
    GridGraph* graph = nullptr;
};

TEST_F(PathAgentTest, WalksToAPointWithItsFlagsInOrder) {
    PathAgent& a = Agent({2.5f, 0, 2.5f});
    EXPECT_FALSE(a.HasDestination());
    EXPECT_FALSE(a.PathPending());
    a.destination = {12.5f, 0, 2.5f};
    // Writing the field is enough to raise the flag; no step or call is needed in between.
    EXPECT_TRUE(a.PathPending()) << "a new destination waits for its plan";
    EXPECT_FALSE(a.HasPath());
    a.SearchPath();
    EXPECT_FALSE(a.PathPending()) << "SearchPath plans at once";
    EXPECT_TRUE(a.HasPath());
    EXPECT_FALSE(a.ReachedEndOfPath());
    EXPECT_NEAR(a.RemainingDistance(), 10.0f, 1e-4f);

    // Stopping movement must not cost the agent its path, so the same path is walked once the
    // switch is back on.
    a.canMove = false;
    engine.RunFrames(5);
    EXPECT_EQ(a.transform().Position(), glm::vec3(2.5f, 0, 2.5f)) << "can-move off: the agent stands";
    EXPECT_TRUE(a.HasPath());

    a.canMove = true;
    int frames = 0;
    float last = a.RemainingDistance();
    // The frame limit turns an agent that never arrives into a failed check instead of an endless
    // loop.
    while (!a.ReachedEndOfPath() && frames < 1000) {
        engine.Step();
        ++frames;
        // A full step is 0.05 m, but the last one is shortened to end 0.2 m from the destination:
        // with 0.23 m left it is 0.03 m.
        EXPECT_NEAR(last - a.RemainingDistance(), std::min(0.05f, last - 0.2f), 1e-3f)
            << "3 m/s at 60 frames/s";
        last = a.RemainingDistance();
        if (!a.ReachedEndOfPath()) {
            EXPECT_FALSE(a.ReachedDestination());
        }
    }
    // 9.8 m at 0.05 m a frame is 196 frames; rounding in the summed steps may leave a sliver for
    // one more.
    EXPECT_TRUE(frames == 196 || frames == 197) << frames << " frames for 9.8 m";
    EXPECT_TRUE(a.ReachedDestination());
    EXPECT_NEAR(Flat(a.transform().Position(), a.destination), 0.2f, 1e-3f)
        << "it stops at the end-reached distance";

    const glm::vec3 stop = a.transform().Position();
    engine.RunFrames(30);
    EXPECT_EQ(a.transform().Position(), stop);
    EXPECT_EQ(a.Velocity(), glm::vec3(0));
    EXPECT_TRUE(a.ReachedEndOfPath());
    EXPECT_FALSE(a.PathPending());
}

TEST_F(PathAgentTest, WalksRoundWallsWithoutSteppingOnThem) {
    WallAcross();
    PathAgent& a = Agent({5.5f, 0, 2.5f});
    a.destination = {15.5f, 0, 2.5f};
    a.SearchPath();
    ASSERT_EQ(a.LastPathStatus(), PathStatus::Complete);
    // The wall ends at z = 18, which is 15.5 m beyond both start and goal in z, so going up and
    // back takes at least 31 m against 10 m straight across.
    EXPECT_GT(a.RemainingDistance(), 30.0f) << "the way round the wall";
    // The condition also checks the floor whenever it is evaluated, so a wall touched on the way
    // is caught even if the agent arrives in the end.
    const bool arrived = engine.RunUntil(
        [&] {
            EXPECT_TRUE(OnOpenFloor(a))
                << "on a wall at " << a.transform().Position().x << ", " << a.transform().Position().z;
            return a.ReachedEndOfPath();
        },
        2000);
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(a.ReachedDestination());
    // A straight last leg from (11.5, 18.5) to (15.5, 2.5) runs 4 m in x and -16 m in z, which
    // gives a dot product of about 0.97.
    EXPECT_GT(glm::dot(a.transform().Forward(), glm::vec3(0, 0, -1)), 0.9f)
        << "it faces the way it last walked";
}

TEST_F(PathAgentTest, AnUnreachableDestinationEndsAtTheNearestReachableNode) {
    // A closed room round cell (15, 15).
    for (int x = 13; x <= 17; ++x) {
        graph->SetWalkable(x, 13, false);
        graph->SetWalkable(x, 17, false);
    }
    for (int z = 13; z <= 17; ++z) {
        graph->SetWalkable(13, z, false);
        graph->SetWalkable(17, z, false);
    }
    // The goal cell itself is open, only its surroundings are closed, so the plan cannot fail on
    // the goal alone and has to find out that the room has no way in.
    PathAgent& a = Agent({2.5f, 0, 2.5f});
    a.destination = {15.5f, 0, 15.5f};
    a.SearchPath();
    EXPECT_EQ(a.LastPathStatus(), PathStatus::Partial);
    ASSERT_TRUE(engine.RunUntil([&] { return a.ReachedEndOfPath(); }, 2000))
        << "the agent must not walk forever";
    // The two flags part here: the end of the path is reached, the destination is not.
    EXPECT_FALSE(a.ReachedDestination());
    // Four cells outside the room are equally near its middle; the first in row order is taken.
    EXPECT_NEAR(Flat(a.transform().Position(), {15.5f, 0, 12.5f}), 0.2f, 1e-3f) << "next to the room's wall";
    const glm::vec3 stop = a.transform().Position();
    // Searching stays switched on during these 2 s, so the agent must stand still even if it plans
    // again.
    engine.RunFrames(120);
    EXPECT_EQ(a.transform().Position(), stop) << "it waits there";
}

TEST_F(PathAgentTest, ANewDestinationIsPlannedAfterTheRepathRate) {
    PathAgent& a = Agent({2.5f, 0, 2.5f});
    a.repathRate = 0.5f;
    a.destination = {17.5f, 0, 2.5f};
    engine.Step();  // plans by itself on its first update
    EXPECT_FALSE(a.PathPending());
    EXPECT_TRUE(a.HasPath());
    // Ten frames have run when the destination changes, the first of them with the plan that
    // starts the 0.5 s wait.
    engine.RunFrames(9);

    a.destination = {2.5f, 0, 17.5f};
    int pendingFrames = 0;
    while (a.PathPending() && pendingFrames < 100) {
        engine.Step();
        ++pendingFrames;
    }
    // Planned at frame 1; the next plan may come 0.5 s later, at frame 31: 21 frames after the change.
    EXPECT_NEAR(pendingFrames, 21, 1);
    // The path must lead to the new destination; a flag cleared while the old path stays would
    // fail here.
    EXPECT_NEAR(Flat(a.Path().back(), a.destination), 0, 1e-4f);
    ASSERT_TRUE(engine.RunUntil([&] { return a.ReachedDestination(); }, 1000));
}

TEST_F(PathAgentTest, TeleportForgetsThePathAndPlansAgainFromTheNewPlace) {
    PathAgent& a = Agent({2.5f, 0, 2.5f});
    a.destination = {12.5f, 0, 2.5f};
    a.SearchPath();
    a.Teleport({12.5f, 0, 12.5f});
    EXPECT_FALSE(a.HasPath());
    EXPECT_TRUE(a.PathPending());
    // One step is enough although SearchPath planned just before: a teleport must not wait out the
    // repath interval.
    engine.Step();
    EXPECT_FALSE(a.PathPending());
    EXPECT_EQ(a.Path().front().z, 12.5f) << "planned from where it was put";
}

TEST_F(PathAgentTest, AMovementDelegateReceivesTheStepsInsteadOfTheTransform) {
    PathAgent& a = Agent({2.5f, 0, 2.5f});
    glm::vec3 total(0);
    a.SetMovementDelegate([&](const glm::vec3& step) { total += step; });
    a.destination = {12.5f, 0, 2.5f};
    a.SearchPath();
    engine.RunFrames(10);
    // With a delegate set, moving the object is the receiver's job, so the transform stays put.
    EXPECT_EQ(a.transform().Position(), glm::vec3(2.5f, 0, 2.5f));
    // The agent never moved, so it keeps asking for the first step of the path.
    EXPECT_NEAR(total.x, 10 * 0.05f, 1e-4f);
}

// Re-sending the same destination (a chaser's target standing still) keeps the path while the agent
// can still walk it; anything that could make it wrong plans again.
TEST_F(PathAgentTest, RefreshPathKeepsAPathThatStillHoldsAndPlansAgainOtherwise) {
    struct Case {
        const char* what;
        glm::vec3 push;         // added to the agent's position after a short walk
        glm::vec3 destination;  // given before the refresh
        bool changeGrid;
        // Also what RefreshPath must return: true when it planned, false when it kept the path.
        bool plans;
    };
    const glm::vec3 target{15.5f, 0, 2.5f};
    const Case cases[] = {
        {"on its own leg", {0, 0, 0}, target, false, false},
        {"pushed aside on open floor", {-0.6f, 0, 0.4f}, target, false, false},
        {"pushed past the wall, its corner behind it", {6, 0, 4}, target, false, true},
        {"pushed far aside on open floor", {-3, 0, 0}, target, false, true},
        {"a new destination", {0, 0, 0}, {15.5f, 0, 5.5f}, false, true},
        {"the grid changed", {0, 0, 0}, target, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case removes the previous agent and the cell the last case may have
        // blocked.
        NewFloor("refresh");
        WallAcross();
        PathAgent& a = Agent({5.5f, 0, 2.5f});
        // With its own searching off, only the explicit calls can plan, so a changed path is the
        // work of RefreshPath.
        a.canSearch = false;
        a.destination = target;
        a.SearchPath();
        engine.RunFrames(20);
        // A copy, since RefreshPath may overwrite the agent's path before the comparison.
        const std::vector<glm::vec3> before = a.Path();
        a.transform().SetPosition(a.transform().Position() + c.push);
        // Most cases write the same value again; that alone must not count as a new destination.
        a.destination = c.destination;
        // Cell (0, 19) is a far corner off the route: a change to the grid leads to a new plan
        // even where it does not touch the path.
        if (c.changeGrid)
            graph->SetWalkable(0, 19, false);

        EXPECT_EQ(a.RefreshPath(), c.plans);
        if (!c.plans) {
            EXPECT_EQ(a.Path(), before);
            continue;
        }
        ASSERT_TRUE(a.HasPath());
        EXPECT_EQ(a.Path().front(), a.transform().Position()) << "planned from where it stands";
        // The leg is tested at the agent's own radius, which is stricter than the bare line
        // between the two points.
        EXPECT_TRUE(graph->IsClearLine(a.Path()[0], a.Path()[1], a.radius)) << "its first leg cuts no corner";
        EXPECT_TRUE(engine.RunUntil(
            [&] {
                EXPECT_TRUE(OnOpenFloor(a));
                return a.ReachedEndOfPath();
            },
            2000));
        EXPECT_NEAR(Flat(a.Path().back(), c.destination), 0, 1e-4f);
    }
}

class PathAgentFrames : public PathAgentTest, public ::testing::WithParamInterface<float> {
protected:
    // GetParam is static in GoogleTest, so it can be called here although the base that offers it
    // is not yet constructed.
    PathAgentFrames() : PathAgentTest(Settings(GetParam())) {}
    static Platform::EngineSettings Settings(float frameSeconds) {
        Platform::EngineSettings s;
        s.frameSeconds = frameSeconds;
        return s;
    }
};

// The three frame lengths give steps of 0.05, 0.3 and 0.9 m. 18 m reaches beyond the first bend,
// about 16.5 m out if the leg runs straight to (9.5, 18.5), so steps that jump across a bend would
// show up in the distance.
TEST_P(PathAgentFrames, LongFramesWalkTheSameWayAsShortOnes) {
    WallAcross();
    PathAgent& a = Agent({5.5f, 0, 2.5f});
    a.destination = {15.5f, 0, 2.5f};
    a.SearchPath();
    const float total = a.RemainingDistance();
    // After 6 s of walking at 3 m/s the agent is 18 m along the same path, whatever the frame length.
    const int frames = static_cast<int>(std::lround(6.0 / GetParam()));
    for (int i = 0; i < frames; ++i) {
        engine.Step();
        EXPECT_TRUE(OnOpenFloor(a));
    }
    EXPECT_NEAR(total - a.RemainingDistance(), 18.0f, 2e-3f)
        << "corners passed within a frame are walked, not cut";
    // The result is not needed, because an agent that did not arrive fails the distance check that
    // follows.
    engine.RunUntil([&] { return a.ReachedEndOfPath(); }, 1000);
    EXPECT_NEAR(Flat(a.transform().Position(), a.destination), 0.2f, 1e-3f) << "never past the end";
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, PathAgentFrames, ::testing::Values(1.0f / 60.0f, 0.1f, 0.3f));

TEST(PathAgentWithoutGridTest, WalksStraightToItsDestinationAndSaysSoOnce) {
    Engine engine;
    engine.NewScene("bare");
    // Static because the sink's lambda captures nothing and can reach only static data; cleared
    // next so that a repeated run in one process starts from no lines.
    static std::vector<std::string> lines;
    lines.clear();
    Platform::Log::SetCaptureSink(
        [](Platform::Log::Level, std::string_view text, void*) { lines.emplace_back(text); }, nullptr);
    GameObject& go = engine.CreateObject("walker");
    auto& a = go.AddComponent<PathAgent>();
    a.destination = {3, 0, 4};
    a.SearchPath();
    // The second plan is the point of the test: it meets the same missing grid and must add no
    // second warning.
    a.SearchPath();
    // The sink comes off before the walk, so the count covers the two plans only.
    Platform::Log::SetCaptureSink(nullptr, nullptr);
    EXPECT_NEAR(a.RemainingDistance(), 5.0f, 1e-5f);
    ASSERT_TRUE(engine.RunUntil([&] { return a.ReachedDestination(); }, 200));
    int warnings = 0;
    for (const auto& l : lines)
        warnings += l.find("no navigation grid") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
