/*
 * Builds a collider's world-space sphere from its transform and reports radius changes through
 * ShapeChanged.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace Platform {

GA_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Field("radius", &SphereCollider::radius);
}

void SphereCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    // Absolute values make mirrored scales work: radius 0.5 with scale (1, -3, 2) gives 1.5.
    const glm::vec3 s = glm::abs(t.LossyScale());
    return WorldShape::Sphere(t.TransformPoint(Center()),
                              std::abs(radius) * std::max(s.x, std::max(s.y, s.z)));
}

}  // namespace Platform
