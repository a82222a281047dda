#include "platform/render/ShadowFrustum.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

ShadowFrustum ShadowFrustum::Fit(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& lightDirection,
                                 int mapSize) {
    glm::vec3 dir = lightDirection;
    const float length = glm::length(dir);
    if (!std::isfinite(length) || length < 1e-6f)
        dir = {0.0f, -1.0f, 0.0f};
    else
        dir /= length;
    const glm::vec3 boxLo = glm::min(lo, hi), boxHi = glm::max(lo, hi);
    // Any up that is not along the light will do; the box is measured in the view it gives. The
    // view turns but never moves, so a world point keeps its place in it whatever the box.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, up);

    glm::vec3 viewLo(1e30f), viewHi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? boxHi.x : boxLo.x, (i & 2) ? boxHi.y : boxLo.y,
                               (i & 4) ? boxHi.z : boxLo.z);
        const glm::vec3 v = glm::vec3(view * glm::vec4(corner, 1.0f));
        viewLo = glm::min(viewLo, v);
        viewHi = glm::max(viewHi, v);
    }
    const float texels = static_cast<float>(std::max(mapSize, 8));
    ShadowFrustum f;
    // A square whose side is the larger span rounded up to a whole unit, so that texels keep their
    // size while the box grows or shrinks a little, and a centre on whole texels, so that they keep
    // their place; two texels of margin, as the filter reads one past whatever it is asked about.
    const glm::vec2 span = glm::vec2(viewHi - viewLo);
    const float side = std::ceil(std::max({span.x, span.y, 1.0f}));
    f.texelSize = side / (texels - 4.0f);
    const float margin = 2.0f * f.texelSize;
    glm::vec2 mid = (glm::vec2(viewLo) + glm::vec2(viewHi)) * 0.5f;
    mid = glm::floor(mid / f.texelSize + 0.5f) * f.texelSize;
    const glm::vec2 half(side * 0.5f + margin);
    // Eye space looks down −z: the nearest corner has the largest z.
    const float nearPlane = -viewHi.z - margin, farPlane = -viewLo.z + margin;
    f.viewProjection =
        glm::ortho(mid.x - half.x, mid.x + half.x, mid.y - half.y, mid.y + half.y, nearPlane, farPlane) *
        view;
    return f;
}

glm::mat4 ShadowFrustum::TextureMatrix() const {
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    return bias * viewProjection;
}

}  // namespace Platform
