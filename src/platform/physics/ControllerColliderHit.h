#pragma once
// What OnControllerColliderHit hears: one collider the character mover ran into during a Move. The
// pointers are valid during the call only.
#include <glm/glm.hpp>

namespace Platform {

class CharacterMover;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ControllerColliderHit {
    CharacterMover* controller = nullptr;  ///< the mover that moved
    Collider* collider = nullptr;          ///< what it touched
    Rigidbody* rigidbody = nullptr;        ///< the touched collider's rigid body, or nullptr
    GameObject* gameObject = nullptr;      ///< the touched collider's object
    glm::vec3 point{0.0f};                 ///< world point on the touched collider
    glm::vec3 normal{0.0f, 1.0f, 0.0f};    ///< surface normal there, pointing toward the mover
    glm::vec3 moveDirection{0.0f};         ///< the asked displacement, normalised (zero for no motion)
    float moveLength = 0;                  ///< length of the asked displacement

    /// The touched collider's transform.
    Transform& transform() const;
};

}  // namespace Platform
