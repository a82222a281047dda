/*
 * Drives two upgrade panels from one row of tabs and holds game time at zero while the screen is
 * up. Awake subscribes to each tab it finds, and a click then runs OpenPanel, which opens the
 * wanted panel, closes the rest and repaints the tabs. Show, Close and OnDisable share frozeTime,
 * so that time is set running again whether the screen is closed or merely disabled along with its
 * parent.
 */
#include "ui/screens/upgrade/UpgradeWeaponScreen.h"

#include "flow/TimeManager.h"
#include "platform/core/GameObject.h"
#include "ui/screens/upgrade/FirearmsUpgradePanel.h"
#include "ui/screens/upgrade/GrenadeUpgradePanel.h"
#include "ui/screens/upgrade/UpgradeWeaponsTabButton.h"

namespace UI::Screens {

void UpgradeWeaponScreen::Describe(Platform::TypeBuilder<UpgradeWeaponScreen>& t) {
    t.Field("nowOpenPanel", &UpgradeWeaponScreen::nowOpenPanel);
    t.Field("firearmsUpgradePanel", &UpgradeWeaponScreen::firearmsUpgradePanel);
    t.Field("grenadeUpgradePanel", &UpgradeWeaponScreen::grenadeUpgradePanel);
    t.Field("tabButtons", &UpgradeWeaponScreen::tabButtons);
    t.Operation("Show", &UpgradeWeaponScreen::Show);
    t.Operation("Init", &UpgradeWeaponScreen::Init);
}

FirearmsUpgradePanel* UpgradeWeaponScreen::Firearms() const {
    return firearmsUpgradePanel.Get();
}

GrenadeUpgradePanel* UpgradeWeaponScreen::Grenades() const {
    return grenadeUpgradePanel.Get();
}

void UpgradeWeaponScreen::Awake() {
    allPanels.clear();
    allPanels.emplace_back(firearmsUpgradePanel.Get());
    allPanels.emplace_back(grenadeUpgradePanel.Get());
    for (const auto& tab : tabButtons) {
        UI::UpgradeWeaponsTabButton* button = tab.Get();
        // An empty tab slot still gets an entry of 0, so index i means the same tab in both lists;
        // OnDestroy pairs them by index.
        tabSubscriptions.push_back(
            button != nullptr
                ? button->OnClick.Subscribe([this](UpgradeWeaponPanelType& panel) { OpenPanel(panel); })
                : 0);
    }
}

void UpgradeWeaponScreen::OnDestroy() {
    for (std::size_t i = 0; i < tabButtons.size() && i < tabSubscriptions.size(); ++i) {
        if (UI::UpgradeWeaponsTabButton* button = tabButtons[i].Get())
            button->OnClick.Unsubscribe(tabSubscriptions[i]);
    }
    tabSubscriptions.clear();
}

void UpgradeWeaponScreen::Show() {
    Panel_Base::Open();
    Init();
    frozeTime = true;
    TimeManager::SetTimeScale(0.0f);
}

void UpgradeWeaponScreen::Close() {
    // Cleared before the panel closes: if deactivating it leads to OnDisable, that method returns
    // at once and leaves the rest to Close.
    frozeTime = false;
    Panel_Base::Close();
    TimeManager::SetTimeScale(1.0f);
}

void UpgradeWeaponScreen::OnDisable() {
    // False here means Close has already run or the screen was never shown, so the time scale is
    // not this screen's to change.
    if (!frozeTime)
        return;
    // Taken away with the menu (the game starting, another screen): the screen counts as closed, so
    // it does not come back with the menu, and game time runs again.
    frozeTime = false;
    gameObject().SetActive(false);
    TimeManager::SetTimeScale(1.0f);
}

void UpgradeWeaponScreen::Init() {
    if (FirearmsUpgradePanel* firearms = firearmsUpgradePanel.Get())
        firearms->Init();
    if (GrenadeUpgradePanel* grenades = grenadeUpgradePanel.Get())
        grenades->Init();
    OpenPanel(UpgradeWeaponPanelType::Firearms);
}

void UpgradeWeaponScreen::OpenPanel(UpgradeWeaponPanelType panel) {
    UI::Panel_Base* target = nullptr;
    if (panel == UpgradeWeaponPanelType::Firearms)
        target = firearmsUpgradePanel.Get();
    else if (panel == UpgradeWeaponPanelType::Grenade)
        target = grenadeUpgradePanel.Get();
    // Without a panel for this value, the panel already open and nowOpenPanel stay as they are.
    if (target != nullptr) {
        target->Open();
        for (const auto& other : allPanels) {
            if (other && other.Get() != target)
                other->Close();
        }
        nowOpenPanel = panel;
    }
    bool marked = false;
    for (const auto& tab : tabButtons) {
        UI::UpgradeWeaponsTabButton* button = tab.Get();
        if (button == nullptr)
            continue;
        // Only the first match is selected. With two Grenade tabs, the first sets marked, so the
        // second gets false and stays clickable.
        const bool select = !marked && button->OpenPanel() == panel;
        marked = marked || select;
        button->SetState(select);
    }
}

GA_REGISTER_COMPONENT(UpgradeWeaponScreen)

}  // namespace UI::Screens
