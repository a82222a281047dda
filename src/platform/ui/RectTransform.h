#pragma once
// The rectangle of a UI widget: anchors in its parent's rectangle, a pivot, a size and a position,
// in canvas units (x right, y up).
//
// The object's Transform stays the one source of its pose. A rect transform writes the local
// position its anchors and anchoredPosition give (x and y; z is left alone), and when something else
// moved the object since (a position tween, code placing a marker at a screen point) it reads the new
// anchored position back, so both ways of moving a widget agree. When a parent's rectangle changes,
// children keep their anchored positions and the UI system's layout pass moves them at the end of
// the frame (UiSystem::UpdateLayout does it at once). A new rect transform places its object from its
// own fields when it wakes; a position the Transform had before that is not kept.
//
// Geometry: the parent's rectangle is in the parent's local space, whose origin is the parent's
// pivot. The anchors are fractions of it; the size is the anchors' span plus sizeDelta; the pivot
// (a fraction of the own rectangle) sits at the anchors' reference point plus anchoredPosition.
#include <array>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace Platform {

class RectTransform : public Component {
    GA_COMPONENT(RectTransform, Component)
public:
    enum class Axis { Horizontal, Vertical };

    static void Describe(TypeBuilder<RectTransform>& t);
    /// The rect transform of `go`, added first when it has none (every widget needs one).
    static RectTransform& Require(GameObject& go);

    glm::vec2 AnchorMin() const { return anchorMin; }
    glm::vec2 AnchorMax() const { return anchorMax; }
    glm::vec2 Pivot() const { return pivot; }
    glm::vec2 SizeDelta() const { return sizeDelta; }
    /// Where the pivot is relative to the anchors' reference point.
    glm::vec2 AnchoredPosition() const;
    void SetAnchorMin(glm::vec2 value);
    void SetAnchorMax(glm::vec2 value);
    /// Moves the rectangle around a fixed anchored position, as changing a pivot in code does.
    void SetPivot(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);
    void SetAnchoredPosition(glm::vec2 value);

    /// The rectangle in local space (origin at the pivot).
    Rect GetRect() const;
    /// The same, given the parent's rectangle (which the layout pass has at hand).
    Rect RectIn(const Rect& parentRect) const;
    glm::vec2 Size() const { return GetRect().size; }
    /// Sets the width or height, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Places the rectangle at `rect`, given in the parent's local space, keeping anchors and pivot.
    void SetRectInParent(const Rect& rect);
    /// The same, given the parent's rectangle.
    void SetRectInParent(const Rect& rect, const Rect& parentRect);

    /// World-space corners: bottom-left, top-left, top-right, bottom-right. On a screen canvas world
    /// space is screen pixels.
    std::array<glm::vec3, 4> WorldCorners() const;
    /// The point of this rectangle's plane under a screen point, in local space; false when the plane
    /// is seen edge-on.
    bool ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const;
    /// The same for a widget whose local-to-world matrix is at hand.
    static bool ScreenPointToLocal(const glm::mat4& localToWorld, glm::vec2 screen, glm::vec2& local);
    bool ContainsScreenPoint(glm::vec2 screen) const;

    /// The parent's rect transform; nullptr for a root or under a plain object.
    RectTransform* ParentRect() const;
    /// The parent's rectangle, or an empty one at the parent's origin when it has none.
    Rect ParentRectOrEmpty() const;
    /// Writes the local position for `parentRect` (the layout pass, top-down); returns the own rectangle.
    Rect ApplyLayout(const Rect& parentRect);

protected:
    void Awake() override;

private:
    glm::vec2 AnchorReference(const Rect& parentRect) const;
    bool MovedBySomeoneElse() const;
    void AdoptOutsideMove();
    void WritePosition(const Rect& parentRect);

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f};
    // The x, y this component last wrote to the Transform; anything else there was put by someone else.
    glm::vec2 writtenLocal{0.0f};
    Rect writtenParent{};
    bool placed = false;
};

}  // namespace Platform
