#pragma once
// The box a directional light's shadow map covers: an orthographic view along the light that holds
// a world-space box (the arena: its floor, walls and everything standing on it) whole, so every
// caster in it writes depth and every receiver in it finds its texel. Needs no GL context.
#include <glm/glm.hpp>

namespace Platform {

class ShadowFrustum {
public:
    /// Fits the light's view to the world box `lo`..`hi` (corners in any order). `lightDirection` is
    /// the way the light travels; a zero or non-finite one reads as straight down. `mapSize` is the
    /// shadow map's side in texels: the box's centre snaps to whole texels, so that a box that moves
    /// a little (a bullet at its edge) does not make the shadows' edges crawl.
    static ShadowFrustum Fit(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& lightDirection,
                             int mapSize);

    /// World space to the light's clip space (x, y, z in −1..1 inside the box).
    const glm::mat4& ViewProjection() const { return viewProjection; }
    /// World space to shadow-map coordinates: x, y texture coordinates and z depth, all 0..1.
    glm::mat4 TextureMatrix() const;
    /// World units per shadow-map texel across the light (the larger of the two sides).
    float TexelSize() const { return texelSize; }

private:
    glm::mat4 viewProjection{1.0f};
    float texelSize = 0;
};

}  // namespace Platform
