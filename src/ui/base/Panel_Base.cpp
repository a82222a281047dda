/*
 * Carries out the common panel steps on the panel's own object: Open and Close switch its active
 * state, SetSize sets its rectangle.
 */
#include "ui/base/Panel_Base.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace UI {

void Panel_Base::Describe(Platform::TypeBuilder<Panel_Base>& t) {
    t.Field("key", &Panel_Base::key);
    t.Operation("Open", &Panel_Base::Open);
    t.Operation("Close", &Panel_Base::Close);
    t.Operation("UpdatePanel", &Panel_Base::UpdatePanel);
}

void Panel_Base::Open() {
    gameObject().SetActive(true);
}

void Panel_Base::Close() {
    gameObject().SetActive(false);
}

void Panel_Base::SetSize(glm::vec2 size) {
    // An object without a rectangle gets one here, so sizing needs no null check; width and height
    // are then set one axis at a time.
    Platform::RectTransform& rect = GetRectTransform();
    rect.SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Horizontal, size.x);
    rect.SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical, size.y);
}

Platform::RectTransform& Panel_Base::GetRectTransform() const {
    return Platform::RectTransform::Require(gameObject());
}

GA_REGISTER_COMPONENT(Panel_Base)

}  // namespace UI
