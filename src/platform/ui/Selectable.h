#pragma once
// Base of the widgets a player can press (buttons, sliders): an interactable flag, the pressed state
// and the tint the window multiplies into the target graphic for each state. A widget that is not
// interactable still catches the pointer, so a tap on a disabled button never falls through to
// whatever lies below it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace Platform {

class Selectable : public Component, public PointerHandler {
    GA_COMPONENT(Selectable, Component)
public:
    static void Describe(TypeBuilder<Selectable>& t);

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// True between a pointer going down on it and that pointer's release.
    bool IsPressed() const { return pressed; }
    /// Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    /// The graphic that shows the state; nullptr when none was set.
    Graphic* TargetGraphic() const { return targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic = graphic; }
    /// Colour for the current state: disabled, else pressed, else normal.
    glm::vec4 TintColor() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool pressed = false;
};

}  // namespace Platform
