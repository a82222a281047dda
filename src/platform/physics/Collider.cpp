/*
 * Keeps the physics world informed about a collider from enabling to removal. Enabling stores the
 * world and enters it; disabling or destruction takes the collider out. In between, changes and
 * body lookups go through World(), whose nullptr outside the world makes them skip it.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ControllerColliderHit.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

GA_REGISTER_ABSTRACT_COMPONENT(Collider)

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &Collider::center);
}

Collider::~Collider() {
    // The engine disables a component before deleting it, so this only matters at engine tear-down.
    if (PhysicsWorld* w = World())
        w->RemoveCollider(*this);
}

void Collider::OnEnable() {
    world = &engine().GetSystem<PhysicsWorld>();
    // Uses the stored pointer because World() gives nullptr while bodySlot is still negative.
    world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = World())
        w->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger == value)
        return;
    isTrigger = value;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& value) {
    center = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (PhysicsWorld* w = World())
        w->ColliderChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    PhysicsWorld* w = World();
    return w != nullptr ? w->RigidbodyOf(*this) : nullptr;
}

WorldShape Collider::ComputeWorldShape() const {
    // A radius of 0 leaves just a point: center (0,1,0) on an unrotated, unscaled object at
    // (5,0,0) gives (5,1,0).
    return WorldShape::Sphere(transform().TransformPoint(center), 0);
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    // The virtual call picks the derived kind's shape, placed by the current transform rather than
    // the last step's.
    return ComputeWorldShape().ClosestPoint(point);
}

// Defined here because Collision.h only forward-declares Collider; collider must not be null.
Transform& Collision::transform() const {
    return collider->transform();
}
Transform& ControllerColliderHit::transform() const {
    return collider->transform();
}
Transform& RaycastHit::transform() const {
    return collider->transform();
}

}  // namespace Platform
