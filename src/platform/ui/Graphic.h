#pragma once
// Base of every widget that draws: a colour (linear 0..1 RGBA, multiplied into what it draws) and
// whether it catches pointers. Graphics catch pointers by their rectangle whatever their alpha, as
// an invisible full-screen image does for the joystick's touch area; set raycastTarget false on
// decorations that must let taps through.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Platform {

class Canvas;
class RectTransform;

class Graphic : public Component {
    GA_COMPONENT(Graphic, Component)
public:
    static void Describe(TypeBuilder<Graphic>& t);

    const glm::vec4& Color() const { return color; }
    void SetColor(const glm::vec4& value) { color = value; }
    float Alpha() const { return color.a; }
    /// Keeps the colour, sets its alpha.
    void SetAlpha(float value) { color.a = value; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    RectTransform& rectTransform() const;
    /// The nearest canvas at or above this widget; nullptr when it is on none.
    Canvas* GetCanvas() const;

protected:
    void Awake() override;

private:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
};

}  // namespace Platform
