/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into a rectangle and into the x and y of
 * the object's Transform. WritePosition is the one place that writes the Transform, and it records
 * what it wrote and for which parent rectangle. AdoptOutsideMove compares against that record to
 * take over moves made by other code, so it has to run before a write that should respect them.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/ComponentLookup.h"

namespace Platform {

GA_REGISTER_COMPONENT(RectTransform)

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
}

RectTransform& RectTransform::Require(GameObject& go) {
    if (auto* rt = LookupComponent<RectTransform>(go))
        return *rt;
    return go.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    // Nothing has been placed yet, so there is no outside move to adopt and the fields decide the
    // position.
    WritePosition(ParentRectOrEmpty());
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = gameObject().Parent();
    return parent != nullptr ? LookupComponent<RectTransform>(*parent) : nullptr;
}

Rect RectTransform::ParentRectOrEmpty() const {
    // GetRect and this method call each other up the hierarchy until a parent has no rect
    // transform, so the cost grows with depth. Callers that hold the parent's rectangle should use
    // RectIn.
    const RectTransform* parent = ParentRect();
    return parent != nullptr ? parent->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    return RectIn(ParentRectOrEmpty());
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    // A parent 200 wide with anchors 0.25 and 0.75 and a sizeDelta of 20 gives 200 * 0.5 + 20 =
    // 120; with pivot 0.5 the left edge is at -60.
    const glm::vec2 size = parentRect.size * (anchorMax - anchorMin) + sizeDelta;
    return Rect{-pivot * size, size};
}

glm::vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // The pivot picks a point within the anchors' span: parent from -100 to 100, anchors 0 and 1,
    // pivot 0.25 gives -50. When both anchors are equal the pivot drops out.
    return parentRect.min + parentRect.size * (anchorMin + (anchorMax - anchorMin) * pivot);
}

bool RectTransform::MovedBySomeoneElse() const {
    // Before the first write writtenLocal is just zero, and comparing with it would mistake a
    // starting position for a move.
    if (!placed)
        return false;
    const glm::vec3& local = gameObject().transform().LocalPosition();
    return local.x != writtenLocal.x || local.y != writtenLocal.y;
}

glm::vec2 RectTransform::AnchoredPosition() const {
    // Works out the moved position without storing it, since this is a const read;
    // AdoptOutsideMove does the storing. With the reference point at 50 and the object moved to
    // 80, the answer is 30.
    if (!MovedBySomeoneElse())
        return anchoredPosition;
    const glm::vec3& local = gameObject().transform().LocalPosition();
    return glm::vec2(local) - AnchorReference(writtenParent);
}

void RectTransform::AdoptOutsideMove() {
    // A move is read against the parent's rectangle as it was when this widget was last placed:
    // the parent may have been resized since, which must not shift the widget's anchored position.
    if (!MovedBySomeoneElse())
        return;
    const glm::vec3& local = gameObject().transform().LocalPosition();
    anchoredPosition = glm::vec2(local) - AnchorReference(writtenParent);
}

void RectTransform::WritePosition(const Rect& parentRect) {
    const glm::vec2 xy = AnchorReference(parentRect) + anchoredPosition;
    Transform& t = gameObject().transform();
    const glm::vec3& local = t.LocalPosition();
    // Writing only on change keeps the Transform's version still for widgets that did not move.
    if (local.x != xy.x || local.y != xy.y)
        t.SetLocalPosition({xy.x, xy.y, local.z});
    // Recorded even when the Transform was left alone, because the parent's rectangle may have
    // changed and later moves are read against it.
    writtenLocal = xy;
    writtenParent = parentRect;
    placed = true;
}

Rect RectTransform::ApplyLayout(const Rect& parentRect) {
    // Adopting comes first; otherwise the write would throw away a position a tween has just set.
    AdoptOutsideMove();
    WritePosition(parentRect);
    return RectIn(parentRect);
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    const Rect parent = ParentRectOrEmpty();
    // Adopt before changing the field: the outside move is converted with the anchors and pivot it
    // was made under. The other anchor, pivot and size setters keep the same order.
    AdoptOutsideMove();
    anchorMin = value;
    WritePosition(parent);
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    const Rect parent = ParentRectOrEmpty();
    AdoptOutsideMove();
    anchorMax = value;
    WritePosition(parent);
}

void RectTransform::SetPivot(glm::vec2 value) {
    const Rect parent = ParentRectOrEmpty();
    AdoptOutsideMove();
    pivot = value;
    WritePosition(parent);
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    const Rect parent = ParentRectOrEmpty();
    AdoptOutsideMove();
    sizeDelta = value;
    WritePosition(parent);
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    const Rect parent = ParentRectOrEmpty();
    // No adopting here, since the new value replaces any outside move.
    anchoredPosition = value;
    WritePosition(parent);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const glm::vec2 parentSize = ParentRectOrEmpty().size;
    glm::vec2 delta = sizeDelta;
    // Solves RectIn's size formula for sizeDelta on one axis: size 150 in a parent 200 wide with
    // anchors 0 and 0.5 needs 150 - 100 = 50.
    delta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetRectInParent(const Rect& rect) {
    SetRectInParent(rect, ParentRectOrEmpty());
}

void RectTransform::SetRectInParent(const Rect& rect, const Rect& parent) {
    // The inverse of RectIn and AnchorReference, dropping any outside move. In a parent from -100
    // to 100 with anchors and pivot at 0.5, a rectangle starting at -100 and 40 wide gets
    // sizeDelta 40 and anchored position -100 + 20 - 0 = -80.
    sizeDelta = rect.size - parent.size * (anchorMax - anchorMin);
    anchoredPosition = rect.min + pivot * rect.size - AnchorReference(parent);
    WritePosition(parent);
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const Rect r = GetRect();
    const Transform& t = gameObject().transform();
    const glm::vec2 lo = r.min, hi = r.Max();
    return {t.TransformPoint({lo.x, lo.y, 0}), t.TransformPoint({lo.x, hi.y, 0}),
            t.TransformPoint({hi.x, hi.y, 0}), t.TransformPoint({hi.x, lo.y, 0})};
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const {
    return ScreenPointToLocal(gameObject().transform().LocalToWorld(), screen, local);
}

bool RectTransform::ScreenPointToLocal(const glm::mat4& localToWorld, glm::vec2 screen, glm::vec2& local) {
    // A screen canvas looks down +z, so a screen point is a ray along z through (x, y). Where it meets
    // the widget's plane follows from the plane's x and y axes alone: solve
    // origin + x * axisX + y * axisY = (screen, any z) in x and y.
    const glm::vec2 axisX(localToWorld[0]), axisY(localToWorld[1]);
    const glm::vec2 d = screen - glm::vec2(localToWorld[3]);
    // Cramer's rule; the determinant also vanishes when an axis is scaled to zero. With scale 2
    // and origin 100, screen x 140 gives local 20. On failure `local` is left untouched.
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (glm::abs(det) < 1e-9f)
        return false;  // seen edge-on
    local = glm::vec2(d.x * axisY.y - axisY.x * d.y, axisX.x * d.y - d.x * axisX.y) / det;
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    return ScreenPointToLocal(screen, local) && GetRect().Contains(local);
}

}  // namespace Platform
