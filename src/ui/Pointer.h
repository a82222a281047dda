#pragma once
// One edge-of-screen arrow. Every frame it turns to the ground-plane direction from its origin to
// its target and, while the target is off screen, shows its image at the screen edge nearest the
// target, `offset` pixels in from it (x for the left and right edges, y for the bottom and top);
// while the target is on screen the image is hidden. It destroys its own object once the target is
// gone. Power-up arrows are tinted and drawn 1.5 times larger; enemy arrows keep their authored look.
//
// The arrow lives on a screen canvas, where world space is screen pixels, so it is placed at the
// target's screen point directly.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/TargetPointerType.h"

namespace Platform {
class Camera;
class GameObject;
class Transform;
}  // namespace Platform

class Pointer : public Platform::Component {
    GA_COMPONENT(Pointer, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<Pointer>& t);

    /// Points from `fromTarget` (may be null: the arrow then turns from the world origin) to
    /// `toTarget`, and takes the look of `pointerType`.
    void SetTargets(Platform::Transform* fromTarget, Platform::Transform* toTarget,
                    TargetPointerType pointerType);

    /// The ground-plane angle from `a` to `b` in degrees: atan2(b.z - a.z, b.x - a.x).
    static float AngleInDeg(const glm::vec3& a, const glm::vec3& b);
    /// Where an arrow for a target at `screen` goes: each axis outside 0..size clamped to `offset`
    /// in from that edge, axes inside left alone.
    static glm::vec3 ClampToScreenEdge(const glm::vec3& screen, const glm::vec2& screenSize,
                                       const glm::vec3& offset);
    /// True when `screen` lies outside the screen of `screenSize` pixels.
    static bool IsOffScreen(const glm::vec3& screen, const glm::vec2& screenSize);

    Platform::GameObject* PointerImage() const { return pointer.Get(); }
    const glm::vec4& PowerupIndicatorColor() const { return powerupIndicatorColor; }

protected:
    void Update() override;

private:
    // designer-set
    Platform::Ref<Platform::GameObject> toTarget;    // its transform
    Platform::Ref<Platform::GameObject> fromTarget;  // its transform
    Platform::Ref<Platform::GameObject> pointer;     ///< the arrow image's object
    glm::vec4 powerupIndicatorColor{0.35f, 0.95f, 0.45f, 1.0f};
    glm::vec3 offset{60.0f, 60.0f, 0.0f};  ///< pixels in from the screen edge: x left/right, y bottom/top

    // run time
    glm::vec3 fromPosition{0.0f};
    glm::vec3 toPosition{0.0f};
    glm::vec3 dir{0.0f};
    glm::vec3 targetScreenPostion{0.0f};
    Platform::Ref<Platform::Camera> mainCamera;
};
