#pragma once
// A sphere collider. The radius scales with the largest axis of the transform's scale.
#include "platform/physics/Collider.h"

namespace Platform {

class SphereCollider : public Collider {
    GA_COMPONENT(SphereCollider, Collider)
public:
    static void Describe(TypeBuilder<SphereCollider>& t);

    /// Radius before scaling.
    float Radius() const { return radius; }
    void SetRadius(float value);
    WorldShape ComputeWorldShape() const override;

private:
    float radius = 0.5f;
};

}  // namespace Platform
