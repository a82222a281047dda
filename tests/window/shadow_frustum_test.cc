// The shadow map's box: whatever the sun's direction, the whole arena lies inside it, and depth in
// it grows the way the light travels (what is nearer the sun shadows what is behind it).
#include "platform/render/ShadowFrustum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Platform::ShadowFrustum;

glm::vec3 ToMap(const ShadowFrustum& f, const glm::vec3& world) {
    const glm::vec4 p = f.TextureMatrix() * glm::vec4(world, 1.0f);
    return glm::vec3(p) / p.w;
}

struct LightCase {
    const char* name;
    glm::vec3 direction;  // the way the light travels
};

class ShadowFrustumTest : public ::testing::TestWithParam<LightCase> {};

// The first level's arena: floor slab, walls 1.5 high, a boss's head at 4.
const glm::vec3 arenaLo{-8.5f, -0.1f, -5.5f}, arenaHi{8.5f, 4.0f, 25.5f};

TEST_P(ShadowFrustumTest, HoldsEveryCornerOfTheArenaInsideTheMap) {
    const ShadowFrustum f = ShadowFrustum::Fit(arenaLo, arenaHi, GetParam().direction, 2048);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? arenaHi.x : arenaLo.x, (i & 2) ? arenaHi.y : arenaLo.y,
                               (i & 4) ? arenaHi.z : arenaLo.z);
        const glm::vec3 m = ToMap(f, corner);
        // Inside with room for the filter's reach of a texel and a half.
        const float margin = 1.5f / 2048.0f;
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_GT(m[axis], margin) << "corner " << i << " axis " << axis;
            EXPECT_LT(m[axis], 1.0f - margin) << "corner " << i << " axis " << axis;
        }
        EXPECT_GE(m.z, 0.0f) << "corner " << i;
        EXPECT_LE(m.z, 1.0f) << "corner " << i;
    }
}

TEST_P(ShadowFrustumTest, DepthGrowsAlongTheLight) {
    glm::vec3 dir = GetParam().direction;
    if (!(glm::length(dir) > 1e-6f) || !std::isfinite(dir.x))
        dir = {0, -1, 0};
    dir = glm::normalize(dir);
    const ShadowFrustum f = ShadowFrustum::Fit(arenaLo, arenaHi, dir, 2048);
    const glm::vec3 head(1.0f, 2.0f, 10.0f);
    const glm::vec3 below = head + dir * 1.5f;  // where its shadow falls, further from the sun
    const glm::vec3 a = ToMap(f, head), b = ToMap(f, below);
    EXPECT_LT(a.z, b.z);
    // Both at the same texel: a caster shadows what lies straight behind it along the light.
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_P(ShadowFrustumTest, KeepsTexelsSmallOnTheArena) {
    const ShadowFrustum f = ShadowFrustum::Fit(arenaLo, arenaHi, GetParam().direction, 2048);
    // No side of the box can need more than its diagonal (about 35 units) over the map.
    EXPECT_GT(f.TexelSize(), 0.0f);
    EXPECT_LT(f.TexelSize(), glm::length(arenaHi - arenaLo) / 2000.0f);
}

const float nan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Lights, ShadowFrustumTest,
    ::testing::Values(LightCase{"StraightDown", {0, -1, 0}}, LightCase{"Summer", {0.38f, -0.77f, 0.51f}},
                      LightCase{"LowWinterSun", {-0.2f, -0.17f, 0.96f}}, LightCase{"AlongX", {-1, -0.05f, 0}},
                      LightCase{"FromBelow", {0.3f, 0.9f, 0.1f}}, LightCase{"Zero", {0, 0, 0}},
                      LightCase{"NotANumber", {nan, -1, 0}}),
    [](const ::testing::TestParamInfo<LightCase>& info) { return std::string(info.param.name); });

TEST(ShadowFrustumSnapTest, ABoxThatGrowsALittleKeepsTheArenaOnTheSameTexels) {
    // A shot flying at the edge of the arena widens the box by a fraction of a texel each frame; the
    // floor must not swim under the map.
    const glm::vec3 dir = glm::normalize(glm::vec3(0.38f, -0.77f, 0.51f));
    const ShadowFrustum a = ShadowFrustum::Fit(arenaLo, arenaHi, dir, 2048);
    const ShadowFrustum b = ShadowFrustum::Fit(arenaLo, arenaHi + glm::vec3(0.004f, 0, 0), dir, 2048);
    const glm::vec3 spot(2.0f, 0.1f, 7.0f);
    const glm::vec2 ta = glm::vec2(ToMap(a, spot)) * 2048.0f, tb = glm::vec2(ToMap(b, spot)) * 2048.0f;
    EXPECT_NEAR(std::fmod(ta.x, 1.0f), std::fmod(tb.x, 1.0f), 0.05f);
    EXPECT_NEAR(std::fmod(ta.y, 1.0f), std::fmod(tb.y, 1.0f), 0.05f);
}

}  // namespace
