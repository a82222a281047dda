#pragma once
// Stand-in for the menu manager until the in-level panels are built: it switches the panels' scene
// objects on and off for the session controller. The runtime, defeat and revive panels are plain
// scene objects here; their behaviour comes with the panels.
#include "platform/core/Component.h"

namespace UI {
class MidLevelRewardPanel;
}
namespace Boosters::Talents::UI {
class SelectTalentPanel;
}

class MenuManager : public Platform::Component {
    GA_COMPONENT(MenuManager, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<MenuManager>& t);

    /// Shows or closes the in-level HUD.
    void EnableRuntimePanel(bool flag);
    /// Activates or deactivates the loading panel's scene object.
    void EnableLoadingPanel(bool flag);
    /// Activates or deactivates the win panel's scene object.
    void EnableWinPanel(bool flag);
    /// Activates or deactivates the defeat panel's scene object.
    void EnableDefeatPanel(bool flag);
    /// Opens or closes the mid-level reward panel.
    void EnableAdPanel(bool flag);
    /// Shows or closes the talent selection panel.
    void EnabledSelectTalentPanel(bool flag);
    /// Shows the revive offer.
    void ShowRevivePanel();

    /// The panels the session controller reaches directly; null when the scene set-up gives none.
    Platform::GameObject* LoadingPanel() const { return loadingPanel.Get(); }
    Platform::GameObject* WinPanel() const { return winPanel.Get(); }
    ::UI::MidLevelRewardPanel* MidLevelRewardPanel() const;
    Boosters::Talents::UI::SelectTalentPanel* SelectTalentPanel() const;

private:
    Platform::Ref<Platform::GameObject> startPanel;
    Platform::Ref<Platform::GameObject> runtimePanel;
    Platform::Ref<Platform::GameObject> loadingPanel;
    Platform::Ref<Platform::GameObject> winPanel;
    Platform::Ref<Platform::GameObject> defeatPanel;
    Platform::Ref<::UI::MidLevelRewardPanel> midLevelRewardPanel;
    Platform::Ref<Boosters::Talents::UI::SelectTalentPanel> selectTalentPanel;
    Platform::Ref<Platform::GameObject> revivePanel;
    Platform::Ref<Platform::GameObject> floatingJoystick;
};
