#pragma once
// The target marker: a disc under the enemy the hero aims at. When it starts and at every physics
// step it moves to the target's x and z plus `offset`, and to its own height plus `offset.y`, so a
// non-zero `offset.y` makes it climb or sink steadily; it never turns. Without a target (none given,
// or the one followed is gone) it stays where it is. The enemy generator makes it, points it at the
// closest enemy and hides it when there is none.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class DiskFollow : public Platform::Component {
    GA_COMPONENT(DiskFollow, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<DiskFollow>& t);

    /// The object followed; nullptr to stand still.
    void SetTarget(Platform::GameObject* value);
    /// The object followed; nullptr when none or gone.
    Platform::GameObject* Target() const { return target.Get(); }
    /// Added to the followed position; y is added to the marker's own height.
    const glm::vec3& Offset() const { return offset; }
    void SetOffset(const glm::vec3& value) { offset = value; }

protected:
    void Start() override { Follow(); }
    void FixedUpdate() override { Follow(); }

private:
    void Follow();

    Platform::Ref<Platform::GameObject> target;
    glm::vec3 offset{0.0f};
};
