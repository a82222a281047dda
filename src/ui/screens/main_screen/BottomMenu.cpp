/*
 * Shares the bar's width among the tabs and keeps the slider and the tabs' looks in step. A tap,
 * the first Start and a later enable all end in OpenPanel, which moves the slider and then tells
 * each tab whether it is the selected one. Tabs must have their widths from Init before they get a
 * state, so Start does both in that order.
 */
#include "ui/screens/main_screen/BottomMenu.h"

#include <cstddef>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "ui/screens/MainScreenScreensSlider.h"
#include "ui/screens/main_screen/ButtonBottomMenu.h"

namespace UI::Screens::MainScreen {

void BottomMenu::Describe(Platform::TypeBuilder<BottomMenu>& t) {
    t.Field("screensSlider", &BottomMenu::screensSlider);
    t.Field("buttons", &BottomMenu::buttons);
    t.Field("offsetWidthValue", &BottomMenu::offsetWidthValue);
    t.Field("startKeyScreen", &BottomMenu::startKeyScreen);
    t.Operation("ResetPanel", &BottomMenu::ResetPanel);
}

void BottomMenu::Start() {
    const float barWidth = Platform::RectTransform::Require(gameObject()).Size().x;
    // With 3 tabs, offsetWidthValue 2 and a bar 1080 wide there are 3 + 2 - 1 = 4 shares of 270:
    // the selected tab takes 540, the other two 270 each, and the bar is full. No tabs with
    // offsetWidthValue 1 makes 0 shares, so the next line checks before dividing.
    const float shares = static_cast<float>(buttons.size()) + offsetWidthValue - 1.0f;
    widthButtons = shares > 0 ? barWidth / shares : 0.0f;
    // One slot per entry of buttons, null entries included, so OnDestroy can pair ids with buttons
    // by index.
    clickSubscriptions.assign(buttons.size(), 0);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        ButtonBottomMenu* button = buttons[i].Get();
        if (button == nullptr)
            continue;
        button->Init(widthButtons, offsetWidthValue);
        Platform::Ref<ButtonBottomMenu> tab = button;
        clickSubscriptions[i] = button->SubscribeOnClick([this, tab](UI::Button_Base<>&) {
            if (const ButtonBottomMenu* b = tab.Get())
                OpenPanel(b->KeyPanel(), false);
        });
    }
    // An enable that comes before this point does nothing, because the tabs have no widths yet.
    started = true;
    OpenPanel(startKeyScreen, true);
}

void BottomMenu::OnEnable() {
    if (started)
        ResetPanel();
}

void BottomMenu::OnDestroy() {
    for (std::size_t i = 0; i < buttons.size() && i < clickSubscriptions.size(); ++i)
        if (ButtonBottomMenu* button = buttons[i].Get())
            button->UnsubscribeOnClick(clickSubscriptions[i]);
    clickSubscriptions.clear();
}

void BottomMenu::OpenPanel(const std::string& keyPanel, bool isSkipAnimation) {
    if (MainScreenScreensSlider* slider = screensSlider.Get())
        slider->ShowScreen(keyPanel, false);
    else
        Platform::Log::Warning("BottomMenu '{}': screensSlider is not set; no screen is shown",
                               gameObject().Name());
    bool found = false;
    for (const Platform::Ref<ButtonBottomMenu>& ref : buttons) {
        ButtonBottomMenu* button = ref.Get();
        if (button == nullptr)
            continue;
        // When two tabs share a key the first wins; found keeps the later ones unselected.
        const bool selected = !found && button->KeyPanel() == keyPanel;
        found = found || selected;
        button->SetState(selected, isSkipAnimation);
    }
}

void BottomMenu::ResetPanel() {
    OpenPanel(startKeyScreen, true);
}

GA_REGISTER_COMPONENT(BottomMenu)

}  // namespace UI::Screens::MainScreen
