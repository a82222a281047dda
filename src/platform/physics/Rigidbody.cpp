/*
 * Holds the settings of a rigid body and passes changes on to PhysicsWorld, which does the
 * simulating. Setters store the value first and then call Changed, which hands the whole component
 * over if it is live and enabled; otherwise the value waits in the field until OnEnable.
 * Velocities and forces go straight to PhysicsWorld. Paths that may run without a physics system
 * use FindSystem and test for null, while those that need one use GetSystem.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

GA_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    // The data members themselves are bound, not the setters, so the check in SetMass is not on
    // this path; RigidBodySimulation::Add applies its own lower limit.
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("freezeRotation", &Rigidbody::freezeRotation);
}

Rigidbody::~Rigidbody() {
    // With neither a slot nor the loose mark, PhysicsWorld has no registration to undo.
    if (bodySlot < 0 && !loose)
        return;
    if (auto* world = engine().FindSystem<PhysicsWorld>())
        world->RemoveRigidbody(*this);
}

void Rigidbody::OnEnable() {
    engine().GetSystem<PhysicsWorld>().RigidbodyChanged(*this);
}

void Rigidbody::OnDisable() {
    if (auto* world = engine().FindSystem<PhysicsWorld>())
        world->RemoveRigidbody(*this);
}

void Rigidbody::Changed() {
    if (!gameObject().IsLive() || !IsActiveAndEnabled() || IsBeingDestroyed())
        return;
    engine().GetSystem<PhysicsWorld>().RigidbodyChanged(*this);
}

void Rigidbody::SetMass(float value) {
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    if (!(value > 0)) {
        Log::Warning("rigid body of '{}': mass {} is not positive; using 0.001", gameObject().Name(), value);
        value = 0.001f;
    }
    mass = value;
    Changed();
}

void Rigidbody::SetDrag(float value) {
    drag = value;
    Changed();
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag = value;
    Changed();
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity == value)
        return;
    useGravity = value;
    Changed();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic == value)
        return;
    isKinematic = value;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool value) {
    if (freezeRotation == value)
        return;
    freezeRotation = value;
    Changed();
}

glm::vec3 Rigidbody::Velocity() const {
    const auto* world = engine().FindSystem<PhysicsWorld>();
    // The flag picks the velocity: false for linear, true for angular. The field answers when
    // there is no physics system.
    return world != nullptr ? world->BodyVelocity(*this, false) : velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& value) {
    engine().GetSystem<PhysicsWorld>().SetBodyVelocity(*this, value, false);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    const auto* world = engine().FindSystem<PhysicsWorld>();
    return world != nullptr ? world->BodyVelocity(*this, true) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& value) {
    engine().GetSystem<PhysicsWorld>().SetBodyVelocity(*this, value, true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // One NaN or infinite component makes the sum non-finite, so a single test covers the three.
    if (!std::isfinite(force.x + force.y + force.z)) {
        Log::Warning("rigid body of '{}': force ({}, {}, {}) ignored", gameObject().Name(), force.x, force.y,
                     force.z);
        return;
    }
    engine().GetSystem<PhysicsWorld>().ApplyForce(*this, force, static_cast<int>(mode));
}

void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (isKinematic)
        return;
    const WorldShape shape = engine().GetSystem<PhysicsWorld>().BodyShape(*this);
    // ClosestPoint returns a point inside the shape unchanged, so a blast inside the collider has
    // distance 0 and full strength.
    const float distance = glm::length(shape.ClosestPoint(explosionPosition) - explosionPosition);
    if (explosionRadius > 0 && distance > explosionRadius)
        return;
    // With radius 10 and distance 2.5 the factor is 0.75, so a force of 100 becomes 75. The
    // distance is taken from the real blast position, not the lowered one.
    const float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
    // The blast seems to come from below its real centre, which lifts what it pushes.
    const glm::vec3 from = explosionPosition - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 direction = shape.center - from;
    const float length = glm::length(direction);
    // A body centred on the apparent blast has no direction away from it and is pushed straight
    // up, which also avoids a division by zero.
    direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    const auto* world = engine().FindSystem<PhysicsWorld>();
    return world != nullptr && world->BodySleeping(*this);
}

void Rigidbody::WakeUp() {
    if (auto* world = engine().FindSystem<PhysicsWorld>())
        world->WakeBody(*this);
}

}  // namespace Platform
