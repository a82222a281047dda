/*
 * Steers one arrow from its origin to its target. SetTargets stores both ends, and Update then
 * does the rest each frame: it reads the positions, turns the arrow on the ground plane, projects
 * the target to the screen and shows or hides the image. The static helpers hold the arithmetic
 * and touch no state. SetTargets has to run before the first Update unless the layout names a
 * target, because an arrow without one destroys itself.
 */
#include "ui/Pointer.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/Image.h"

void Pointer::Describe(Platform::TypeBuilder<Pointer>& t) {
    t.Field("toTarget", &Pointer::toTarget);
    t.Field("fromTarget", &Pointer::fromTarget);
    t.Field("pointer", &Pointer::pointer);
    t.Field("powerupIndicatorColor", &Pointer::powerupIndicatorColor);
    t.Field("offset", &Pointer::offset);
}

void Pointer::SetTargets(Platform::Transform* from, Platform::Transform* to, TargetPointerType pointerType) {
    fromTarget = from != nullptr ? &from->gameObject() : nullptr;
    toTarget = to != nullptr ? &to->gameObject() : nullptr;
    if (pointerType != TargetPointerType::POWERUP_POINTER)
        return;
    if (Platform::GameObject* arrow = pointer.Get())
        if (auto* image = arrow->GetComponentInChildren<Platform::Image>(true))
            image->SetColor(powerupIndicatorColor);
    // Scales the component's own object and not just the image, and sets a fixed size, so repeated
    // calls do not add up.
    transform().SetLocalScale({1.5f, 1.5f, 1.0f});
}

// The ground's z axis is taken as the screen's vertical: from (0, 0, 0) to (3, 0, 3) gives 45
// degrees. Two equal points give 0.
float Pointer::AngleInDeg(const glm::vec3& a, const glm::vec3& b) {
    return std::atan2(b.z - a.z, b.x - a.x) * Platform::Math::Rad2Deg;
}

// The comparisons are strict, so a point exactly on an edge counts as on screen.
bool Pointer::IsOffScreen(const glm::vec3& screen, const glm::vec2& screenSize) {
    return screen.x < 0 || screen.x > screenSize.x || screen.y < 0 || screen.y > screenSize.y;
}

// On a 1920 by 1080 screen with an offset of 60, (2000, 500) becomes (1860, 500) and (-30, 1200)
// becomes (60, 1020). An inside axis stays as it is even when nearer to the edge than the offset:
// x 10 remains 10.
glm::vec3 Pointer::ClampToScreenEdge(const glm::vec3& screen, const glm::vec2& screenSize,
                                     const glm::vec3& offset) {
    glm::vec3 p = screen;
    if (p.x < 0)
        p.x = offset.x;
    else if (p.x > screenSize.x)
        p.x = screenSize.x - offset.x;
    if (p.y < 0)
        p.y = offset.y;
    else if (p.y > screenSize.y)
        p.y = screenSize.y - offset.y;
    return p;
}

void Pointer::Update() {
    const Platform::GameObject* to = toTarget.Get();
    if (to == nullptr) {
        engine().Destroy(gameObject());
        return;
    }
    toPosition = to->transform().Position();
    // When the origin is gone, fromPosition keeps its last value, so the arrow turns from where
    // the origin last stood.
    if (const Platform::GameObject* from = fromTarget.Get())
        fromPosition = from->transform().Position();
    // Both on the ground plane: the arrow shows the way across the arena, not up or down.
    fromPosition.y = 0;
    toPosition.y = 0;
    dir = toPosition - fromPosition;
    transform().SetEulerAngles({0.0f, 0.0f, AngleInDeg(fromPosition, toPosition)});

    // Looked up only while no camera is held, and tried again on later frames until one is found.
    if (!mainCamera)
        mainCamera = Platform::Camera::Main();
    const Platform::Camera* camera = mainCamera.Get();
    if (camera == nullptr)
        return;
    // Uses the target's real position, since toPosition has lost its height and would project to a
    // different point.
    targetScreenPostion = camera->WorldToScreenPoint(to->transform().Position());
    const glm::vec2 screen = Platform::Screen::Size();
    const bool offScreen = IsOffScreen(targetScreenPostion, screen);
    // SetActive is called only when the state really changes, not on every frame.
    if (Platform::GameObject* arrow = pointer.Get(); arrow != nullptr && arrow->ActiveSelf() != offScreen)
        arrow->SetActive(offScreen);
    if (!offScreen)
        return;
    // The arrow is on a screen canvas, whose world space is screen pixels.
    transform().SetPosition(ClampToScreenEdge(targetScreenPostion, screen, offset));
}

GA_REGISTER_COMPONENT(Pointer)
