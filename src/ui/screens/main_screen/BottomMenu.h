#pragma once
// The main menu's tab bar: one tab per screen of the screen slider. The bar's width is shared so that
// the selected tab takes `offsetWidthValue` normal widths and every other tab one:
//   width = bar width ÷ (tabs + offsetWidthValue − 1).
// A tab's tap opens its screen; the slide always animates, the tabs' change animates unless skipped.
//
// Lifecycle:
//   Start      shares the width out, follows every tab's click, opens `startKeyScreen` at once
//   OnEnable   after the first Start: back to the start screen (the menu shown again)
//   OnDestroy  stops following the tabs
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace UI::Screens {
class MainScreenScreensSlider;
}

namespace UI::Screens::MainScreen {

class ButtonBottomMenu;

class BottomMenu : public Platform::Component {
    GA_COMPONENT(BottomMenu, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<BottomMenu>& t);

    /// Shows the screen `keyPanel` (sliding) and selects the first tab that opens it, every other tab
    /// not; `isSkipAnimation` goes to the tabs. A key no tab has leaves every tab unselected.
    void OpenPanel(const std::string& keyPanel, bool isSkipAnimation);
    /// OpenPanel(startKeyScreen, true).
    void ResetPanel();

    /// The normal width of a tab (canvas units); 0 before Start.
    float WidthButtons() const { return widthButtons; }
    const std::vector<Platform::Ref<ButtonBottomMenu>>& Buttons() const { return buttons; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // designer-set
    Platform::Ref<UI::Screens::MainScreenScreensSlider> screensSlider;
    std::vector<Platform::Ref<ButtonBottomMenu>> buttons;
    float offsetWidthValue = 2;  // 1..3
    std::string startKeyScreen;

    float widthButtons = 0;
    std::vector<Platform::SubscriptionId> clickSubscriptions;
    bool started = false;
};

}  // namespace UI::Screens::MainScreen
