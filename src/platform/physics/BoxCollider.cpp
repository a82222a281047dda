/*
 * Registers the box collider and derives its oriented world box from size and transform.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"

namespace Platform {

GA_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Field("size", &BoxCollider::size);
}

void BoxCollider::SetSize(const glm::vec3& value) {
    size = value;
    ShapeChanged();
}

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    // Half extents ignore signs: size 2 under scale -3 gives 3 on that axis.
    return WorldShape::Box(t.TransformPoint(Center()), t.Rotation(),
                           0.5f * glm::abs(size) * glm::abs(t.LossyScale()));
}

}  // namespace Platform
