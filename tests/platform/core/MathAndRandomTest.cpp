/*
 * Pins the angle conventions of the rotation helpers and the repeatability of the seeded
 * generator. Rotations are judged by where they send an axis vector or by the angle between two
 * quaternions. The generator is judged by running equal seeds in lockstep and by its exact first
 * draws, so a change to its algorithm shows up here even when its ranges still hold.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"

namespace {

using namespace Platform;

TEST(MathTest, EulerAnglesFollowTheYawPitchRollConvention) {
    // Yaw turns forward (+z) toward +x; pitch turns it down toward -y.
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(Math::Euler({0, 90, 0}) * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), 1e-5f)));
    EXPECT_TRUE(glm::all(
        glm::epsilonEqual(Math::Euler({90, 0, 0}) * glm::vec3(0, 0, 1), glm::vec3(0, -1, 0), 1e-5f)));
    // The same orientation can be written with different angles, so the round trip compares the
    // two rotations and not the numbers.
    const glm::vec3 cases[] = {{10, 20, 30}, {350, 45, 5}, {30, 200, 300}, {0, 359, 0}};
    for (const auto& e : cases) {
        const glm::quat q = Math::Euler(e);
        const glm::quat back = Math::Euler(Math::EulerAngles(q));
        EXPECT_LT(Math::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(MathTest, LookRotationPointsForwardAndKeepsUp) {
    const glm::vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 0, 1}, {0.3f, -0.2f, 0.9f}};
    for (const auto& d : dirs) {
        const glm::quat q = Math::LookRotation(d);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(q * glm::vec3(0, 0, 1), glm::normalize(d), 1e-5f)));
        EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0.0f);
    }
    // A zero vector has no direction to normalize; the result is the identity, written w first.
    EXPECT_EQ(Math::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
}

TEST(RandomTest, TheSameSeedGivesTheSameSequenceAndRangesHoldTheirBounds) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.RangeInclusive(1, 60);
        EXPECT_EQ(x, b.RangeInclusive(1, 60));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 60);
        differs = differs || x != c.RangeInclusive(1, 60);
        const float f = a.Range(-19.0f, 19.0f);
        EXPECT_EQ(f, b.Range(-19.0f, 19.0f));
        // The value is dropped: this draw keeps c at the same step as a and b.
        c.Range(-19.0f, 19.0f);
        EXPECT_GE(f, -19.0f);
        EXPECT_LE(f, 19.0f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5) << "empty range gives its minimum";
    EXPECT_EQ(a.Below(0), 0u);
}

TEST(RandomTest, SequenceIsFixedAcrossBuilds) {
    // Seeded runs must replay the same game on every machine: pin the first draws.
    Random r(1);
    EXPECT_EQ(r.NextU64(), 12966619160104079557ull);
    EXPECT_EQ(r.NextU64(), 9600361134598540522ull);
    Random counts(7);
    // The integer range leaves out its upper bound, so Range(0, 4) gives 0 to 3; a 4 would write
    // past this array.
    int hist[4] = {0, 0, 0, 0};
    for (int i = 0; i < 40000; ++i)
        ++hist[counts.Range(0, 4)];
    for (int h : hist)
        EXPECT_NEAR(h, 10000, 400);
}

}  // namespace
