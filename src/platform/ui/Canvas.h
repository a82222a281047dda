#pragma once
// The root of a widget tree. A screen canvas covers the screen: it is sized in canvas units so that
// its reference resolution fills the screen (matching width, height or a blend of the two), which
// makes world space under it screen pixels (origin bottom-left, y up). A world-space canvas is
// placed and sized like any widget and is drawn in the 3D view; pointers reach screen canvases only.
//
// Draw order: canvases by sortingOrder (higher on top, ties in the order they were enabled); inside
// a canvas a parent is drawn before its children and earlier siblings before later ones.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Platform {

class RectTransform;

class Canvas : public Component {
    GA_COMPONENT(Canvas, Component)
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

    static void Describe(TypeBuilder<Canvas>& t);

    RenderMode GetRenderMode() const { return renderMode; }
    void SetRenderMode(RenderMode mode) { renderMode = mode; }
    /// The screen size, in pixels, the layout was made for.
    glm::vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(glm::vec2 value) { referenceResolution = value; }
    /// 0 scales with the screen width, 1 with its height, in between a blend of the two.
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value) { matchWidthOrHeight = value; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }

    /// Screen pixels per canvas unit (1 for world-space canvases).
    float ScaleFactor() const { return scaleFactor; }
    /// A screen canvas covers `screenSize` (pixels); the UI system calls this before each layout pass.
    void FitToScreen(glm::vec2 screenSize);
    /// True when no canvas sits above this one; nested canvases act as plain widgets.
    bool IsRootCanvas() const;
    RectTransform& rectTransform() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;
    float scaleFactor = 1;
};

}  // namespace Platform

GA_ENUM_NAMES(Platform::Canvas::RenderMode,
              {"ScreenSpaceOverlay", Platform::Canvas::RenderMode::ScreenSpaceOverlay},
              {"WorldSpace", Platform::Canvas::RenderMode::WorldSpace})
