#pragma once
// Stand-in for the follow camera until it is built: it remembers where the camera started so that the
// main scene can put it back there. It does not follow the hero yet.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

class CameraController : public Platform::Component {
    GA_COMPONENT(CameraController, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<CameraController>& t);

    /// Puts the camera back at the position it had when the component was created.
    void ResetCameraPos();

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::GameObject> target;  // the followed hero
    glm::vec3 startPos{0.0f};
};
