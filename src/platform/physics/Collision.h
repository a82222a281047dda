#pragma once
// What a component hears when a solid body hits it (OnCollisionEnter / Stay / Exit). Collision events
// come from pairs in which at least one side is a dynamic (non-kinematic) rigid body and neither side
// is a trigger. Each side hears the collision from its own point of view: `collider` is the other one.
// The pointers are valid during the call only; keep a Ref to hold on to anything.
#include <glm/glm.hpp>

#include <vector>

namespace Platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point of contact, seen from the side that hears the event.
struct ContactPoint {
    glm::vec3 point{0.0f};               ///< world position, halfway between the two surfaces
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< points from the other collider toward this one
    float separation = 0;                ///< negative when the surfaces overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;        ///< the other collider
    Rigidbody* rigidbody = nullptr;      ///< the other collider's rigid body, or nullptr
    GameObject* gameObject = nullptr;    ///< the other collider's object
    glm::vec3 relativeVelocity{0.0f};    ///< the other body's velocity minus this one's, at the step
    glm::vec3 impulse{0.0f};             ///< total impulse the solver applied to this side in the step
    std::vector<ContactPoint> contacts;  ///< empty in OnCollisionExit

    /// The other collider's transform.
    Transform& transform() const;
};

}  // namespace Platform
