// The character mover: sliding along what blocks it, climbing low steps, and reporting what it touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

namespace {

using PhysicsTest::Timeline;
using Platform::CollisionFlags;
using Strings = std::vector<std::string>;

// Builds small scenes of static boxes and upright capsule movers, drives the movers with Move or
// SimpleMove, and compares where they end with positions worked out from box faces, radius and
// skin. Move slides the capsule and returns flags, the touched colliders are then read from the
// mover, and hit handlers on its object hear the same contacts, which the probe also writes to the
// shared Timeline. Most scenes hover the capsule 0.1 above the floor so that ground contact cannot
// mix into the flags and touched lists. The engine is stepped just where falling or a wall moved
// by hand is tested; elsewhere a move takes effect at once.
constexpr float kSkin = 0.02f;  // the mover's default skin width

class CharacterMoverTest : public ::testing::Test, protected PhysicsTest::Scene {
protected:
    // The slab is 1 thick and centred at y = -0.5, so its top is y = 0. The default capsule has
    // radius 0.5 and height 2 and is positioned by its centre, so it rests at y = 1 + skin.
    void SetUp() override { floor = &Box("floor", {0, -0.5f, 0}, {40, 1, 40}); }
    Platform::GameObject* floor = nullptr;
};

TEST_F(CharacterMoverTest, SlidesAlongAWallAndReportsItOncePerMove) {
    auto& wall = Box("wall", {2, 1, 0}, {1, 3, 20});  // inner face at x = 1.5
    auto& mover = Mover("hero", {0, 1.1f, 0});        // hovers 0.1 above the floor
    auto& probe = Listen(mover.gameObject());

    // Overwritten by each move, so the checks below see the tenth alone. By then the mover has
    // long been against the wall: x would pass 0.98 during the fourth move (4 x 0.3 = 1.2).
    CollisionFlags flags = CollisionFlags::None;
    for (int i = 0; i < 10; ++i)
        flags = mover.Move({0.3f, 0, 0.3f});

    const glm::vec3 p = mover.transform().Position();
    EXPECT_NEAR(p.x, 1.5f - 0.5f - kSkin, 1e-3f) << "held off the wall by radius and skin";
    EXPECT_NEAR(p.z, 3.0f, 1e-3f) << "the motion along the wall is kept whole";
    EXPECT_NEAR(p.y, 1.1f, 1e-4f);
    // Exactly Sides: the floor 0.1 below must not add Below.
    EXPECT_EQ(flags, CollisionFlags::Sides);
    ASSERT_EQ(mover.TouchedColliders().size(), 1u);
    EXPECT_EQ(&mover.TouchedColliders()[0]->gameObject(), &wall);
    ASSERT_FALSE(probe.hits.empty());
    EXPECT_NEAR(probe.hits.back().normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(probe.hits.back().controller, &mover);
    // The length of the motion passed to Move, sqrt(0.3² + 0.3²), about 0.424.
    EXPECT_NEAR(probe.hits.back().moveLength, std::sqrt(0.18f), 1e-5f);
    EXPECT_EQ(Timeline().back(), "hero: bumped wall");
}

// The first move ends at x = 0.98, a skin's width off the face. The second runs parallel to the
// face, so standing within skin distance must not count as a contact by itself.
TEST_F(CharacterMoverTest, MovingAlongAWallItAlreadyLeansOnTouchesNothing) {
    Box("wall", {2, 1, 0}, {1, 3, 20});
    auto& mover = Mover("hero", {0, 1.1f, 0});
    mover.Move({2, 0, 0});
    EXPECT_EQ(mover.Move({0, 0, 1}), CollisionFlags::None);
    EXPECT_TRUE(mover.TouchedColliders().empty());
}

TEST_F(CharacterMoverTest, SlidesIntoACornerAndStops) {
    Box("east", {2, 1, 0}, {1, 3, 20});
    Box("north", {0, 1, 2}, {20, 3, 1});
    auto& mover = Mover("hero", {0, 1.1f, 0});
    // The motion adds up to 5 along x and 2 along z, well past the 0.98 allowed on both axes. The
    // mover is thus pinned by east first, slides along it, and is held by both walls in the last
    // move, whose touched list must have two entries.
    for (int i = 0; i < 20; ++i)
        mover.Move({0.25f, 0, 0.1f});
    const glm::vec3 p = mover.transform().Position();
    EXPECT_NEAR(p.x, 1.5f - 0.5f - kSkin, 1e-3f);
    EXPECT_NEAR(p.z, 1.5f - 0.5f - kSkin, 1e-3f);
    EXPECT_EQ(mover.TouchedColliders().size(), 2u);
}

struct StepCase {
    const char* name;
    float boxHeight;
    bool climbs;
};

// Takes the floor from the fixture and adds one box height per case; the two heights lie on either
// side of the mover's default step offset.
class CharacterMoverSteps : public CharacterMoverTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CharacterMoverSteps, ClimbsWhatIsLowerThanTheStepOffsetOnly) {
    const StepCase& c = GetParam();
    // Centred at half its height, so the box stands on the floor and its top is at y = boxHeight.
    Box("step", {2.5f, c.boxHeight / 2, 0}, {2, c.boxHeight, 4});  // from x = 1.5 to 3.5
    auto& mover = Mover("hero", {0, 1.0f + kSkin, 0});             // standing on the floor
    // Thirty moves of 0.1 bring a climbing mover to about x = 3 at most, still over the box that
    // ends at 3.5, so the height check finds it on top and not already down the far side. The
    // downward part settles it on the surface after a climb and gives IsGrounded a ground contact.
    for (int i = 0; i < 30; ++i)
        mover.Move({0.1f, -0.05f, 0});  // walking, pressed to the ground
    const glm::vec3 p = mover.transform().Position();
    if (c.climbs) {
        EXPECT_GT(p.x, 2.0f);
        // For the kerb this is 1 + 0.2 + 0.02 = 1.22.
        EXPECT_NEAR(p.y, 1.0f + c.boxHeight + kSkin, 0.01f);
        EXPECT_TRUE(mover.IsGrounded());
    } else {
        EXPECT_NEAR(p.x, 1.5f - 0.5f - kSkin, 0.01f);
        // A blocked mover must stay on the floor: creeping partly up the crate's side would fail
        // here even with x correct.
        EXPECT_NEAR(p.y, 1.0f + kSkin, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, CharacterMoverSteps,
                         ::testing::Values(StepCase{"kerb", 0.2f, true}, StepCase{"crate", 0.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMoverTest, IsBlockedByAnotherMoverAndTellsWhich) {
    auto& hero = Mover("hero", {0, 1.1f, 0});
    auto& enemy = Mover("enemy", {2, 1.1f, 0});
    // Ten moves of 0.2 would bring the hero to the enemy's centre at x = 2. Two radii of 0.5 plus
    // one skin hold it at 0.98.
    for (int i = 0; i < 10; ++i)
        hero.Move({0.2f, 0, 0});
    EXPECT_NEAR(hero.transform().Position().x, 2.0f - 1.0f - kSkin, 1e-3f);
    EXPECT_NEAR(enemy.transform().Position().x, 2.0f, 1e-6f) << "movers do not push each other";
    ASSERT_EQ(hero.TouchedColliders().size(), 1u);
    // A mover is itself a collider, so the touched entry is the enemy's mover component.
    EXPECT_EQ(hero.TouchedColliders()[0].Get(), &enemy);
}

TEST_F(CharacterMoverTest, PassesThroughTriggersAndIgnoredLayers) {
    // The trigger spans x = 0.5 to 1.5 and the ghost wall x = 2 to 3, so the single move of 4 has
    // to cross both.
    Box("zone", {1, 1, 0}, {1, 3, 3}, true);
    auto& ghostWall = Box("ghost wall", {2.5f, 1, 0}, {1, 3, 3}, false, 9);
    auto& mover = Mover("hero", {0, 1.1f, 0}, 0.5f, 2.0f, 8);
    World().IgnoreLayerCollision(8, 9);
    mover.Move({4, 0, 0});
    EXPECT_NEAR(mover.transform().Position().x, 4.0f, 1e-4f);
    EXPECT_TRUE(mover.TouchedColliders().empty());
    // Turning the pair back on must affect the very next move, without an engine step between. The
    // mover comes back from x = 4 and meets the wall's far face at x = 3, stopping at 3.52.
    World().IgnoreLayerCollision(8, 9, false);
    mover.Move({-4, 0, 0});
    EXPECT_NEAR(mover.transform().Position().x, 3.0f + 0.5f + kSkin, 1e-3f);
    EXPECT_EQ(mover.TouchedColliders()[0].Get(), ghostWall.GetComponent<Platform::BoxCollider>());
}

TEST_F(CharacterMoverTest, FallsWithSimpleMoveUntilGrounded) {
    auto& mover = Mover("hero", {0, 3, 0});
    int frames = 0;
    // SimpleMove returns whether the mover is grounded, which ends the loop. The cap of 120 keeps
    // a mover that never lands from hanging the test; the check after the loop then fails on the
    // count.
    while (!mover.SimpleMove({1, 0, 0}) && frames < 120) {
        engine.Step();
        ++frames;
    }
    EXPECT_LT(frames, 60);
    EXPECT_NEAR(mover.transform().Position().y, 1.0f + kSkin, 0.01f);
    EXPECT_TRUE(Platform::Has(mover.Flags(), CollisionFlags::Below));
}

TEST_F(CharacterMoverTest, MeetsAWallMovedByHandOnceAStepHasPassed) {
    auto& wall = Box("wall", {10, 1, 0}, {1, 3, 3});
    auto& mover = Mover("hero", {0, 1.1f, 0});
    // Lets the scene settle with the wall at x = 10, so that what follows tests a change of place
    // and not a first placement.
    engine.Step();
    wall.transform().SetPosition({1.5f, 1, 0});  // inner face at x = 1
    // The wall was moved through its transform, and this step is what the test allows for the
    // physics side to take up the new place. The move below then stops at 1 - 0.5 - 0.02 = 0.48.
    engine.Step();
    mover.Move({1, 0, 0});
    EXPECT_NEAR(mover.transform().Position().x, 1.0f - 0.5f - kSkin, 1e-3f);
}

// Hit handlers are called only on kinds that have one, so the engine must see handlers that a kind
// inherits from its base.
class HitCounter : public Platform::Component {
    GA_COMPONENT(HitCounter, Platform::Component)
public:
    void OnControllerColliderHit(const Platform::ControllerColliderHit&) override { ++hits; }
    int hits = 0;
};
// Declares no handler of its own: a lookup that examined this kind alone would find none and skip
// the call.
class InheritedHitCounter : public HitCounter {
    GA_COMPONENT(InheritedHitCounter, HitCounter)
};
GA_REGISTER_COMPONENT(HitCounter)
GA_REGISTER_COMPONENT(InheritedHitCounter)

TEST_F(CharacterMoverTest, AHitHandlerInheritedFromABaseKindIsCalled) {
    Box("wall", {2, 1, 0}, {1, 3, 20});
    auto& mover = Mover("hero", {0, 1.1f, 0});
    auto& counter = mover.gameObject().AddComponent<InheritedHitCounter>();
    // The fourth move is the first to reach the wall, as 4 x 0.3 is more than the 0.98 available.
    for (int i = 0; i < 5; ++i)
        mover.Move({0.3f, 0, 0});
    EXPECT_GT(counter.hits, 0);
}

TEST_F(CharacterMoverTest, SqueezedBetweenNeighboursEachIsReportedOnceInTheOrderMet) {
    // Two movers close on either side and a wall ahead: every push sends the capsule into another.
    auto& left = Mover("left", {-1.0f, 1.1f, 0});
    // At centre distance 1 the capsules already touch, closer than the skin, on both sides. The
    // motion leads away from the left one, so that closeness alone must not get it reported.
    auto& right = Mover("right", {1.0f, 1.1f, 0});
    auto& wall = Box("wall", {0, 1, 1.6f}, {6, 3, 1});  // face at z = 1.1
    auto& mover = Mover("hero", {0, 1.1f, 0});
    auto& probe = Listen(mover.gameObject());
    mover.Move({0.2f, 0, 0.7f});

    std::vector<const Platform::GameObject*> touched;
    for (const auto& c : mover.TouchedColliders())
        touched.push_back(&c->gameObject());
    std::vector<const Platform::GameObject*> heard;
    for (const auto& hit : probe.hits)
        heard.push_back(hit.gameObject);
    EXPECT_EQ(touched.size(), 2u) << "the right neighbour and the wall";
    EXPECT_EQ(std::count(touched.begin(), touched.end(), &right.gameObject()), 1);
    EXPECT_EQ(std::count(touched.begin(), touched.end(), &wall), 1);
    EXPECT_EQ(std::count(touched.begin(), touched.end(), &left.gameObject()), 0);
    EXPECT_EQ(heard, touched) << "one handler call per collider, in the same order";
}

// Two neighbours 1.9 apart, centre to centre, and a mover as wide as they are walking into the gap,
// which it would need 2 + 2 x skin to pass: it must stop where it leans on both, at skin from each,
// however it meets them first.
TEST_F(CharacterMoverTest, WalkingIntoAGapNarrowerThanItselfStopsWhereItLeansOnBoth) {
    // Leaning on both, the centre is 1 + skin from each neighbour's centre, and by symmetry at x =
    // 0. That gives a right triangle with hypotenuse 1.02 and side 0.95, whose other side is
    // sqrt(1.0404 - 0.9025), about 0.371. The neighbours stand at z = 1, so the mover stops at
    // about z = 0.629.
    const float stopZ = 1.0f - std::sqrt((1.0f + kSkin) * (1.0f + kSkin) - 0.95f * 0.95f);
    const struct {
        const char* name;
        glm::vec3 start;
        glm::vec3 motion;
    } cases[] = {{"straight in", {0, 1.1f, 0}, {0, 0, 0.6f}},
                 {"from the left", {-0.3f, 1.1f, 0}, {0.3f, 0, 0.6f}},
                 {"from the right, in two steps", {0.2f, 1.1f, 0.1f}, {-0.1f, 0, 0.3f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, so movers left by the previous case cannot stand in the
        // way. The fixture's own scene is not used here.
        PhysicsTest::Scene scene;
        scene.Box("floor", {0, -0.5f, 0}, {40, 1, 40});
        auto& left = scene.Mover("left", {-0.95f, 1.1f, 1});
        auto& right = scene.Mover("right", {0.95f, 1.1f, 1});
        auto& mover = scene.Mover("hero", c.start);
        // In each case the two motions together ask for a z beyond stopZ; the third gets to 0.1 +
        // 2 x 0.3 = 0.7, and its first move alone stops short at 0.4.
        for (int i = 0; i < 2; ++i)
            mover.Move(c.motion);
        const glm::vec3 p = mover.transform().Position();
        for (const auto* neighbour : {&left, &right}) {
            const glm::vec3 q = neighbour->transform().Position();
            EXPECT_NEAR(glm::length(glm::vec2(p.x - q.x, p.z - q.z)), 1.0f + kSkin, 1e-3f)
                << neighbour->gameObject().Name();
        }
        EXPECT_NEAR(p.x, 0.0f, 1e-3f);
        EXPECT_NEAR(p.z, stopZ, 1e-3f);
        EXPECT_EQ(mover.TouchedColliders().size(), 2u);
    }
}

// A crowd in a pen, everyone walking at one spot: every push out of one neighbour is a push into
// another. However the solver settles, nobody may end a frame inside a wall or another mover.
TEST_F(CharacterMoverTest, ACrowdPressedTogetherNeverEndsInsideWallsOrEachOther) {
    constexpr float kRadius = 0.5f;
    constexpr float kFace = 3.0f;  // inner faces of the pen at x, z = +-3
    Box("east", {kFace + 0.5f, 1, 0}, {1, 3, 8});
    Box("west", {-kFace - 0.5f, 1, 0}, {1, 3, 8});
    Box("north", {0, 1, kFace + 0.5f}, {8, 3, 1});
    Box("south", {0, 1, -kFace - 0.5f}, {8, 3, 1});
    std::vector<Platform::CharacterMover*> crowd;
    // Centres 1.2 apart leave 0.2 between capsules of diameter 1, and the outer ones at 2.4 are
    // 0.1 off the walls, so the crowd starts free of overlap.
    for (int x = 0; x < 5; ++x)
        for (int z = 0; z < 5; ++z)
            crowd.push_back(
                &Mover("m" + std::to_string(x * 5 + z),
                       {-2.4f + 1.2f * static_cast<float>(x), 1.1f, -2.4f + 1.2f * static_cast<float>(z)}));

    const struct {
        const char* name;
        glm::vec3 spot;
    } cases[] = {
        {"into a corner", {3, 0, 3}}, {"into the middle", {0, 0, 0}}, {"against a wall", {3, 0, 0.3f}}};
    // The cases share one crowd: the second and third start from the packing the previous one
    // left, not from the tidy grid.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int frame = 0; frame < 40; ++frame) {
            for (auto* m : crowd) {
                glm::vec3 to = c.spot - m->transform().Position();
                // Keeps the walk level; the spots are given at y = 0 while the capsules hover at
                // 1.1.
                to.y = 0;
                // A mover already on the spot stays put, since normalizing a vector of almost no
                // length gives no usable direction.
                if (glm::length(to) > 1e-3f)
                    m->Move(glm::normalize(to) * 0.15f);
            }
            // Checked after the whole crowd has moved in a frame, because a later mover could
            // press into one that moved earlier. With j < i a pair is compared once.
            for (std::size_t i = 0; i < crowd.size(); ++i) {
                const glm::vec3 p = crowd[i]->transform().Position();
                // The limit is the solid capsule against the face, 3 - 0.5 = 2.5, without the
                // skin: under pressure the skin gap may shrink, but real overlap beyond the
                // tolerance may not occur.
                ASSERT_LE(std::max(std::abs(p.x), std::abs(p.z)), kFace - kRadius + 1e-4f)
                    << crowd[i]->gameObject().Name() << " inside a wall in frame " << frame;
                for (std::size_t j = 0; j < i; ++j) {
                    const glm::vec3 q = crowd[j]->transform().Position();
                    ASSERT_GE(glm::length(glm::vec2(p.x - q.x, p.z - q.z)), 2 * kRadius - 1e-4f)
                        << crowd[i]->gameObject().Name() << " inside " << crowd[j]->gameObject().Name()
                        << " in frame " << frame;
                }
            }
        }
    }
}

// Acts on the first hit it hears, and notes every collider it is told of.
class HitAction : public Platform::Component {
    GA_COMPONENT(HitAction, Platform::Component)
public:
    void OnControllerColliderHit(const Platform::ControllerColliderHit& hit) override {
        // Noted before acting, since the action may destroy the object named here or disable the
        // mover.
        told.push_back(hit.gameObject->Name());
        // The size is 1 just during the first hit, so later hits are recorded without acting. An
        // empty act is skipped, as calling an empty std::function throws.
        if (told.size() == 1 && act)
            act(hit);
    }
    std::function<void(const Platform::ControllerColliderHit&)> act;
    Strings told;
};
GA_REGISTER_COMPONENT(HitAction)

enum class HitHandling { Nothing, DestroyTheWall, DisableTheMover };
struct HandlingCase {
    const char* name;
    HitHandling handling;
};

class CharacterMoverHitHandling : public CharacterMoverTest,
                                  public ::testing::WithParamInterface<HandlingCase> {};

// One move into a corner meets both walls; the mover's object has the acting handler, then a probe.
TEST_P(CharacterMoverHitHandling, WhatAHandlerEndsIsNotReportedAnyFurther) {
    Box("east", {2, 1, 0}, {1, 3, 20});   // face at x = 1.5
    Box("north", {0, 1, 2}, {20, 3, 1});  // face at z = 1.5
    // Both axes ask for 0.9 + 0.3 = 1.2 where 0.98 is the limit, so one move meets both walls. The
    // setup is symmetric, and the checks read the order from told instead of assuming which wall
    // comes first.
    auto& mover = Mover("hero", {0.9f, 1.1f, 0.9f});
    auto& action = mover.gameObject().AddComponent<HitAction>();
    // Added after the acting handler, so the probe hears a hit second. Its Timeline entries show
    // whether a hit was still passed on after the action.
    Listen(mover.gameObject());
    action.act = [&](const Platform::ControllerColliderHit& hit) {
        if (GetParam().handling == HitHandling::DestroyTheWall)
            engine.Destroy(*hit.gameObject);
        else if (GetParam().handling == HitHandling::DisableTheMover)
            mover.SetEnabled(false);
    };
    // Timeline is shared, so earlier entries are dropped to let the checks below compare it whole.
    Timeline().clear();
    mover.Move({0.3f, 0, 0.3f});

    switch (GetParam().handling) {
        case HitHandling::Nothing:
            ASSERT_EQ(action.told.size(), 2u);
            EXPECT_EQ(Timeline(),
                      (Strings{"hero: bumped " + action.told[0], "hero: bumped " + action.told[1]}));
            break;
        case HitHandling::DestroyTheWall:
            ASSERT_EQ(action.told.size(), 2u) << "the other wall is still told";
            // The probe misses the hit on the destroyed wall, although the handler before it heard
            // it, and still hears the hit on the other.
            EXPECT_EQ(Timeline(), (Strings{"hero: bumped " + action.told[1]}));
            break;
        case HitHandling::DisableTheMover:
            // Disabling ends the reports at once: the probe does not hear the current hit, and the
            // second wall is told to neither.
            EXPECT_EQ(action.told.size(), 1u);
            EXPECT_EQ(Timeline(), Strings{});
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Handlers, CharacterMoverHitHandling,
                         ::testing::Values(HandlingCase{"nothing", HitHandling::Nothing},
                                           HandlingCase{"destroys_the_wall", HitHandling::DestroyTheWall},
                                           HandlingCase{"disables_the_mover", HitHandling::DisableTheMover}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterMoverTest, DoesNothingWhileDisabled) {
    auto& mover = Mover("hero", {0, 1.1f, 0});
    mover.SetEnabled(false);
    EXPECT_EQ(mover.Move({1, 0, 0}), CollisionFlags::None);
    // Compared exactly, without a tolerance, because a disabled mover must leave the position
    // untouched.
    EXPECT_EQ(mover.transform().Position(), glm::vec3(0, 1.1f, 0));
}

}  // namespace
