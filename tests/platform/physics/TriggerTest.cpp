// Trigger volumes as timelines: what each side hears, step by step, as bodies come, stay, go, are
// disabled or destroyed inside the volume.
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestSupport.h"

namespace {

using PhysicsTest::Timeline;
using Strings = std::vector<std::string>;

// Each test starts with a trigger box at the origin and a ball well clear of it at x = -3, both
// listened to. The zone is made and registered first, which is why its line comes before the
// ball's in the expected lists.
class TriggerVolumes : public ::testing::Test, protected PhysicsTest::Scene {
protected:
    void SetUp() override {
        zone = &Box("zone", {0, 0, 0}, {2, 2, 2}, true);
        Listen(*zone);
        ball = &Ball("ball", {-3, 0, 0}, 0.5f);
        Listen(*ball);
    }
    // Moves the ball by hand, then runs one frame (its physics step sees the new place).
    Strings StepWithBallAt(float x) {
        ball->transform().SetPosition({x, 0, 0});
        return Step();
    }
    // The timeline comes from a free function, not from the fixture, so it is cleared before the
    // frame runs. What is returned is what this one frame added.
    Strings Step() {
        Timeline().clear();
        engine.Step();
        return Timeline();
    }
    Platform::GameObject* zone = nullptr;
    Platform::GameObject* ball = nullptr;
};

TEST_F(TriggerVolumes, ReportEnterStayAndExitToBothSidesInRegistrationOrder) {
    EXPECT_EQ(StepWithBallAt(-3), Strings{});
    // Taking the box size as full edge lengths, its near face is at x = -1. The ball has radius
    // 0.5 and reaches -0.9, so this is the first touch.
    EXPECT_EQ(StepWithBallAt(-1.4f), (Strings{"zone: enter ball", "ball: enter zone"}));
    EXPECT_EQ(StepWithBallAt(-0.5f), (Strings{"zone: stay ball", "ball: stay zone"}));
    EXPECT_EQ(Step(), (Strings{"zone: stay ball", "ball: stay zone"}));
    EXPECT_EQ(StepWithBallAt(3), (Strings{"zone: exit ball", "ball: exit zone"}));
    EXPECT_EQ(Step(), Strings{});
}

TEST_F(TriggerVolumes, EndSilentlyForABodyDestroyedInsideAndGreetANewcomer) {
    StepWithBallAt(0);
    engine.Destroy(*ball);
    EXPECT_EQ(Step(), Strings{}) << "a body being destroyed is neither told nor named";
    EXPECT_EQ(Step(), Strings{}) << "no exit once it is gone";
    // The newcomer takes the spot where the ball was destroyed and must still get an enter, not a
    // stay: an overlap belongs to the body, not to the place.
    auto& second = Ball("second", {0, 0, 0}, 0.5f);
    Listen(second);
    EXPECT_EQ(Step(), (Strings{"zone: enter second", "second: enter zone"}));
}

TEST_F(TriggerVolumes, EndSilentlyForADisabledColliderAndStartOverWhenItIsBack) {
    StepWithBallAt(0);
    ball->GetComponent<Platform::SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(Step(), Strings{});
    // Disabling ended the overlap without an exit, so the return counts as new and gives enter
    // again, though the ball has not moved.
    ball->GetComponent<Platform::SphereCollider>()->SetEnabled(true);
    EXPECT_EQ(Step(), (Strings{"zone: enter ball", "ball: enter zone"}));
    ball->SetActive(false);
    EXPECT_EQ(Step(), Strings{}) << "an inactive object's collider is out of the world";
}

TEST_F(TriggerVolumes, StopTellingWhatAHandlerDestroyed) {
    // The handler destroys the other body while the step is still reporting, so messages that are
    // due later in the same step have to leave that body out.
    zone->GetComponent<PhysicsTest::Probe>()->onEnter = [&](Platform::Collider& other) {
        engine.Destroy(other.gameObject());
    };
    auto& other = Ball("other", {0, 0, 0.2f}, 0.3f);
    Listen(other);
    EXPECT_EQ(StepWithBallAt(0), (Strings{"zone: enter ball", "zone: enter other"}))
        << "the balls never hear the zone: the zone destroyed each before its turn";
    EXPECT_EQ(Step(), Strings{});
}

TEST_F(TriggerVolumes, TurningSolidEndsTheOverlapWithAnExit) {
    StepWithBallAt(0);
    // Unlike disabling or destroying, this leaves both bodies in the world, so both sides are told
    // that the overlap is over.
    zone->GetComponent<Platform::BoxCollider>()->SetIsTrigger(false);
    EXPECT_EQ(Step(), (Strings{"zone: exit ball", "ball: exit zone"}));
}

TEST_F(TriggerVolumes, IgnoreLayersTheMatrixKeepsApart) {
    zone->SetLayer(9);
    ball->SetLayer(8);
    World().IgnoreLayerCollision(8, 9);
    EXPECT_EQ(StepWithBallAt(0), Strings{});
    // The ball stays at x = 0. Lifting the ban on the layer pair must be enough to start the
    // overlap.
    World().IgnoreLayerCollision(8, 9, false);
    EXPECT_EQ(Step(), (Strings{"zone: enter ball", "ball: enter zone"}));
}

// The ball stays at x = -3 and takes no part. The list is compared whole, so a line about the
// zone's own sphere would fail the test.
TEST_F(TriggerVolumes, HearEachOtherAndMoversButNotColliderOnTheirOwnObject) {
    auto& other = Box("other zone", {0, 1.2f, 0}, {1, 1, 1}, true);
    Listen(other);
    auto& mover = Mover("walker", {0, -1.4f, 0}, 0.4f, 1.0f);
    Listen(mover.gameObject());
    zone->AddComponent<Platform::SphereCollider>();  // a solid shape inside the zone, on the zone's own
                                                     // object
    EXPECT_EQ(Step(), (Strings{"zone: enter other zone", "other zone: enter zone", "zone: enter walker",
                               "walker: enter zone"}));
}

TEST_F(TriggerVolumes, FreezeUnderTimeScaleZero) {
    engine.time().timeScale = 0;
    // An unchanged step count shows that physics did not run, rather than ran and said nothing.
    // The ball's move is not lost: enter comes in the first frame after the scale is back at 1.
    const long long steps = World().StepCount();
    EXPECT_EQ(StepWithBallAt(0), Strings{});
    EXPECT_EQ(World().StepCount(), steps);
    engine.time().timeScale = 1;
    EXPECT_EQ(Step(), (Strings{"zone: enter ball", "ball: enter zone"}));
}

// A bullet-like trigger moved by its own code crosses a thin wall: it must be seen inside once.
TEST_F(TriggerVolumes, CatchAFastSmallTriggerMovedByHand) {
    auto& wall = Box("wall", {5, 0, 0}, {1, 2, 10});
    Listen(wall);
    auto& shot = Ball("shot", {2, 0, 0}, 0.1f, true);
    Listen(shot);
    Strings heard;
    for (int frame = 0; frame < 30; ++frame) {
        // Thirty moves of 1/6 cover 5 units, so the shot goes from x = 2 to x = 7, past the wall
        // at x = 5.
        shot.transform().Translate({1.0f / 6.0f, 0, 0});
        for (const auto& line : Step())
            if (line.rfind("shot:", 0) == 0)
                heard.push_back(line);
    }
    // This has to be an ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "shot: enter wall");
}

// A layer of a handful of colliders is read whole, a crowded one cell by cell: a trigger that meets
// both kinds of layer in one step hears each collider it overlaps once, whichever way it was found,
// and two triggers still meet once.
TEST_F(TriggerVolumes, HearCrowdedAndShortLayersAlikeAndEachOnce) {
    constexpr int kCrowd = 20;  // more than a layer read whole holds
    for (int i = 0; i < kCrowd; ++i)
        Ball("solid " + std::to_string(i), {-9.5f + static_cast<float>(i), -0.8f, 0}, 0.3f, false, 3);
    Platform::GameObject* listened = nullptr;
    for (int i = 0; i < kCrowd; ++i) {
        auto& shot =
            Ball("trigger " + std::to_string(i), {-9.5f + static_cast<float>(i), 0.8f, 0}, 0.3f, true, 5);
        if (i == 9)
            listened = &shot;
    }
    Listen(*listened);
    EXPECT_EQ(StepWithBallAt(0),
              (Strings{"zone: enter ball", "ball: enter zone", "zone: enter solid 9", "zone: enter solid 10",
                       "zone: enter trigger 9", "trigger 9: enter zone", "zone: enter trigger 10"}));
    EXPECT_EQ(StepWithBallAt(3),
              (Strings{"zone: exit ball", "ball: exit zone", "zone: stay solid 9", "zone: stay solid 10",
                       "zone: stay trigger 9", "trigger 9: stay zone", "zone: stay trigger 10"}));
}

TEST_F(TriggerVolumes, FindEveryColliderOfAShortLayerWhereverItIsInTheList) {
    // Nine posts: a layer short enough to be read whole, listed past the first few. Each shot touches
    // one post, and the one in the middle also touches its neighbours.
    constexpr int kPosts = 9;
    for (int i = 0; i < kPosts; ++i)
        Box("post " + std::to_string(i), {10.0f + 2.0f * static_cast<float>(i), 0, 10}, {1, 2, 1}, false, 3);
    for (int i = 0; i < kPosts; ++i) {
        const float radius = i == 4 ? 1.6f : 0.3f;
        Listen(Ball("shot " + std::to_string(i), {10.0f + 2.0f * static_cast<float>(i), 0, 10}, radius, true,
                    6));
    }
    Strings expected;
    for (int i = 0; i < kPosts; ++i) {
        const std::string post = "post " + std::to_string(i);
        if (i == 3 || i == 5)
            expected.push_back(post + ": shot 4 enter");
        expected.push_back(post + ": shot " + std::to_string(i) + " enter");
    }
    Strings heard;
    for (const std::string& line : Step()) {
        // "shot i: enter post j" as "post j: shot i enter", to sort by post then shot
        const auto colon = line.find(':');
        heard.push_back(line.substr(colon + 8) + ": " + line.substr(0, colon) + " enter");
    }
    std::sort(heard.begin(), heard.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard, expected);
}

}  // namespace
