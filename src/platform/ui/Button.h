#pragma once
// A button: a tap that goes down and comes up on it (it may wander off and back in between) clicks
// it, unless it is not interactable. A click first calls the operations bound in content ("onClick",
// in order), then raises OnClick for the handlers code subscribed.
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiCallTarget.h"

namespace Platform {

class Button : public Selectable {
    GA_COMPONENT(Button, Selectable)
public:
    static void Describe(TypeBuilder<Button>& t);

    /// Raised on every click, after the content-bound calls.
    Event<Button> OnClick{this};

    /// Clicks as a tap would (tests, bots, keyboard shortcuts); nothing when it is not interactable.
    void Press();
    /// The calls bound in content; code may add more.
    std::vector<UiCallTarget>& ClickTargets() { return onClickTargets; }

    void OnPointerClick(const PointerEvent& e) override;

private:
    std::vector<UiCallTarget> onClickTargets;
};

}  // namespace Platform
