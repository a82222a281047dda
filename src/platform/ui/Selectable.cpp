/*
 * Tracks whether a widget is pressed and picks its tint from that and from whether it can be used.
 * A press counts only while the widget is interactable, but a release, a disable or
 * SetInteractable(false) clears it regardless, so no pressed state outlives them.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

GA_REGISTER_ABSTRACT_COMPONENT(Selectable)

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
}

void Selectable::Awake() {
    RectTransform::Require(gameObject());
    // Falls back to a graphic on this same object only when no target was set.
    if (!targetGraphic.WasSet())
        targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pressed = false;
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!value)
        pressed = false;
}

glm::vec4 Selectable::TintColor() const {
    if (!IsInteractable())
        return disabledColor;
    return pressed ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (IsInteractable())
        pressed = true;
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed = false;
}

}  // namespace Platform
