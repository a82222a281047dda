/*
 * Ties a button component without payload to the UI button on its object, from Awake until
 * OnDestroy.
 */
#include "ui/base/Button_Base.h"

namespace UI {

Platform::Button& RequireButton(Platform::Component& owner) {
    if (Platform::Button* existing = owner.gameObject().GetComponent<Platform::Button>())
        return *existing;
    return owner.gameObject().AddComponent<Platform::Button>();
}

void Button_Base<void>::Awake() {
    Platform::Button& b = RequireButton(*this);
    button = &b;
    clickSubscription = b.OnClick.Subscribe([this] { ClickButton(); });
}

void Button_Base<void>::OnDestroy() {
    // The UI button may be gone first when the object is torn down; then there is nothing to
    // unsubscribe from.
    if (Platform::Button* b = button.Get())
        b->OnClick.Unsubscribe(clickSubscription);
}

GA_REGISTER_TYPE_NAMED(Button_Base<void>, "Button_Base", ::Platform::TypeKind::Component, false)

}  // namespace UI
