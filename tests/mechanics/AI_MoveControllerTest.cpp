// The move controller stepped frame by frame over a real grid and character movers (1/60 s frames):
// walks and their results, chasing, the speed ramp, stop distances, turning, the singleton routine and
// switching off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "mechanics/AI_MoveTestScene.h"
#include "platform/core/MathUtil.h"
#include "platform/log/Log.h"

namespace {

using Mechanics::Move::AI_MovePathMode;
using Mechanics::Move::MoveResult;
using Mechanics::Move::MoveState;
using MoveTest::Arena;
using MoveTest::Enemy;
using MoveTest::EnemyOptions;

std::string Name(MoveResult r) {
    return r == MoveResult::Finish ? "Finish" : r == MoveResult::Breack ? "Breack" : "Update";
}

// A result action that writes "<label> <result>" into the enemy's log.
Mechanics::Move::AI_MoveController::MoveResultAction Result(Enemy& e, std::string label) {
    // The enemy is captured by reference and the label by value: the action may run many frames
    // later, when the caller's label is gone but the arena still owns the enemy.
    return [&e, label](MoveResult r) { e.log.push_back(label + " " + Name(r)); };
}

// Captures warnings while alive.
struct LogCapture {
    // The list is static and outlives each capture, so it is emptied first; otherwise lines from
    // an earlier test in the same process could satisfy Saw.
    LogCapture() {
        Lines().clear();
        Platform::Log::SetCaptureSink(
            [](Platform::Log::Level, std::string_view text, void*) { Lines().emplace_back(text); }, nullptr);
    }
    ~LogCapture() { Platform::Log::SetCaptureSink(nullptr, nullptr); }
    // The sink lambda captures nothing, so it can't reach a member and writes here instead. Two
    // captures alive at once would share this list, and the first to end would take the sink away
    // from the other.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    // Looks for the text anywhere inside a line, so a test names only the words it depends on.
    bool Saw(const std::string& part) const {
        for (const auto& l : Lines())
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// GoogleTest builds a new fixture for each test, so no enemy or hero carries over. Tests that loop
// over cases make a local Arena per case for the same reason.
class AI_MoveControllerTest : public ::testing::Test {
protected:
    // A wall across the middle of the arena, open at its northern end.
    void WallAcrossTheMiddle() { arena.Wall({0, 0.5f, -2.5f}, {1, 3, 16}); }
    Arena arena;
};

TEST_F(AI_MoveControllerTest, AnEnemyWalksFromRandomPointToRandomPointAndReportsEachFinishOnce) {
    // The wall covers x -0.5 to 0.5 and z -10.5 to 5.5, so a walk from one side to the other has
    // to pass through the gap at z 5.5 to 10.5.
    WallAcrossTheMiddle();
    Enemy& e = arena.MakeEnemy({.position = {-5, 0, -5}});
    int walks = 0;
    std::vector<glm::vec3> destinations;
    // The callback hands itself to the next order, so it captures itself by reference and has to
    // stay alive until the last report.
    std::function<void(MoveResult)> next = [&](MoveResult r) {
        e.log.push_back("result " + Name(r));
        destinations.push_back(e.move->GetNowTargetPoint());
        // Ordered from inside the report: the new walk must find nothing pending.
        if (++walks < 5)
            e.move->RandomMove(next);
    };
    e.move->RandomMove(next);
    EXPECT_EQ(e.move->pathMode, AI_MovePathMode::Random);
    EXPECT_EQ(e.move->moveState, MoveState::Move);
    // A random walk stops at the 0.4 minimum, not at the enemy's default of 1.
    EXPECT_FLOAT_EQ(e.move->NowTargetMoveDistance(), 0.4f);

    bool done = arena.engine.RunUntil(
        [&] {
            // Checked each time the condition is asked, so cutting through the wall on the way
            // fails even if both ends of the walk are on the floor.
            EXPECT_TRUE(arena.OnFloor(e.object->transform().Position())) << "walked onto the wall";
            return walks == 5;
        },
        60 * 120);
    ASSERT_TRUE(done);
    // Five walks give ten entries in strict alternation. A "result Breack" among them would mean
    // that an order given inside a report still found the old result pending.
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) {
        expected.push_back("reached");
        expected.push_back("result Finish");
    }
    EXPECT_EQ(e.log, expected) << "the end of each path is announced before its result";
    for (const glm::vec3& d : destinations)
        EXPECT_TRUE(arena.OnFloor(d)) << "destination " << d.x << ", " << d.z << " is not on the floor";
    // The fifth report orders nothing more, so the target point is still that of the last walk.
    // The extra 1e-3 only absorbs float error.
    EXPECT_LE(Arena::Flat(e.object->transform().Position(), e.move->GetNowTargetPoint()), 0.4f + 1e-3f);
    EXPECT_EQ(e.move->moveState, MoveState::Stay);
    EXPECT_FALSE(e.agent->canMove);
    EXPECT_FLOAT_EQ(e.move->NowTargetMoveDistance(), 1.0f) << "back to the default after the result";
}

TEST_F(AI_MoveControllerTest, AChaserFollowsAMovingHeroKeepsItsDistanceAndFinishesOnce) {
    WallAcrossTheMiddle();
    Platform::GameObject& hero = arena.Hero({6, 0, -6});
    Enemy& e = arena.MakeEnemy({.position = {-6, 0, -6}, .maxMoveSpeed = 4});
    e.move->MoveTo(&hero.transform(), 2, Result(e, "chase"));
    EXPECT_EQ(e.move->NowTarget(), &hero.transform());

    // Larger than any distance in the arena, so the first measurement replaces it.
    float closest = 1e9f;
    const auto distance = [&] {
        return Arena::Flat(e.object->transform().Position(), hero.transform().Position());
    };
    // Two seconds of the hero walking north while the enemy goes round the wall after it.
    for (int frame = 0; frame < 120; ++frame) {
        // The hero moves before each step at one metre per second: over 120 frames he goes from z
        // -6 to z -4.
        hero.transform().SetPosition(hero.transform().Position() + glm::vec3(0, 0, 1.0f / 60.0f));
        arena.engine.Step();
        closest = std::min(closest, distance());
    }
    EXPECT_EQ(e.log, std::vector<std::string>{}) << "path updates restart the walk without reporting";
    // The log mixes arrival events, written as "reached", with labelled results. Counting
    // everything else gives the number of results, whatever their value.
    const auto results = [&] {
        return std::count_if(e.log.begin(), e.log.end(), [](const std::string& l) { return l != "reached"; });
    };
    ASSERT_TRUE(arena.engine.RunUntil(
        [&] {
            closest = std::min(closest, distance());
            return results() > 0;
        },
        60 * 20));
    EXPECT_EQ(e.log.back(), "chase Finish");
    EXPECT_EQ(e.log[e.log.size() - 2], "reached") << "the end of the path is announced before the result";
    EXPECT_LE(distance(), 2.0f + 0.05f);
    // The minimum is gathered over both phases, so a brief overshoot during the chase counts too,
    // not only the final position.
    EXPECT_GE(closest, 1.9f) << "the chaser came closer than its distance";

    // The result put the default stop distance back, and the chase is still on: it closes in to that.
    EXPECT_FLOAT_EQ(e.move->NowTargetMoveDistance(), 1.0f);
    // Remembered so that the later check can tell new arrivals, which are expected, from new
    // results, which are not.
    const std::size_t before = e.log.size();
    arena.engine.RunFrames(120);
    EXPECT_NEAR(distance(), 1.0f, 0.05f);
    EXPECT_GT(e.log.size(), before) << "each delivery next to the hero tells the enemy it is there";
    EXPECT_EQ(results(), 1) << "one result for the one order";

    // The hero steps away: the chase resumes by itself, with no result to report this time.
    e.log.clear();
    // A jump of about ten metres north on the same side of the wall, far outside the stop distance
    // of 1.
    hero.transform().SetPosition({6, 0, 6});
    // Both conditions are needed: the distance can already be small while the walk routine is
    // still in its Move state.
    ASSERT_TRUE(arena.engine.RunUntil(
        [&] { return distance() <= 1.05f && e.move->moveState == MoveState::Stay; }, 60 * 10));
    for (const auto& line : e.log)
        EXPECT_EQ(line, "reached");
}

// The two corners are about 25 m apart, so at 4 m/s the enemy can't arrive and slow down while the
// ramp is being measured.
TEST_F(AI_MoveControllerTest, SpeedRampsUpInOneSecondAndDownInAThirdAndIsAnnouncedOnlyWhenItChanges) {
    Platform::GameObject& hero = arena.Hero({9, 0, 9});
    Enemy& e = arena.MakeEnemy({.position = {-9, 0, -9}, .maxMoveSpeed = 4});
    EXPECT_EQ(e.move->GetNowNormolizedSpeed(), 0);
    e.move->MoveTo(&hero.transform(), 1);
    for (int frame = 1; frame <= 60; ++frame) {
        arena.engine.Step();
        EXPECT_EQ(e.agent->maxSpeed, e.move->nowMoveSpeed) << "the agent walks at the ramped speed";
        // At frame 30 the expected speed is 4 * 30 / 60 = 2. Frame 60 is left out because sixty
        // added float steps may land just beside 4; the extra step after the loop lets the clamp
        // settle it, so that value can be compared exactly.
        if (frame < 60) {
            EXPECT_NEAR(e.move->nowMoveSpeed, 4.0f * static_cast<float>(frame) / 60.0f, 1e-4f);
        }
    }
    arena.engine.Step();
    EXPECT_EQ(e.move->nowMoveSpeed, 4.0f) << "clamped to the cap";
    EXPECT_EQ(e.move->GetNowNormolizedSpeed(), 1.0f);
    const int eventsAtTopSpeed = e.speedEvents;
    arena.engine.RunFrames(10);
    EXPECT_EQ(e.speedEvents, eventsAtTopSpeed) << "no announcements at a steady speed";

    // Five seconds outlast the slowdown and the thirty idle frames after it, so the end of the
    // stay can't disturb the event count.
    e.move->Stay(5);
    int frames = 0;
    // The limit of 100 frames turns a speed that never reaches zero into a failed check instead of
    // an endless loop.
    while (e.move->nowMoveSpeed > 0 && frames < 100) {
        arena.engine.Step();
        ++frames;
    }
    // Slowing down is three times as fast as speeding up: 4 * 3 / 60 = 0.2 per frame, so 20 frames
    // from 4 to 0. One frame of slack covers a tiny float remainder.
    EXPECT_NEAR(frames, 20, 1) << "a third of a second from full speed to rest";
    EXPECT_EQ(e.move->GetNowNormolizedSpeed(), 0);
    const int eventsAtRest = e.speedEvents;
    arena.engine.RunFrames(30);
    EXPECT_EQ(e.speedEvents, eventsAtRest) << "a standing enemy raises no speed events";
}

TEST_F(AI_MoveControllerTest, SpeedCapIsTheMaximumTimesTheLevelMultiplierAndBadValuesAreRefused) {
    Enemy& e = arena.MakeEnemy({.maxMoveSpeed = 2});
    e.move->SetMultiplineMaxSpeed(1.5f);
    EXPECT_FLOAT_EQ(e.move->GetMaxMoveSpeed(), 3.0f);
    LogCapture capture;
    e.move->SetMaxMoveSpeed(-1);
    // NaN compares false with everything, so a plain "less than zero" check would let it through;
    // if it got in, the cap below would no longer equal 3.
    e.move->SetMaxMoveSpeed(std::numeric_limits<float>::quiet_NaN());
    e.move->SetMultiplineMaxSpeed(-2);
    EXPECT_FLOAT_EQ(e.move->GetMaxMoveSpeed(), 3.0f);
    EXPECT_TRUE(capture.Saw("SetMaxMoveSpeed(-1) refused"));
    EXPECT_TRUE(capture.Saw("SetMultiplineMaxSpeed(-2) refused"));
}

TEST_F(AI_MoveControllerTest, StopDistancesNeverGoBelowTheMinimum) {
    struct Case {
        float asked;
        float used;
    };
    // Tiny, zero, negative and NaN requests all become 0.4, while 2 and 50 pass unchanged. The
    // hero is about 11.3 m away, so 50 also covers an order that is already within its distance.
    const Case cases[] = {{0.1f, 0.4f}, {0, 0.4f},
                          {-3, 0.4f},   {std::numeric_limits<float>::quiet_NaN(), 0.4f},
                          {2, 2},       {50, 50}};
    Platform::GameObject& hero = arena.Hero({8, 0, 8});
    Enemy& e = arena.MakeEnemy();
    for (const Case& c : cases) {
        // One enemy takes all the orders in turn, so each case also shows that the previous
        // distance does not linger.
        e.move->MoveTo(&hero.transform(), c.asked);
        EXPECT_FLOAT_EQ(e.move->NowTargetMoveDistance(), c.used) << "asked " << c.asked;
        // Controller and agent have to hold the same number, or they would disagree about where
        // the path ends.
        EXPECT_FLOAT_EQ(e.agent->endReachedDistance, c.used) << "asked " << c.asked;
    }
    // The last case left 50 behind; a random walk must not inherit it.
    e.move->RandomMove();
    EXPECT_FLOAT_EQ(e.move->NowTargetMoveDistance(), 0.4f);
}

TEST_F(AI_MoveControllerTest, TurningAlmostFacingATargetEndsWithinTheCall) {
    Enemy& e = arena.MakeEnemy();
    const float yaw = 1 * Platform::Math::Deg2Rad;
    // Five metres away and one degree off the enemy's forward axis, which is +Z: the sine gives x
    // and the cosine z. That is inside the two degrees at which a turn counts as finished.
    Platform::GameObject& target = arena.Hero({5 * std::sin(yaw), 0, 5 * std::cos(yaw)});
    // A counter rather than a flag, so a second call would show.
    int ended = 0;
    e.move->RotateTo(&target.transform(), [&] { ++ended; });
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(e.move->moveState, MoveState::Rotate) << "set after the routine, even one that ended at once";
}

TEST_F(AI_MoveControllerTest, TurningToATargetBehindClosesAFixedShareOfTheAngleEachFrame) {
    Enemy& e = arena.MakeEnemy();
    Platform::GameObject& target = arena.Hero({0, 0, -5});
    arena.engine.Step();  // a frame has passed, so the turn's first step inside the call has a frame time
    // The target's position serves as the direction to it, which holds only because this enemy
    // stands at the world origin.
    const auto angle = [&] {
        return Platform::Math::Angle(e.object->transform().Forward(), target.transform().Position());
    };
    long long endedAtFrame = -1;
    e.move->RotateTo(&target.transform(), [&] { endedAtFrame = arena.engine.time().frameCount; });
    float before = angle();
    // With 1/60 s frames each step closes 5 / 60 = 1/12 of the angle, so 180 degrees become 165
    // before the call returns.
    EXPECT_NEAR(before, 180.0f * 11 / 12, 0.05f) << "the first step runs inside the call";
    long long firstFrameWithinTwoDegrees = -1;
    // From 165 degrees it takes about 51 further steps to get under two, so 120 is ample and still
    // bounds the loop.
    for (int i = 0; i < 120 && endedAtFrame < 0; ++i) {
        // An angle of two degrees or less is noticed at the start of the following frame, so the
        // turn is expected to end at the current frame count plus one.
        if (before <= 2 && firstFrameWithinTwoDegrees < 0)
            firstFrameWithinTwoDegrees = arena.engine.time().frameCount + 1;
        arena.engine.Step();
        const float now = angle();
        if (endedAtFrame < 0) {
            EXPECT_NEAR(now / before, 11.0f / 12.0f, 2e-3f) << "dt x 5 of the remaining turn";
        }
        before = now;
    }
    EXPECT_EQ(endedAtFrame, firstFrameWithinTwoDegrees);
    // The last step under the limit leaves about 1.95 degrees; a snap to the target would leave
    // almost none.
    EXPECT_GT(angle(), 1.0f) << "the final rotation is not snapped";
}

TEST_F(AI_MoveControllerTest, AStayOrTurnCutShortCallsNothingAndOnlyTheNewestRoutineReports) {
    // Each case gives the first order, lets framesBetween frames pass, gives the second order if
    // there is one, and lists what may be logged by the end.
    struct Case {
        const char* what;
        std::function<void(Enemy&, Platform::Transform&, std::vector<std::string>&)> first;
        std::function<void(Enemy&, Platform::Transform&, std::vector<std::string>&)> second;
        int framesBetween;
        std::vector<std::string> expected;
    };
    // Builds an order for a stay of s seconds. The length is copied into the order, while the log
    // is referenced and must outlive the frames run afterwards.
    const auto stay = [](float s) {
        return [s](Enemy& e, Platform::Transform&, std::vector<std::string>& log) {
            e.move->Stay(s, [&log](bool done) { log.push_back(done ? "stay true" : "stay false"); });
        };
    };
    const auto turn = [](Enemy& e, Platform::Transform& t, std::vector<std::string>& log) {
        e.move->RotateTo(&t, [&log] { log.push_back("turned"); });
    };
    const auto walk = [](Enemy& e, Platform::Transform&, std::vector<std::string>&) { e.move->RandomMove(); };
    // The frame counts make sure the first order is really cut short: a 2 s stay is half over
    // after 60 frames, and a turn to a target behind needs about fifty frames, so ten leave it
    // unfinished.
    const std::vector<Case> cases = {
        {"a stay runs out", stay(1), nullptr, 60, {"stay true"}},
        {"a turn replaces a stay", stay(2), turn, 60, {"turned"}},
        {"a stay replaces a turn", turn, stay(0.5f), 10, {"stay true"}},
        {"a walk replaces a stay", stay(2), walk, 60, {}},
    };
    for (const Case& c : cases) {
        Arena local;
        Platform::GameObject& target = local.Hero({0, 0, -5});
        Enemy& e = local.MakeEnemy();
        std::vector<std::string> log;
        c.first(e, target.transform(), log);
        local.engine.RunFrames(c.framesBetween);  // the first has not ended unless it runs out
        // A nullptr entry makes an empty std::function, which tests as false: no second order.
        if (c.second)
            c.second(e, target.transform(), log);
        // Four seconds are long enough for a replaced stay or turn to have reported if it were
        // still running.
        local.engine.RunFrames(60 * 4);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(AI_MoveControllerTest, APendingResultSurvivesStopAndStayAndHearsBreackFromTheNextOrder) {
    Platform::GameObject& hero = arena.Hero({8, 0, 8});
    Enemy& e = arena.MakeEnemy({.position = {-8, 0, -8}});
    e.move->MoveTo(&hero.transform(), 2, Result(e, "r"));
    arena.engine.RunFrames(10);
    // Stopping drops the path mode and the target but keeps the result action, which the next walk
    // order then answers.
    e.move->StopMove();
    EXPECT_EQ(e.move->pathMode, AI_MovePathMode::None);
    EXPECT_EQ(e.move->NowTarget(), nullptr);
    // This stay is over well within the 30 frames, so neither its start nor its end may touch the
    // pending result.
    e.move->Stay(0.1f);
    arena.engine.RunFrames(30);
    EXPECT_EQ(e.log, std::vector<std::string>{}) << "stopping reports nothing";

    e.move->RandomMove(Result(e, "r1"));
    // Given with no frame in between: "r1" hears Breack inside this call, just as "r" did inside
    // the one before.
    e.move->RandomMove(Result(e, "r2"));
    EXPECT_EQ(e.log, (std::vector<std::string>{"r Breack", "r1 Breack"}));
    ASSERT_TRUE(arena.engine.RunUntil([&] { return e.log.size() == 4; }, 60 * 30));
    EXPECT_EQ(e.log, (std::vector<std::string>{"r Breack", "r1 Breack", "reached", "r2 Finish"}));
}

TEST_F(AI_MoveControllerTest, ADestinationAlreadyWithinTheStopDistanceArrivesAtOnceWithoutAWalk) {
    // The distance is sqrt(0.09 + 0.36), about 0.67, which is within the stop distance of 1.
    Platform::GameObject& hero = arena.Hero({0.3f, 0, 0.6f});
    Enemy& e = arena.MakeEnemy();
    e.move->MoveTo(&hero.transform(), 1, Result(e, "r"));
    // Right after the call only the arrival event has been raised; "r" has not been told anything
    // yet.
    EXPECT_EQ(e.log, std::vector<std::string>{"reached"});
    EXPECT_EQ(e.move->moveState, MoveState::Stay);
    arena.engine.RunFrames(3);
    EXPECT_EQ(e.moves, 0) << "no walk routine ran";
    EXPECT_EQ(e.object->transform().Position(), glm::vec3(0));
}

TEST_F(AI_MoveControllerTest, AnEnemyThatReordersOnEveryArrivalOnAOneCellFloorDoesNotRecurseForever) {
    // With a single cell, destinations keep falling within the stop distance of where the enemy
    // stands, so an arrival can happen inside the order itself.
    Arena tiny(1);
    Enemy& e = tiny.MakeEnemy();
    int arrivals = 0;
    // Each arrival orders again, so arrival and order call each other; without a limit the nesting
    // would grow until the stack ran out.
    e.move->OnReachedEndOfPath.Subscribe([&] {
        ++arrivals;
        e.move->RandomMove();
    });
    LogCapture capture;
    e.move->RandomMove();
    EXPECT_LE(arrivals, 10) << "the nesting is cut within the call";
    tiny.engine.RunFrames(10);
    EXPECT_GT(arrivals, 10) << "and goes on frame by frame";
    EXPECT_TRUE(capture.Saw("keep landing within the stop distance"));
}

TEST_F(AI_MoveControllerTest, SwitchingOffStopsEveryMoveAndTheSetters) {
    struct Case {
        const char* what;
        std::function<void(Enemy&)> off;
    };
    // Disabling the controller and deactivating the whole object must leave the same state behind.
    const Case cases[] = {
        {"by the enemy", [](Enemy& e) { e.move->SetEnabled(false); }},
        {"by the engine", [](Enemy& e) { e.object->SetActive(false); }},
    };
    for (const Case& c : cases) {
        Arena local;
        Platform::GameObject& hero = local.Hero({8, 0, 8});
        Enemy& e = local.MakeEnemy({.position = {-8, 0, -8}});
        e.move->MoveTo(&hero.transform(), 1, Result(e, "r"));
        // Half a second in, the enemy is walking and its speed is still climbing, so both the walk
        // and the ramp have something to stop.
        local.engine.RunFrames(30);
        c.off(e);
        EXPECT_EQ(e.move->moveState, MoveState::Stay) << c.what;
        EXPECT_EQ(e.move->pathMode, AI_MovePathMode::None) << c.what;
        EXPECT_FALSE(e.toTarget->gameObject().ActiveSelf()) << c.what;
        EXPECT_FALSE(e.toTarget->IsUpdating()) << c.what;
        const glm::vec3 at = e.object->transform().Position();
        const int speedEvents = e.speedEvents;
        local.engine.RunFrames(60);
        EXPECT_EQ(e.object->transform().Position(), at) << c.what;
        EXPECT_EQ(e.speedEvents, speedEvents) << c.what << ": the ramp is off too";
        // The pending "r" is not told Breack when the controller goes off.
        EXPECT_EQ(e.log, std::vector<std::string>{}) << c.what;
    }
    Enemy& e = arena.MakeEnemy();
    e.move->SetEnabled(false);
    // The agent follows the controller's switch in both directions.
    EXPECT_FALSE(e.agent->Enabled());
    EXPECT_FALSE(e.move->Enabled());
    e.move->SetEnabled(true);
    EXPECT_TRUE(e.agent->Enabled());
}

TEST_F(AI_MoveControllerTest, WithoutSettersTheVerbsGiveNoDestinationAndTheEnemyStands) {
    Platform::GameObject& hero = arena.Hero({5, 0, 5});
    Enemy& e = arena.MakeEnemy({.position = {-5, 0, -5}, .withRandom = false, .withToTarget = false});
    e.move->RandomMove(Result(e, "r"));
    // This order replaces the pending "r", which therefore hears Breack. "m" has nothing after it
    // and stays silent, since without a setter no path ever ends.
    e.move->MoveTo(&hero.transform(), 1, Result(e, "m"));
    arena.engine.RunFrames(60);
    EXPECT_EQ(e.log, std::vector<std::string>{"r Breack"});
    EXPECT_EQ(e.moves, 0);
    EXPECT_EQ(e.object->transform().Position(), glm::vec3(-5, 0, -5));
}

}  // namespace
