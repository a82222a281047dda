#include "platform/ui/Button.h"

namespace Platform {

GA_REGISTER_COMPONENT(Button)

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClickTargets);
    t.Operation("Press", &Button::Press);
}

void Button::Press() {
    if (!IsInteractable())
        return;
    // A bound call may change this button's bindings (or destroy it at frame end): walk a copy.
    const std::vector<UiCallTarget> targets = onClickTargets;
    for (const auto& target : targets)
        target.Invoke();
    OnClick.Raise();
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

}  // namespace Platform
