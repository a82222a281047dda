#include "ui/HealthBar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// A whole value reads without decimals ("87", never "87.000000"); anything else in the fewest digits
// that give the value back.
std::string HealthToText(float health) {
    if (!std::isfinite(health))
        return "0";
    const float whole = std::round(health);
    if (whole == health && std::abs(whole) < 1e9f)
        return std::to_string(static_cast<long long>(whole));
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, health);
    return std::string(buffer, result.ptr);
}

void SetScaleX(Platform::Transform& bar, float x) {
    glm::vec3 scale = bar.LocalScale();
    scale.x = x;
    bar.SetLocalScale(scale);
}

void DisableImages(Platform::GameObject* root) {
    if (root == nullptr)
        return;
    for (Platform::Image* image : root->GetComponentsInChildren<Platform::Image>(true))
        image->SetEnabled(false);
}

}  // namespace

void HealthBar::Describe(Platform::TypeBuilder<HealthBar>& t) {
    t.Field("firstBar", &HealthBar::firstBar);
    t.Field("slider", &HealthBar::slider);
    t.Field("secondBar", &HealthBar::secondBar);
    t.Field("bgImage", &HealthBar::bgImage);
    t.Field("barFillSpeed", &HealthBar::barFillSpeed);
    t.Field("isPlayer", &HealthBar::isPlayer);
    t.Field("target", &HealthBar::target);
    t.Field("healthText", &HealthBar::healthText);
    t.Operation("HideHealthBar", &HealthBar::HideHealthBar);
}

void HealthBar::Start() {
    mainCamera = Platform::Camera::Main();
}

float HealthBar::Fraction(float health) const {
    // A total not set yet (or set to nothing) has no fraction to show: an empty bar, not a NaN scale.
    if (!(totalHealth > 0) || !std::isfinite(health))
        return 0;
    return std::clamp(health / totalHealth, 0.0f, 1.0f);
}

void HealthBar::SetTotalHealth(float value, float yOffset, bool isUpdateBar) {
    totalHealth = value;
    offsetHeight = glm::vec3(0.0f, yOffset, 0.0f);
    if (!isUpdateBar)
        return;
    // A full bar is full in front and behind: the trailing bar never rises by itself.
    if (asyncHealthBar)
        StopRoutine(asyncHealthBar);
    asyncHealthBar = {};
    if (Platform::GameObject* second = secondBar.Get())
        SetScaleX(second->transform(), Fraction(value));
    SetHealth(value);
}

void HealthBar::SetHealth(float health) {
    shownHealth = health;
    const float fraction = Fraction(health);
    if (Platform::GameObject* first = firstBar.Get()) {
        SetScaleX(first->transform(), fraction);
        if (!isPlayer) {
            if (asyncHealthBar)
                StopRoutine(asyncHealthBar);
            asyncHealthBar = StartRoutine(AsyncHealthBar(fraction));
            return;
        }
    } else if (Platform::Slider* bar = slider.Get()) {
        bar->SetValue(fraction);
    } else {
        return;
    }
    if (Platform::Text* text = healthText.Get())
        text->SetText(HealthToText(health));
}

Platform::Routine HealthBar::AsyncHealthBar(float fraction) {
    // Catches up at barFillSpeed on scaled time, so it stalls while the game is paused; it may end a
    // little below the front bar, as the last step overshoots.
    while (true) {
        Platform::GameObject* second = secondBar.Get();
        if (second == nullptr)
            co_return;
        Platform::Transform& bar = second->transform();
        if (!(bar.LocalScale().x > fraction))
            co_return;
        SetScaleX(bar, bar.LocalScale().x - engine().time().deltaTime * barFillSpeed);
        co_await Platform::NextFrame{};
    }
}

void HealthBar::SetTarget(Platform::Transform* value) {
    target = value != nullptr ? &value->gameObject() : nullptr;
}

void HealthBar::HideHealthBar() {
    DisableImages(firstBar.Get());
    DisableImages(secondBar.Get());
    if (Platform::Image* bg = bgImage.Get())
        bg->SetEnabled(false);
}

// After every frame's movement, so the bar sits where the hero and the camera have got to.
void HealthBar::LateUpdate() {
    if (!mainCamera)
        mainCamera = Platform::Camera::Main();
    const Platform::Camera* camera = mainCamera.Get();
    if (camera == nullptr)
        return;
    if (isPlayer) {
        FollowTarget();
    } else {
        FaceCamera();
    }
}

void HealthBar::FollowTarget() {
    const Platform::GameObject* followed = target.Get();
    if (followed == nullptr)
        return;
    // The bar is on a screen canvas, whose world space is screen pixels.
    transform().SetPosition(mainCamera->WorldToScreenPoint(followed->transform().Position() + offsetHeight));
}

void HealthBar::FaceCamera() {
    // Forward towards the viewer, the opposite of the camera's. Seen from the camera the bar's own +x
    // then runs right to left, so the bar's content sits under a child turned half a turn about y.
    transform().SetForward(-mainCamera->transform().Forward());
}

void HealthBar::OnDestroy() {
    if (asyncHealthBar)
        StopRoutine(asyncHealthBar);
    asyncHealthBar = {};
}

GA_REGISTER_COMPONENT(HealthBar)
