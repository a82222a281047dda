#pragma once
// A rigid body: makes the object's first collider move under gravity, velocity and forces, and collide
// with other solid colliders. Kinematic bodies ignore forces and velocity and follow their transform;
// they still push dynamic bodies. A body without any collider only integrates its velocity.
//
// After each physics step a dynamic body writes its pose back to the object's transform; setting the
// transform by hand teleports the body (its velocity is kept).
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Platform {

class Collider;
class PhysicsWorld;

/// How AddForce applies its vector.
enum class ForceMode {
    Force = 0,           ///< newtons, spread over the next step (mass matters)
    Acceleration = 1,    ///< units/s², spread over the next step (mass ignored)
    Impulse = 2,         ///< newton-seconds, at once (mass matters)
    VelocityChange = 3,  ///< units/s, at once (mass ignored)
};

class Rigidbody : public Component {
    GA_COMPONENT(Rigidbody, Component)
public:
    static void Describe(TypeBuilder<Rigidbody>& t);
    ~Rigidbody() override;

    /// Kilograms; values <= 0 are treated as 0.001.
    float Mass() const { return mass; }
    void SetMass(float value);
    /// Linear damping per second (0 none).
    float Drag() const { return drag; }
    void SetDrag(float value);
    /// Angular damping per second.
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    /// Keeps the body from turning (its rotation is left to the transform).
    bool FreezeRotation() const { return freezeRotation; }
    void SetFreezeRotation(bool value);

    /// World linear velocity, units/s. Kinematic bodies keep what is set but do not move by it.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& value);
    /// World angular velocity, radians/s.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& value);

    /// Pushes the body at its centre of mass. Ignored by kinematic bodies.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// A blast at `explosionPosition`: pushes away from it with `explosionForce` scaled by
    /// 1 - distance / `explosionRadius` (distance from the blast to the nearest point of the body's
    /// collider; nothing beyond the radius; no fall-off for a radius <= 0). `upwardsModifier` moves the
    /// apparent centre of the blast down by that much, so that bodies are also lifted.
    void AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);
    /// True while the body rests and the simulation skips it.
    bool IsSleeping() const;
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void Changed();

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    // Run-time state while no simulated body stands for this component.
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    glm::vec3 pendingForce{0.0f};  // Force/Acceleration accumulated for the next step (loose bodies)
    int bodySlot = -1;             // the collider slot that is this body's shape, -1 when none
    bool loose = false;            // registered as a body without a collider
};

}  // namespace Platform
