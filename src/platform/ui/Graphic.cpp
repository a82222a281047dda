/*
 * Describes the colour and raycast flag shared by graphics, and looks up the rect transform and
 * canvas on each call, so no cached pointer can go stale after reparenting.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

GA_REGISTER_ABSTRACT_COMPONENT(Graphic)

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    RectTransform::Require(gameObject());
}

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Require(gameObject());
}

Canvas* Graphic::GetCanvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

}  // namespace Platform
