/*
 * Paints a tab as selected or not and turns clicks on an unselected tab into OnClick events. A
 * click does not select the tab by itself: the subscriber opens the panel and then calls SetState
 * on the tabs, which sets the isSelected flag that ClickButton checks.
 */
#include "ui/screens/upgrade/UpgradeWeaponsTabButton.h"

#include "platform/ui/Image.h"

namespace UI {

void UpgradeWeaponsTabButton::Describe(Platform::TypeBuilder<UpgradeWeaponsTabButton>& t) {
    t.Field("openPanel", &UpgradeWeaponsTabButton::openPanel);
    t.Field("bgImage", &UpgradeWeaponsTabButton::bgImage);
    t.Field("bgActiveSprite", &UpgradeWeaponsTabButton::bgActiveSprite);
    t.Field("bgUnActiveSprite", &UpgradeWeaponsTabButton::bgUnActiveSprite);
    t.Field("iconImage", &UpgradeWeaponsTabButton::iconImage);
    t.Field("iconActiveColor", &UpgradeWeaponsTabButton::iconActiveColor);
    t.Field("iconUnActiveColor", &UpgradeWeaponsTabButton::iconUnActiveColor);
}

void UpgradeWeaponsTabButton::SetState(bool isSelectedState) {
    isSelected = isSelectedState;
    if (Platform::Image* bg = bgImage.Get())
        bg->SetSprite(isSelected ? bgActiveSprite : bgUnActiveSprite);
    if (Platform::Image* icon = iconImage.Get())
        icon->SetColor(isSelected ? iconActiveColor : iconUnActiveColor);
    if (Platform::Button* b = Button())
        b->SetInteractable(!isSelected);
}

void UpgradeWeaponsTabButton::ClickButton() {
    // Needed as well as SetInteractable, because SetState skips that call when Button() gives
    // null.
    if (isSelected)
        return;
    // The upgrade screen's handler takes the value by non-const reference, so it is handed a copy
    // and cannot change openPanel.
    Screens::UpgradeWeaponPanelType panel = openPanel;
    OnClick.Raise(panel);
}

GA_REGISTER_COMPONENT(UpgradeWeaponsTabButton)

}  // namespace UI

GA_REGISTER_BUTTON_BASE(UI::Screens::UpgradeWeaponPanelType, "Button_Base<UpgradeWeaponPanelType>")
GA_REGISTER_TAB_BUTTON_BASE(UI::Screens::UpgradeWeaponPanelType, "TabButton_Base<UpgradeWeaponPanelType>")
