// Rigid bodies: gravity, kinematic bodies, explosion impulses, contacts with solid colliders, and a run
// that replays exactly.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/content/ContentLibrary.h"
#include "platform/log/Log.h"

namespace {

using PhysicsTest::Timeline;
using Platform::ForceMode;
using Platform::Rigidbody;
using Strings = std::vector<std::string>;

class Rigidbodies : public ::testing::Test, protected PhysicsTest::Scene {
protected:
    // Call this on an object that already has its collider from Box or Ball. Mass and gravity are
    // set before any step runs, so the body never moves with other values.
    Rigidbody& Body(Platform::GameObject& go, float mass = 1, bool gravity = true) {
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetMass(mass);
        rb.SetUseGravity(gravity);
        return rb;
    }
};

TEST_F(Rigidbodies, FallOntoTheFloorAndReportTheCollisionOnBothSides) {
    auto& floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Listen(floor);
    auto& crate = Box("crate", {0, 2, 0}, {1, 1, 1});
    Listen(crate);
    Body(crate);
    // Sixty frames make one second here, as the drifter in the next test shows, so the crate has
    // two seconds to fall 1.5 units and settle. Its centre then rests at half its height, 0.5.
    engine.RunFrames(120);
    EXPECT_NEAR(crate.transform().Position().y, 0.5f, 0.02f) << "resting on the floor";
    EXPECT_EQ(Timeline(), (Strings{"floor: hit crate", "crate: hit floor"}));
    // Continued contact is counted rather than logged, which is why the timeline above holds only
    // the two hits.
    EXPECT_GT(crate.GetComponent<PhysicsTest::Probe>()->collisionStays, 30);
}

TEST_F(Rigidbodies, WithoutGravityKeepTheirVelocityAndKinematicOnesIgnoreForces) {
    auto& drifter = Ball("drifter", {0, 5, 0}, 0.5f);
    auto& drift = Body(drifter, 1, false);
    drift.SetVelocity({3, 0, 0});
    auto& anchor = Ball("anchor", {0, 10, 0}, 0.5f);
    auto& pinned = Body(anchor);
    // Gravity is still switched on for this body, so being kinematic has to cancel both gravity
    // and the impulse. The position is later compared exactly, because nothing may move it at all.
    pinned.SetIsKinematic(true);
    pinned.AddForce({100, 0, 0}, ForceMode::Impulse);
    engine.RunFrames(60);
    EXPECT_NEAR(drifter.transform().Position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(drifter.transform().Position().y, 5.0f, 1e-5f);
    EXPECT_EQ(anchor.transform().Position(), glm::vec3(0, 10, 0));
}

TEST_F(Rigidbodies, ATriggerBodyFallsThroughSolidsAndTellsThem) {
    auto& floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Listen(floor);
    auto& coin = Ball("coin", {0, 1, 0}, 0.2f, true);
    Body(coin);
    engine.RunFrames(60);
    // The floor's underside is at -1, so below -2 the coin has passed right through rather than
    // sunk in.
    EXPECT_LT(coin.transform().Position().y, -2.0f) << "a trigger body blocks on nothing";
    ASSERT_FALSE(Timeline().empty());
    // Only the first line is checked, since what follows depends on how many steps the coin spends
    // inside the floor.
    EXPECT_EQ(Timeline().front(), "floor: enter coin");
}

TEST_F(Rigidbodies, SettingTheTransformTeleportsTheBodyButKeepsItsVelocity) {
    auto& ball = Ball("ball", {0, 0, 0}, 0.5f);
    Body(ball, 1, false).SetVelocity({0, 0, 6});
    engine.Step();
    // This also puts z back to 0 after the first step had carried it to 0.1. The next step adds 6
    // / 60 = 0.1, so a teleport that was ignored would show as z 0.2 and one that stopped the body
    // as z 0.
    ball.transform().SetPosition({10, 0, 0});
    engine.Step();
    EXPECT_NEAR(ball.transform().Position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(ball.transform().Position().z, 0.1f, 1e-4f)
        << "one more step at 6 units/s from the new place";
}

struct BlastCase {
    const char* name;
    float gap;            // from the blast to the body's surface
    // With force 10, radius 5 and mass 2, a gap of 1 gives 10 x (1 - 1/5) / 2 = 4. From the radius
    // outwards it is 0, never a pull inwards.
    float expectedSpeed;  // force x (1 - gap / radius) / mass
};

class Explosion : public Rigidbodies, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(Explosion, PushesAwayWithAForceThatFallsOffWithDistance) {
    const BlastCase& c = GetParam();
    // The centre sits one ball radius beyond the gap, so the facing surface is exactly gap away.
    // Measuring to the centre instead would give 4.5 rather than 5 in the touching case.
    auto& ball = Ball("ball", {c.gap + 0.5f, 0, 0}, 0.5f);
    auto& rb = Body(ball, 2, false);
    engine.Step();
    rb.AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
    // Read before the next step: the impulse must show in the velocity at once.
    EXPECT_NEAR(glm::length(rb.Velocity()), c.expectedSpeed, 1e-4f);
    engine.Step();
    // A ball that got no push stays where it is, so the strict comparison below would fail for it.
    if (c.expectedSpeed > 0) {
        EXPECT_GT(ball.transform().Position().x, c.gap + 0.5f) << "pushed away from the blast";
        EXPECT_NEAR(rb.Velocity().y, 0.0f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, Explosion,
                         ::testing::Values(BlastCase{"touching", 0.0f, 5.0f},
                                           BlastCase{"one_unit", 1.0f, 4.0f},
                                           BlastCase{"half_way", 2.5f, 2.5f},
                                           BlastCase{"at_the_edge", 5.0f, 0.0f},
                                           BlastCase{"beyond", 6.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rigidbodies, AnUpwardsModifierLiftsWhatTheBlastPushes) {
    auto& ball = Ball("ball", {2, 0, 0}, 0.5f);
    auto& rb = Body(ball, 1, false);
    // The blast is level with the ball, so any upward speed comes from the modifier of 1; the
    // cases above pass 0 and expect none.
    rb.AddExplosionForce(10, {0, 0, 0}, 5, 1.0f, ForceMode::Impulse);
    EXPECT_GT(rb.Velocity().y, 0.0f);
    EXPECT_GT(rb.Velocity().x, 0.0f);
}

TEST_F(Rigidbodies, TheSameSceneReplaysIdentically) {
    // Builds everything anew on each call, so nothing but the engine's own behaviour can make two
    // runs differ. The returned pair holds copies, so the second run cannot alter the first one's
    // record.
    auto run = [] {
        PhysicsTest::Scene s;
        s.Box("floor", {0, -0.5f, 0}, {20, 1, 20});
        std::vector<Platform::GameObject*> crates;
        for (int i = 0; i < 6; ++i) {
            // Each crate starts 1.1 above the last and a little to the side, so they land on one
            // another off centre and many contacts have to be resolved in the same order both
            // times.
            auto& crate = s.Box("crate",
                                {0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i),
                                 0.2f * static_cast<float>(i)},
                                {1, 1, 1});
            crate.AddComponent<Rigidbody>();
            crates.push_back(&crate);
        }
        auto& mover = s.Mover("walker", {-3, 1.1f, 0});
        std::vector<float> trace;
        for (int frame = 0; frame < 180; ++frame) {
            // Walks 0.05 a frame from x -3 towards the crates, bringing the character mover into
            // the replay as well.
            mover.Move({0.05f, 0, 0});
            s.engine.Step();
            for (auto* c : crates) {
                const glm::vec3 p = c->transform().Position();
                trace.insert(trace.end(), {p.x, p.y, p.z});
            }
        }
        return std::make_pair(trace, Timeline());
    };
    const auto first = run();
    const auto second = run();
    // Compared exactly, without a tolerance: even a rounding difference in one coordinate of one
    // frame counts as a failed replay.
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

TEST(PhysicsSettings, TheProjectFileIgnoresLayerPairsAndReportsBadOnes) {
    Platform::Engine engine;
    engine.NewScene("settings");
    engine.Content().AddFile("project.json", R"({"scenes": [], "layers": {"Enemy": 9, "Bullet": 10},
        "physics": {"gravity": [0, -20, 0], "ignore": [["Enemy", "Enemy"], ["Bullet", 9], ["Ghost", "Enemy"]]}})");
    engine.Content().ReloadProject();
    // Static so that the captureless lambda below can reach it, and cleared because it would
    // otherwise keep lines from an earlier run in the same process.
    static std::vector<std::string> errors;
    errors.clear();
    Platform::Log::SetCaptureSink(
        [](Platform::Log::Level level, std::string_view line, void*) {
            if (level >= Platform::Log::Level::Error)
                errors.emplace_back(line);
        },
        nullptr);
    // The sink is in place only around this call because the physics settings are read, and bad
    // pairs reported, when the world is first fetched. Fetching it earlier would leave errors
    // empty.
    auto& world = engine.GetSystem<Platform::PhysicsWorld>();
    Platform::Log::SetCaptureSink(nullptr, nullptr);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 9));
    // The file lists this pair once, as a name and a number, and it must hold whichever layer is
    // asked about first.
    EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 10));
    EXPECT_TRUE(world.GetIgnoreLayerCollision(10, 9));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(10, 10));
    EXPECT_EQ(world.Gravity(), glm::vec3(0, -20, 0));
    // The unknown layer costs just its own pair: it is reported once, while the other pairs and
    // the gravity still take effect.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Ghost"), std::string::npos);
}

}  // namespace
