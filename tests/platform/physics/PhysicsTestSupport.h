#pragma once
// A headless scene for physics tests: objects with colliders built in one call, and a probe component
// that writes every physics notification its object hears into one shared timeline.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ControllerColliderHit.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace PhysicsTest {

std::vector<std::string>& Timeline();

/// Logs "<object>: <event> <other object>" for every physics notification.
class Probe : public Platform::Component {
    GA_COMPONENT(Probe, Platform::Component)
public:
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerStay(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;
    void OnCollisionEnter(const Platform::Collision& c) override;
    void OnCollisionStay(const Platform::Collision& c) override;
    void OnCollisionExit(const Platform::Collision& c) override;
    void OnControllerColliderHit(const Platform::ControllerColliderHit& hit) override;

    /// Called on every trigger enter, after logging.
    std::function<void(Platform::Collider&)> onEnter;
    int collisionStays = 0;
    std::vector<Platform::ControllerColliderHit> hits;

private:
    void Write(const std::string& what, const Platform::GameObject& other);
};

class Scene {
public:
    Scene();
    Platform::Engine engine;

    Platform::PhysicsWorld& World() { return engine.GetSystem<Platform::PhysicsWorld>(); }
    Platform::GameObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                              bool trigger = false, int layer = 0);
    Platform::GameObject& Ball(const std::string& name, const glm::vec3& position, float radius,
                               bool trigger = false, int layer = 0);
    Platform::CharacterMover& Mover(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                                    float height = 2.0f, int layer = 0);
    /// Adds a probe that logs under the object's name.
    Probe& Listen(Platform::GameObject& go);
};

}  // namespace PhysicsTest
