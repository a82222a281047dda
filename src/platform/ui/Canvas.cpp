/*
 * Fits a root overlay canvas to the screen by deriving a scale factor from the screen size and
 * writing the matching pivot, size, scale, rotation and position to its transform. Enabling
 * registers the canvas with the UI system and fits it at once. FitToScreen recomputes everything
 * from the current fields, so a changed setting shows at the next call. World-space and nested
 * canvases only get scale factor 1 and keep their own transform.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

GA_REGISTER_COMPONENT(Canvas)

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

RectTransform& Canvas::rectTransform() const {
    return RectTransform::Require(gameObject());
}

bool Canvas::IsRootCanvas() const {
    for (GameObject* o = gameObject().Parent(); o != nullptr; o = o->Parent())
        if (o->GetComponent<Canvas>() != nullptr)
            return false;
    return true;
}

void Canvas::Awake() {
    RectTransform::Require(gameObject());
}

void Canvas::OnEnable() {
    UiSystem& ui = engine().GetSystem<UiSystem>();
    ui.AddCanvas(*this);
    FitToScreen(ui.ScreenSize());
}

void Canvas::OnDisable() {
    if (auto* ui = engine().FindSystem<UiSystem>())
        ui->RemoveCanvas(*this);
}

void Canvas::FitToScreen(glm::vec2 screenSize) {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !IsRootCanvas()) {
        scaleFactor = 1;
        return;
    }
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) {
        Log::Warning(
            "canvas '{}': reference resolution {}x{} or screen {}x{} is not positive; drawing unscaled",
            gameObject().Name(), referenceResolution.x, referenceResolution.y, screenSize.x, screenSize.y);
        // The code below still runs with this factor, so the canvas takes the raw screen size in
        // units.
        scaleFactor = 1;
    } else {
        // Blending in log space keeps a screen twice as wide and half as tall at scale 1 for a 0.5 match.
        const float w = std::log2(screenSize.x / referenceResolution.x);
        const float h = std::log2(screenSize.y / referenceResolution.y);
        // On a 2160x1920 screen with a 1080x1920 reference, w is 1 and h is 0: match 0 gives scale
        // 2 and a 1080x960 canvas, match 1 gives scale 1 and 2160x1920.
        const float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        scaleFactor = std::exp2(w + (h - w) * match);
    }
    RectTransform& rt = rectTransform();
    if (rt.Pivot() != glm::vec2(0.5f))
        rt.SetPivot(glm::vec2(0.5f));
    const glm::vec2 size = screenSize / scaleFactor;
    if (rt.SizeDelta() != size)
        rt.SetSizeDelta(size);
    Transform& t = transform();
    const glm::vec3 scale(scaleFactor);
    if (t.LocalScale() != scale)
        t.SetLocalScale(scale);
    if (t.LocalRotation() != glm::quat(1, 0, 0, 0))
        t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    // With the pivot centred, this position makes the rect span from 0 to screenSize.
    const glm::vec3 centre(screenSize * 0.5f, 0.0f);
    if (t.Position() != centre)
        t.SetPosition(centre);
}

}  // namespace Platform
