// The shape tests the physics layer runs itself, against geometry worked out by hand: how far a
// character's upright capsule is from each kind of shape, where rays and swept spheres first meet one,
// and which shapes overlap. Turned boxes and lying capsules are here too: no collider of the game turns
// one, so nothing else reaches those paths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/physics/WorldShape.h"

namespace {

using Platform::WorldShape;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kTolerance = 1e-4f;
const float kRoot2 = std::sqrt(2.0f);

glm::quat Unturned() {
    return {1.0f, 0.0f, 0.0f, 0.0f};
}
// A quarter turn about y carries x onto -z; an eighth about y turns a box's vertical edge towards x.
glm::quat Turned(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}
const glm::vec3 kX{1, 0, 0};
const glm::vec3 kY{0, 1, 0};
const glm::vec3 kZ{0, 0, 1};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], kTolerance) << what << " [" << i << "]";
}

// ---- separation from a character's capsule ---------------------------------------------------------
struct SeparationCase {
    const char* name;
    WorldShape shape;
    float distance;
    glm::vec3 normal;
    glm::vec3 point;
    // The capsule: cap centres and radius (by default a character of radius 0.5 standing on y = 0).
    glm::vec3 a{0.0f, 0.5f, 0.0f};
    glm::vec3 b{0.0f, 1.5f, 0.0f};
    float r = 0.5f;
};

class Separation : public ::testing::TestWithParam<SeparationCase> {};

TEST_P(Separation, GivesTheGapTheWayOutAndTheNearestPointOfTheShape) {
    const SeparationCase& c = GetParam();
    const WorldShape::Separation s = c.shape.SeparationFromCapsule(c.a, c.b, c.r);
    EXPECT_NEAR(s.distance, c.distance, kTolerance);
    ExpectNear(s.normal, c.normal, "normal");
    ExpectNear(s.point, c.point, "point");
}

// A capsule lying along x at height 0.25, one unit behind the character: its core and the character's
// are closest at (0, 0.25, 1) and (0, 0.5, 0).
const float kLyingGap = std::sqrt(1.0f + 0.25f * 0.25f);
const glm::vec3 kLyingNormal{0.0f, 0.25f / kLyingGap, -1.0f / kLyingGap};

