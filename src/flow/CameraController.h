#pragma once
// The play camera: it looks at the arena from behind and above the hero and follows him, sideways
// one to one and forward along a gentler line, at a height that never changes. The session
// controller puts it back where it started when the main scene loads and switches it on when a
// level is entered.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Platform {
class Transform;
}

class CameraController : public Platform::Component {
    GA_COMPONENT(CameraController, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<CameraController>& t);

    /// Puts the camera back at the position it had when the component was created.
    void ResetCameraPos();
    /// Follows `value` from the next frame on; nullptr stops following.
    void SetTarget(Platform::Transform* value);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Platform::Ref<Platform::GameObject> target;  // the followed hero
    glm::vec3 startPos{0.0f};
    glm::vec3 cameraPos{0.0f};
    float z = 0;  // the last forward fraction of the hero's way past z = -1
};
