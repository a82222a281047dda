#pragma once
// The menu screen where coins are spent: a firearms tab and a grenades tab. While it is shown game
// time stands still (time scale 0, through the time utility); leaving it by any route (its close
// control, another screen taking the menu's place, the game starting) sets the time scale back to 1.
// It sits in the start panel, so whatever takes the menu away takes it too. The screen animates
// nothing, so nothing of its own waits on game time.
//
// Lifecycle:
//   Awake      lists its panels and follows its tabs' clicks
//   Show       (bound to the menu's control) activates, selects the first items, opens Firearms, 0
//   Close      deactivates, 1
//   OnDisable  taken away with the menu without Close: deactivates itself (it does not come back
//              with the menu) and sets 1
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "ui/base/Panel_Base.h"
#include "ui/screens/upgrade/UpgradeWeaponPanelType.h"

namespace UI {
class UpgradeWeaponsTabButton;
}

namespace UI::Screens {

class FirearmsUpgradePanel;
class GrenadeUpgradePanel;

class UpgradeWeaponScreen : public UI::Panel_Base {
    GA_COMPONENT(UpgradeWeaponScreen, UI::Panel_Base)
public:
    static void Describe(Platform::TypeBuilder<UpgradeWeaponScreen>& t);

    /// Activates the screen, runs Init and freezes game time.
    void Show();
    /// Deactivates the screen and sets the time scale back to 1.
    void Close() override;
    /// Shown by the menu's screen slider: runs Show.
    void UpdatePanel() override { Show(); }
    /// Selects the first firearm and the first grenade kind and opens the Firearms tab.
    void Init();
    /// Opens the panel of `panel` and closes the others, then marks the tabs: the first tab that
    /// opens `panel` is selected, every other one not.
    void OpenPanel(UpgradeWeaponPanelType panel);

    UpgradeWeaponPanelType NowOpenPanel() const { return nowOpenPanel; }
    FirearmsUpgradePanel* Firearms() const;
    GrenadeUpgradePanel* Grenades() const;
    const std::vector<Platform::Ref<UI::UpgradeWeaponsTabButton>>& TabButtons() const { return tabButtons; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // designer-set
    UpgradeWeaponPanelType nowOpenPanel = UpgradeWeaponPanelType::Firearms;
    Platform::Ref<FirearmsUpgradePanel> firearmsUpgradePanel;
    Platform::Ref<GrenadeUpgradePanel> grenadeUpgradePanel;
    std::vector<Platform::Ref<UI::UpgradeWeaponsTabButton>> tabButtons;

    std::vector<Platform::Ref<UI::Panel_Base>> allPanels;
    std::vector<Platform::SubscriptionId> tabSubscriptions;
    bool frozeTime = false;  // Show set the time scale to 0 and nothing has set it back yet
};

}  // namespace UI::Screens
