#pragma once
// A box collider: `size` along the object's own axes, scaled by its transform.
#include "platform/physics/Collider.h"

namespace Platform {

class BoxCollider : public Collider {
    GA_COMPONENT(BoxCollider, Collider)
public:
    static void Describe(TypeBuilder<BoxCollider>& t);

    /// Full size along local x, y, z (unscaled).
    const glm::vec3& Size() const { return size; }
    void SetSize(const glm::vec3& value);
    WorldShape ComputeWorldShape() const override;

private:
    glm::vec3 size{1.0f};
};

}  // namespace Platform
