#pragma once
// The switchboard of the in-level panels: the session controller turns the HUD, the loading, win,
// defeat, revive, mid-level reward and talent panels on and off through it. It lives on the HUD
// canvas of the first scene, pinned across loads, with every panel it references.
//
// It also shows the start panel whenever the main scene has finished loading (the first boot and
// every return to the menu), so the menu always opens on it and never over a scene still loading.
//
// Lifecycle:
//   Awake      listens to the scene loader's reports
//   OnDestroy  stops listening
#include "platform/core/Component.h"
#include "platform/core/Event.h"

struct LoadSceneData;
class DefeatPanel;
class RuntimePanel;
class ScenesController;
class StartPanel;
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

    /// Shows or closes the in-level HUD, then labels it with the current level number.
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

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSceneLoading(const LoadSceneData& data);

    // designer-set
    Platform::Ref<::StartPanel> startPanel;
    Platform::Ref<RuntimePanel> runtimePanel;
    Platform::Ref<Platform::GameObject> loadingPanel;
    Platform::Ref<Platform::GameObject> winPanel;
    Platform::Ref<::DefeatPanel> defeatPanel;
    Platform::Ref<::UI::MidLevelRewardPanel> midLevelRewardPanel;
    Platform::Ref<Boosters::Talents::UI::SelectTalentPanel> selectTalentPanel;
    // The revive offer's scene object: its RevivePanel is shown (countdown started); an object
    // without one is only activated.
    Platform::Ref<Platform::GameObject> revivePanel;
    Platform::Ref<Platform::GameObject> floatingJoystick;

    Platform::Ref<ScenesController> scenesController;
    Platform::SubscriptionId sceneLoadingSubscription = 0;
};
