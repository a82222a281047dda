#include "flow/PlayerCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace {
// The arena's middle line and how much of the target's distance from it the camera follows.
constexpr float centreX = 32.0f;
constexpr float sidewaysShare = 0.65f;
// Where the forward easing flattens out.
constexpr float forwardReach = 47.0f;
}  // namespace

void PlayerCamera::Describe(Platform::TypeBuilder<PlayerCamera>& t) {
    t.Field("followTarget", &PlayerCamera::followTarget);
    t.Field("offset", &PlayerCamera::offset);
    t.Field("followForwardWeight", &PlayerCamera::followForwardWeight);
    t.Field("smoothSpeed", &PlayerCamera::smoothSpeed);
}

void PlayerCamera::SetFollowTarget(Platform::GameObject* value) {
    followTarget = value;
}

void PlayerCamera::Start() {
    originalRotationValue = transform().Rotation();
}

glm::vec3 PlayerCamera::FramedPoint(const glm::vec3& target) const {
    const glm::vec3 scaledOffset = offset * DistScale;
    const float b = target.z / forwardReach;
    return {(target.x - centreX) * sidewaysShare + centreX + scaledOffset.x, target.y + scaledOffset.y,
            followForwardWeight * ((2.0f * b - b * b) * target.z) + scaledOffset.z};
}

// After the frame updates, so it frames where the target is this frame rather than the last.
void PlayerCamera::LateUpdate() {
    DistScale = 1;
    const Platform::GameObject* target = followTarget.Get();
    if (target == nullptr)
        return;
    // A speed outside 0..1 would overshoot or run away; not a number reads as standing still.
    const float share = std::isnan(smoothSpeed) ? 0.0f : std::clamp(smoothSpeed, 0.0f, 1.0f);
    const glm::vec3 framed = FramedPoint(target->transform().Position());
    const glm::vec3 position = transform().Position();
    transform().SetPositionAndRotation(position + (framed - position) * share, originalRotationValue);
}

GA_REGISTER_COMPONENT(PlayerCamera)
