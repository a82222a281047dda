// Sphere overlaps, rays and swept spheres with layer masks and trigger filtering.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/content/ContentLibrary.h"

namespace {

using Platform::PhysicsWorld;

class Queries : public ::testing::Test, protected PhysicsTest::Scene {
protected:
    // Keeps the order of the query's result, so comparing the names also checks the order in which
    // colliders are returned.
    std::vector<std::string> NamesOf(const std::vector<Platform::Collider*>& found) {
        std::vector<std::string> names;
        for (auto* c : found)
            names.push_back(c->gameObject().Name());
        return names;
    }
};

struct OverlapCase {
    const char* name;
    std::uint32_t mask;
    bool includeTriggers;
    std::vector<std::string> expected;
};

class SphereOverlap : public Queries, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(SphereOverlap, FindsTheCollidersTouchingTheSphereOnTheMaskedLayersOldestFirst) {
    // Distances from the origin to the nearest surface, against a query radius of 1: enemy 0.3,
    // crate 0.7, pickup 0.9, far enemy 2.5, floor 10. The hall's walls are far off too, but the
    // query sphere lies inside it, and a box counts as filled.
    Ball("enemy", {0.8f, 0, 0}, 0.5f, false, 9);
    Box("crate", {0, 0, -1.2f}, {1, 1, 1}, false, 10);
    Ball("pickup", {0, 1.3f, 0}, 0.4f, true, 11);
    Ball("far enemy", {3, 0, 0}, 0.5f, false, 9);
    Box("floor", {0, -10.5f, 0}, {100, 1, 100}, false, 10);  // large, out of reach
    Box("hall", {0, 0, 0}, {60, 20, 60}, true, 11);          // large, around everything

    const OverlapCase& c = GetParam();
    // The expected lists follow creation order, not distance or size, so moving one of the lines
    // above changes what the cases must expect.
    EXPECT_EQ(NamesOf(World().OverlapSphere({0, 0, 0}, 1.0f, c.mask, c.includeTriggers)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, SphereOverlap,
    ::testing::Values(OverlapCase{"all", PhysicsWorld::AllLayers, true, {"enemy", "crate", "pickup", "hall"}},
                      OverlapCase{"enemies", PhysicsWorld::LayerBit(9), true, {"enemy"}},
                      OverlapCase{"crates_and_pickups",
                                  PhysicsWorld::LayerBit(10) | PhysicsWorld::LayerBit(11),
                                  true,
                                  {"crate", "pickup", "hall"}},
                      OverlapCase{"solid_only", PhysicsWorld::AllLayers, false, {"enemy", "crate"}},
                      OverlapCase{"nothing", 0u, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A long bar along x, turned or squeezed after the world has its shape, and moved along with it.
struct ReshapeCase {
    const char* name;
    // A plain function pointer, which the captureless lambdas below convert to. They can still use
    // kQuarterTurn because it lives at namespace scope.
    void (*change)(Platform::Transform&);
    // The bar's half sizes are 2, 0.5 and 0.25, so unturned it covers x up to 2 but z only up to
    // 0.25. A quarter turn about y swaps the two answers.
    bool alongX;  // the bar still reaches (1.8, 0, 0)
    bool alongZ;  // the bar reaches (0, 0, 1.8)
};

class BarReshaped : public Queries, public ::testing::WithParamInterface<ReshapeCase> {};

TEST_P(BarReshaped, OverlapSphereSeesTheBarsNewTurnAndSize) {
    auto& bar = Box("bar", {0, 0, 0}, {4, 1, 0.5f});
    // Lets the world take in the bar before it changes. Without this step the first query might
    // build the shape from the changed transform, and a missed update would go unnoticed.
    engine.Step();
    const ReshapeCase& c = GetParam();
    c.change(bar.transform());
    // The probe's radius of 0.1 keeps clear of the bar's ends: at 1.8 it spans 1.7 to 1.9, well
    // inside a reach of 2 and well outside one of 0.25. No step runs between the change and the
    // query, so the query itself must see the new transform.
    const auto at = [&](float x, float z) { return !World().OverlapSphere({x, 0, z}, 0.1f).empty(); };
    EXPECT_EQ(at(1.8f, 0), c.alongX);
    EXPECT_EQ(at(0, 1.8f), c.alongZ);
    // Then only moved: the shape keeps the turn and size it was given.
    bar.transform().SetPosition({0, 0, 10});
    // The same two offsets as before, now measured from the bar's new centre at z 10. The last
    // check makes sure nothing is left behind at the origin.
    EXPECT_EQ(at(1.8f, 10), c.alongX);
    EXPECT_EQ(at(0, 11.8f), c.alongZ);
    EXPECT_FALSE(at(0, 0));
}

const glm::quat kQuarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

INSTANTIATE_TEST_SUITE_P(
    Changes, BarReshaped,
    ::testing::Values(
        ReshapeCase{"unchanged", [](Platform::Transform&) {}, true, false},
        ReshapeCase{"same_turn_set_again", [](Platform::Transform& t) { t.SetRotation(t.Rotation()); }, true,
                    false},
        ReshapeCase{"local_rotation", [](Platform::Transform& t) { t.SetLocalRotation(kQuarterTurn); }, false,
                    true},
        ReshapeCase{"rotation", [](Platform::Transform& t) { t.SetRotation(kQuarterTurn); }, false, true},
        ReshapeCase{"euler_angles",
                    [](Platform::Transform& t) {
                        t.SetEulerAngles({0, 90, 0});
                    },
                    false, true},
        ReshapeCase{"position_and_rotation",
                    [](Platform::Transform& t) {
                        // The position is the one the bar already has, so only the rotation can
                        // alter the answers.
                        t.SetPositionAndRotation({0, 0, 0}, kQuarterTurn);
                    },
                    false, true},
        ReshapeCase{"looked_at",
                    [](Platform::Transform& t) {
                        t.LookAt({5, 0, 0});
                    },
                    false, true},
        ReshapeCase{"squeezed",
                    [](Platform::Transform& t) {
                        // The length shrinks from 4 to 1, so the bar ends at x 0.5 and neither
                        // probe reaches it.
                        t.SetLocalScale({0.25f, 1, 1});
                    },
                    false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, OverlapSphereSeesObjectsWhereTheyAreNowAndSkipsDisabledOnes) {
    auto& a = Ball("a", {10, 0, 0}, 0.5f);
    auto& b = Ball("b", {0, 0, 0}, 0.5f);
    engine.Step();
    // Moved after the step and queried without another. At its old place, x 10, a would be far out
    // of reach; b, at the origin, would be found if it were still enabled.
    a.transform().SetPosition({0.5f, 0, 0});
    b.GetComponent<Platform::SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(NamesOf(World().OverlapSphere({0, 0, 0}, 0.2f)), std::vector<std::string>{"a"});
}

TEST_F(Queries, RaycastReturnsTheNearestHitOnTheMaskedLayers) {
    Box("near wall", {3, 0, 0}, {1, 4, 4}, false, 8);
    Box("far wall", {6, 0, 0}, {1, 4, 4}, false, 9);
    Ball("mist", {1, 0, 0}, 0.5f, true, 8);

    Platform::RaycastHit hit;
    // Triggers count by default, so the mist is hit first, at 1 - 0.5 = 0.5.
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "mist");
    EXPECT_NEAR(hit.distance, 0.5f, 1e-5f);

    // The direction has length 2, yet the distance must come back in world units: 2.5 to the
    // wall's face, not 1.25 lengths of the given vector. Leaving out triggers lets the ray through
    // the mist.
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {2, 0, 0}, hit, 100.0f, PhysicsWorld::AllLayers, false));
    EXPECT_EQ(hit.collider->gameObject().Name(), "near wall");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);

    // The near wall is on layer 8, so the ray passes through it and meets the far wall's face at 6
    // - 0.5.
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, PhysicsWorld::LayerBit(9)));
    EXPECT_EQ(hit.collider->gameObject().Name(), "far wall");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-5f);

