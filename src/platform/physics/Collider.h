#pragma once
// The physical shape of a scene object: solid (it blocks rigid bodies and character movers) or a
// trigger volume (it blocks nothing and reports what overlaps it). Its layer is the object's layer,
// read again at every physics step; the layer collision matrix of PhysicsWorld decides who meets whom.
//
// A collider takes part in physics while it is enabled on an active object. On an object with a
// Rigidbody the first collider is the body's shape; any other collider follows the object's transform
// like one without a body. Moving the transform by hand moves the collider at the next physics step
// (queries catch up at once).
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/WorldShape.h"

namespace Platform {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
    GA_COMPONENT(Collider, Component)
public:
    static void Describe(TypeBuilder<Collider>& t);
    ~Collider() override;

    /// A trigger volume reports overlaps and blocks nothing.
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    /// Centre of the shape in the object's local space.
    const glm::vec3& Center() const { return center; }
    void SetCenter(const glm::vec3& value);

    /// The rigid body this collider is the shape of, or nullptr.
    Rigidbody* AttachedRigidbody() const;
    /// True while the collider takes part in physics (enabled on an active object).
    bool IsInWorld() const { return bodySlot >= 0; }
    /// The shape placed where the transform is now (each kind gives its own; the base has none).
    virtual WorldShape ComputeWorldShape() const;
    /// The point of the collider closest to `point`; the point itself when it is inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Derived kinds call this when a dimension changes at run time.
    void ShapeChanged();
    /// The world this collider is in; nullptr while it is not.
    PhysicsWorld* World() const { return bodySlot >= 0 ? world : nullptr; }

private:
    friend class PhysicsWorld;

    bool isTrigger = false;
    glm::vec3 center{0.0f};
    int bodySlot = -1;              // slot in the world's body table while in the world
    PhysicsWorld* world = nullptr;  // kept from OnEnable: movers reach it every frame
};

}  // namespace Platform
