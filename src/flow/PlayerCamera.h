#pragma once
// A follow camera with its own framing, for a camera a designer equips with it instead of the
// CameraController: sideways it follows only 65 % of the target's distance from x = 32, forward it
// eases in along a parabola that flattens out at z = 47, and it closes a share of the remaining
// distance each frame. Its rotation stays as it was when it started.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

class PlayerCamera : public Platform::Component {
    GA_COMPONENT(PlayerCamera, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<PlayerCamera>& t);

    /// The point the camera moves toward when the target stands at `target`.
    glm::vec3 FramedPoint(const glm::vec3& target) const;
    /// Follows `value` from the next frame on; nullptr stops following.
    void SetFollowTarget(Platform::GameObject* value);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Platform::Ref<Platform::GameObject> followTarget;
    glm::vec3 offset{0.0f};
    float followForwardWeight = 0.75f;
    float smoothSpeed = 0.125f;  // share of the remaining distance per frame, 0..1

    glm::quat originalRotationValue{1.0f, 0.0f, 0.0f, 0.0f};
    float DistScale = 1;
};