INSTANTIATE_TEST_SUITE_P(
    Shapes, Separation,
    ::testing::Values(
        SeparationCase{"sphere_beside", WorldShape::Sphere({2, 1, 0}, 0.5f), 1.0f, -kX, {1.5f, 1, 0}},
        SeparationCase{"upright_capsule_above",
                       WorldShape::Capsule({0, 4, 0}, Unturned(), 1, 1.0f, 0.5f),
                       0.5f,
                       -kY,
                       {0, 2.5f, 0}},
        SeparationCase{"capsule_lying_along_x",
                       WorldShape::Capsule({0, 0.25f, 1}, Unturned(), 0, 2.0f, 0.25f), kLyingGap - 0.75f,
                       kLyingNormal, glm::vec3(0, 0.25f, 1) + 0.25f * kLyingNormal},
        SeparationCase{"upright_capsule_turned_to_lie_along_x",
                       WorldShape::Capsule({0, 0.25f, 1}, Turned(90, kZ), 1, 2.0f, 0.25f), kLyingGap - 0.75f,
                       kLyingNormal, glm::vec3(0, 0.25f, 1) + 0.25f * kLyingNormal},
        // The cores cross: out sideways, away from the shape's centre.
        SeparationCase{"lying_capsule_through_the_character",
                       WorldShape::Capsule({1, 1, 0}, Unturned(), 0, 2.0f, 0.25f),
                       -0.75f,
                       -kX,
                       {-0.25f, 1, 0}},
        SeparationCase{"box_beside", WorldShape::Box({3, 1, 0}, Unturned(), {1, 1, 1}), 1.5f, -kX, {2, 1, 0}},
        SeparationCase{
            "box_stood_on", WorldShape::Box({0, -0.5f, 0}, Unturned(), {2, 0.5f, 2}), 0.0f, kY, {0, 0, 0}},
        // Turned an eighth about y, the box points a vertical edge at the character.
        SeparationCase{"turned_box_edge_ahead",
                       WorldShape::Box({3, 1, 0}, Turned(45, kY), {1, 1, 1}),
                       3.0f - kRoot2 - 0.5f,
                       -kX,
                       {3.0f - kRoot2, 1, 0}},
        // The core inside: out through the nearest face, (0, 0, 1) of the box's own, by its depth and
        // the radius.
        SeparationCase{"turned_box_around_the_core",
                       WorldShape::Box({0, 0, 0}, Turned(45, kY), {1, 1, 1}),
                       -(1.0f - 0.3f / kRoot2) - 0.3f,
                       {1.0f / kRoot2, 0, 1.0f / kRoot2},
                       {0.2f, 0, 0.1f},
                       {0.2f, -0.5f, 0.1f},
                       {0.2f, 0.5f, 0.1f},
                       0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- casts ----------------------------------------------------------------------------------------
struct CastCase {
    const char* name;
    WorldShape shape;
    glm::vec3 origin;
    glm::vec3 direction;
    float sweepRadius;
    float maxDistance;
    bool hits;
    float t = 0;
};

class Cast : public ::testing::TestWithParam<CastCase> {};

TEST_P(Cast, MeetsTheShapeWhereTheSweptSphereFirstTouchesIt) {
    const CastCase& c = GetParam();
    float t = -1;
    ASSERT_EQ(c.shape.Cast(c.origin, c.direction, c.sweepRadius, c.maxDistance, t), c.hits);
    if (c.hits) {
        EXPECT_NEAR(t, c.t, kTolerance);
    }
}

const WorldShape kBall = WorldShape::Sphere({5, 0, 0}, 1.0f);
const WorldShape kLying = WorldShape::Capsule({5, 0, 0}, Unturned(), 0, 1.0f, 0.5f);  // core x 4..6
const WorldShape kTurnedLying = WorldShape::Capsule({5, 0, 0}, Turned(90, kZ), 1, 1.0f, 0.5f);
const WorldShape kCrate = WorldShape::Box({5, 0, 0}, Unturned(), {1, 1, 1});
const WorldShape kTurnedCrate = WorldShape::Box({5, 0, 0}, Turned(45, kY), {1, 1, 1});  // edge at x 5 - √2

INSTANTIATE_TEST_SUITE_P(
    Sweeps, Cast,
    ::testing::Values(
        CastCase{"ray_at_a_sphere", kBall, {0, 0, 0}, kX, 0, kInf, true, 4.0f},
        CastCase{"ray_stopping_short", kBall, {0, 0, 0}, kX, 0, 3.9f, false},
        CastCase{"ray_passing_by", kBall, {0, 0, 0}, kY, 0, kInf, false},
        CastCase{"ray_from_inside", kBall, {5, 0, 0}, kX, 0, kInf, false},
        CastCase{"sphere_swept_at_a_sphere", kBall, {0, 0, 0}, kX, 0.5f, kInf, true, 3.5f},
        CastCase{"ray_along_a_lying_capsule", kLying, {0, 0, 0}, kX, 0, kInf, true, 3.5f},
        CastCase{"ray_across_a_lying_capsule", kLying, {5.8f, 0, 5}, -kZ, 0, kInf, true, 4.5f},
        CastCase{"ray_across_a_capsule_turned_to_lie", kTurnedLying, {5.8f, 0, 5}, -kZ, 0, kInf, true, 4.5f},
        CastCase{
            "sphere_swept_down_onto_a_lying_capsule", kLying, {5.8f, 3, 0}, -kY, 0.25f, kInf, true, 2.25f},
        CastCase{"ray_at_a_box", kCrate, {0, 0, 0}, kX, 0, kInf, true, 4.0f},
        CastCase{"ray_from_inside_a_box", kCrate, {5, 0, 0}, kX, 0, kInf, false},
        CastCase{"sphere_swept_at_a_box_face", kCrate, {0, 0, 0}, kX, 0.5f, kInf, true, 3.5f},
        // Past the face, 0.3 in from its edge: the sphere meets the rounded edge 0.4 early.
        CastCase{"sphere_swept_past_a_box_edge", kCrate, {0, 0, 1.3f}, kX, 0.5f, kInf, true, 3.6f},
        CastCase{"sphere_swept_clear_of_a_box", kCrate, {0, 0, 1.6f}, kX, 0.5f, kInf, false},
        CastCase{"sphere_touching_a_box_at_the_start", kCrate, {3.7f, 0, 0}, kX, 0.5f, kInf, false},
        CastCase{"ray_at_a_turned_box_edge", kTurnedCrate, {0, 0, 0}, kX, 0, kInf, true, 5.0f - kRoot2},
        CastCase{"ray_grazing_a_turned_box",
                 kTurnedCrate,
                 {0, 0, 1.2f},
                 kX,
                 0,
                 kInf,
                 true,
                 5.0f - (kRoot2 - 1.2f)},
        CastCase{"sphere_swept_at_a_turned_box_edge",
                 kTurnedCrate,
                 {0, 0, 0},
                 kX,
                 0.5f,
                 kInf,
                 true,
                 5.0f - kRoot2 - 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- overlaps -------------------------------------------------------------------------------------
struct OverlapCase {
    const char* name;
    WorldShape first;
    WorldShape second;
    bool overlaps;
};

class Overlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(Overlap, IsTheSameWhicheverShapeAsks) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(c.first.Overlaps(c.second), c.overlaps);
    EXPECT_EQ(c.second.Overlaps(c.first), c.overlaps);
}

const WorldShape kCube = WorldShape::Box({0, 0, 0}, Unturned(), {1, 1, 1});
const WorldShape kTurnedCube = WorldShape::Box({0, 0, 0}, Turned(45, kY), {1, 1, 1});       // edges at ±√2
const WorldShape kAlongZ = WorldShape::Capsule({0, 0, 0}, Turned(90, kY), 0, 2.0f, 0.25f);  // core z -2..2

INSTANTIATE_TEST_SUITE_P(
    Pairs, Overlap,
    ::testing::Values(
        OverlapCase{"turned_box_edge_into_a_box", kCube,
                    WorldShape::Box({2.3f, 0, 0}, Turned(45, kY), {1, 1, 1}), true},
        OverlapCase{"turned_box_edge_short_of_a_box", kCube,
                    WorldShape::Box({2.5f, 0, 0}, Turned(45, kY), {1, 1, 1}), false},
        // Their bounds overlap; the boxes are apart by 0.83 across their facing faces.
        OverlapCase{"turned_boxes_side_by_side", kTurnedCube,
                    WorldShape::Box({2, 0, 2}, Turned(45, kY), {1, 1, 1}), false},
        OverlapCase{"turned_boxes_face_into_face", kTurnedCube,
                    WorldShape::Box({1.3f, 0, 1.3f}, Turned(45, kY), {1, 1, 1}), true},
        OverlapCase{"lying_capsule_over_a_box", WorldShape::Capsule({0, 1.3f, 0}, Unturned(), 0, 2.0f, 0.25f),
                    kCube, false},
        OverlapCase{"lying_capsule_on_a_box", WorldShape::Capsule({0, 1.2f, 0}, Unturned(), 0, 2.0f, 0.25f),
                    kCube, true},
        OverlapCase{"capsule_turned_along_z_reaching_a_sphere", kAlongZ,
                    WorldShape::Sphere({0, 0, 2.6f}, 0.5f), true},
        OverlapCase{"capsule_turned_along_z_beside_a_sphere", kAlongZ, WorldShape::Sphere({2.6f, 0, 0}, 0.5f),
                    false},
        OverlapCase{"lying_capsule_against_a_turned_box_edge",
                    WorldShape::Capsule({-1.5f, 0, 0}, Turned(90, kY), 0, 2.0f, 0.25f), kTurnedCube, true},
        OverlapCase{"lying_capsule_clear_of_a_turned_box_edge",
                    WorldShape::Capsule({-1.7f, 0, 0}, Turned(90, kY), 0, 2.0f, 0.25f), kTurnedCube, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
