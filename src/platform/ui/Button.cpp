#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

GA_REGISTER_COMPONENT(Button)

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClickTargets);
    t.Operation("Press", &Button::Press);
}

void Button::Press() {
    if (!IsInteractable())
        return;
    if (auto* ui = engine().FindSystem<UiSystem>())
        ui->OnButtonClick.Raise(*this);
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
