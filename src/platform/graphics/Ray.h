#pragma once
// A half-line in world space, as the camera casts it through a screen point.
#include <glm/glm.hpp>

namespace Platform {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length

    /// The point `distance` world units along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Platform
