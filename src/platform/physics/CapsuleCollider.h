#pragma once
// A capsule collider: a cylinder with hemispherical caps along one local axis (y unless `direction`
// says otherwise). `height` is the full length, caps included; it never goes below 2 x radius.
#include "platform/physics/Collider.h"

namespace Platform {

class CapsuleCollider : public Collider {
    GA_COMPONENT(CapsuleCollider, Collider)
public:
    static void Describe(TypeBuilder<CapsuleCollider>& t);

    float Radius() const { return radius; }
    void SetRadius(float value);
    /// Full length along the axis, caps included (unscaled).
    float Height() const { return height; }
    void SetHeight(float value);
    /// Local axis: 0 x, 1 y, 2 z.
    int Direction() const { return direction; }
    void SetDirection(int value);
    WorldShape ComputeWorldShape() const override;

private:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace Platform
