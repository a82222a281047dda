/*
 * Passes requests to show or hide a panel on to the panel concerned. Those with their own Show,
 * Open or Close are driven through these methods, while the others have their scene object
 * switched on or off. A request for a panel whose reference is unset does nothing. Apart from
 * these requests, a subscription to the scene loader, held from Awake to OnDestroy, brings up the
 * start panel.
 */
#include "ui/MenuManager.h"

#include "boosters/talents/SelectTalentPanel.h"
#include "flow/GamePlayManager.h"
#include "flow/LoadSceneData.h"
#include "flow/SceneAsset_Base.h"
#include "flow/ScenesController.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "ui/DefeatPanel.h"
#include "ui/MidLevelRewardPanel.h"
#include "ui/RevivePanel.h"
#include "ui/RuntimePanel.h"
#include "ui/StartPanel.h"

namespace {

// Takes a null panel quietly, so callers can hand over an unset reference without a check of their
// own.
void SetActive(Platform::GameObject* panel, bool flag) {
    if (panel != nullptr)
        panel->SetActive(flag);
}

}  // namespace

void MenuManager::Describe(Platform::TypeBuilder<MenuManager>& t) {
    t.Field("startPanel", &MenuManager::startPanel);
    t.Field("runtimePanel", &MenuManager::runtimePanel);
    t.Field("loadingPanel", &MenuManager::loadingPanel);
    t.Field("winPanel", &MenuManager::winPanel);
    t.Field("defeatPanel", &MenuManager::defeatPanel);
    t.Field("midLevelRewardPanel", &MenuManager::midLevelRewardPanel);
    t.Field("selectTalentPanel", &MenuManager::selectTalentPanel);
    t.Field("revivePanel", &MenuManager::revivePanel);
    t.Field("floatingJoystick", &MenuManager::floatingJoystick);
    t.Operation("EnableRuntimePanel", &MenuManager::EnableRuntimePanel);
    t.Operation("EnableLoadingPanel", &MenuManager::EnableLoadingPanel);
    t.Operation("EnableWinPanel", &MenuManager::EnableWinPanel);
    t.Operation("EnableDefeatPanel", &MenuManager::EnableDefeatPanel);
    t.Operation("EnableAdPanel", &MenuManager::EnableAdPanel);
    t.Operation("EnabledSelectTalentPanel", &MenuManager::EnabledSelectTalentPanel);
    t.Operation("ShowRevivePanel", &MenuManager::ShowRevivePanel);
}

void MenuManager::Awake() {
    scenesController = ScenesController::Instance();
    if (ScenesController* loader = scenesController.Get()) {
        // The callback captures this object, so OnDestroy must unsubscribe with the id stored
        // here, or the loader would keep calling into a destroyed component.
        sceneLoadingSubscription =
            loader->OnSceneLoading.Subscribe([this](const LoadSceneData& data) { OnSceneLoading(data); });
    }
}

void MenuManager::OnDestroy() {
    if (ScenesController* loader = scenesController.Get())
        loader->OnSceneLoading.Unsubscribe(sceneLoadingSubscription);
}

void MenuManager::OnSceneLoading(const LoadSceneData& data) {
    // The null test on the scene has to come before its type is read. Reports of loads still under
    // way, or of scenes of another type, end here and leave the start panel as it is.
    if (data.SceneLoadState != SceneLoadState::Complete || data.Scene == nullptr ||
        data.Scene->GetSceneType() != TypeScene::Main)
        return;
    if (StartPanel* start = startPanel.Get())
        start->gameObject().SetActive(true);
    else
        Platform::Log::Warning("MenuManager.startPanel is not set; the main menu cannot start the game");
}

void MenuManager::EnableRuntimePanel(bool flag) {
    RuntimePanel* panel = runtimePanel.Get();
    if (panel == nullptr)
        return;
    // The label below is refreshed on closing as well as on showing; without a game manager it
    // keeps its former text.
    flag ? panel->Show() : panel->Close();
    if (GamePlayManager* game = GamePlayManager::Instance())
        panel->SetLvlTxt(game->GetCurrLevel());
}

void MenuManager::EnableLoadingPanel(bool flag) {
    SetActive(loadingPanel.Get(), flag);
}

void MenuManager::EnableWinPanel(bool flag) {
    SetActive(winPanel.Get(), flag);
}

void MenuManager::EnableDefeatPanel(bool flag) {
    // This reference holds the component, not its scene object, so it must be checked before
    // gameObject() is called on it.
    if (DefeatPanel* panel = defeatPanel.Get())
        SetActive(&panel->gameObject(), flag);
}

void MenuManager::EnableAdPanel(bool flag) {
    if (::UI::MidLevelRewardPanel* panel = midLevelRewardPanel.Get())
        flag ? panel->Open() : panel->Close();
}

void MenuManager::EnabledSelectTalentPanel(bool flag) {
    if (Boosters::Talents::UI::SelectTalentPanel* panel = selectTalentPanel.Get())
        flag ? panel->Show() : panel->Close();
}

void MenuManager::ShowRevivePanel() {
    Platform::GameObject* panel = revivePanel.Get();
    if (panel == nullptr)
        return;
    // The component is looked up at each call, so the object may be set up with or without one.
    if (::UI::RevivePanel* offer = panel->GetComponent<::UI::RevivePanel>())
        offer->Show();
    else
        panel->SetActive(true);
}

::UI::MidLevelRewardPanel* MenuManager::MidLevelRewardPanel() const {
    return midLevelRewardPanel.Get();
}

Boosters::Talents::UI::SelectTalentPanel* MenuManager::SelectTalentPanel() const {
    return selectTalentPanel.Get();
}

GA_REGISTER_COMPONENT(MenuManager)