    // The range of 2 ends before the near wall at 2.5. Triggers must be left out here, or the mist
    // at 0.5 would be a hit.
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {1, 0, 0}, hit, 2.0f, PhysicsWorld::AllLayers, false));
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {-1, 0, 0}, hit));
    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction, no hit";
}

TEST_F(Queries, SphereCastStopsWhereTheSphereFirstTouches) {
    Box("wall", {3, 0, 0}, {1, 4, 4});
    Ball("pillar", {1.5f, 0, 1.2f}, 0.5f);  // grazed only by a sphere wider than 0.7

    Platform::RaycastHit hit;
    // The distance is how far the sphere's centre travels, while the point lies on the wall: the
    // centre stops at 2.0 and touches at 2.5.
    ASSERT_TRUE(World().SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "wall");
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);

    // The radii add up to 1.3 and the pillar is 1.2 off the path, so contact comes sqrt(1.69 -
    // 1.44) = 0.5 before the pillar's x of 1.5, at distance 1.0. The wall would only stop this
    // sphere at 1.7.
    ASSERT_TRUE(World().SphereCast({0, 0, 0}, 0.8f, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "pillar");
    EXPECT_LT(hit.distance, 1.5f);
}

TEST_F(Queries, LayerMasksComeFromTheProjectLayerNames) {
    engine.Content().AddFile("project.json", R"({"scenes": [], "layers": {"Enemy": 9, "Wall": 12}})");
    engine.Content().ReloadProject();
    EXPECT_EQ(World().GetMask({"Enemy", "Wall"}), PhysicsWorld::LayerBit(9) | PhysicsWorld::LayerBit(12));
    // A name the project does not define adds no bit, and the known names beside it still count.
    EXPECT_EQ(World().GetMask({"Enemy", "Nowhere"}), PhysicsWorld::LayerBit(9));
}

}  // namespace
