/*
 * Registers the capsule collider and derives its world capsule from radius, height, axis and
 * transform; accepted changes are announced through ShapeChanged.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace Platform {

GA_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::SetRadius(float value) {
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
    if (value < 0 || value > 2) {
        Log::Warning("capsule of '{}': direction {} is not 0 (x), 1 (y) or 2 (z); keeping {}",
                     gameObject().Name(), value, direction);
        return;
    }
    direction = value;
    ShapeChanged();
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    const glm::vec3 s = glm::abs(t.LossyScale());
    const int axis = std::clamp(direction, 0, 2);
    // The two axes across the capsule: for axis 1 these are z and x. The larger scale wins, which
    // keeps the section round.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::abs(radius) * across;
    // Half the straight part, caps excluded: height 2 and radius 0.5 at scale 1 give 0.5. A height
    // under two radii gives 0, a sphere.
    const float half = std::max(0.0f, 0.5f * std::abs(height) * s[axis] - r);
    return WorldShape::Capsule(t.TransformPoint(Center()), t.Rotation(), axis, half, r);
}

}  // namespace Platform
