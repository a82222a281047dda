#pragma once
// Stand-in for the target marker until the enemies' extras are built: a disc that follows the enemy
// the hero aims at, horizontally, keeping its own height.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class DiskFollow : public Platform::Component {
    GA_COMPONENT(DiskFollow, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<DiskFollow>& t);

    /// The object followed; nullptr to stand still.
    void SetTarget(Platform::GameObject* value);
    Platform::GameObject* Target() const { return target.Get(); }

protected:
    void Start() override { Follow(); }
    void FixedUpdate() override { Follow(); }

private:
    void Follow();

    Platform::Ref<Platform::GameObject> target;
    glm::vec3 offset{0.0f};  ///< added to the followed position; y is added to the marker's own height
};
