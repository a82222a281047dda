#pragma once
// The nearest collider a ray or a swept sphere met. The pointers are valid until the collider is
// disabled or destroyed; keep a Ref to hold on to it longer.
#include <glm/glm.hpp>

namespace Platform {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;        ///< what was hit
    Rigidbody* rigidbody = nullptr;      ///< its rigid body, or nullptr
    glm::vec3 point{0.0f};               ///< world point of impact (for a sphere: on the surface hit)
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< surface normal at the point
    float distance = 0;                  ///< along the cast direction, from the origin

    /// The hit collider's transform.
    Transform& transform() const;
};

}  // namespace Platform
