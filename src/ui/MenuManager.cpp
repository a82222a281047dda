/*
 * Passes panel requests on to scene references that Describe registers by name. Plain panels go
 * through one shared helper that switches their objects, while the reward and talent panels are
 * driven by their own open, show and close calls. No method here closes another panel first, so
 * the caller decides the order and which panels overlap.
 */
#include "ui/MenuManager.h"

#include "boosters/talents/SelectTalentPanel.h"
#include "platform/core/GameObject.h"
#include "ui/MidLevelRewardPanel.h"

namespace {

// An unset reference makes the call do nothing, so a scene may leave a panel out.
void SetActive(const Platform::Ref<Platform::GameObject>& panel, bool flag) {
    if (Platform::GameObject* object = panel.Get())
        object->SetActive(flag);
}

}  // namespace

// The strings do not follow the C++ names; keep them when renaming a member.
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

void MenuManager::EnableRuntimePanel(bool flag) {
    SetActive(runtimePanel, flag);
}

void MenuManager::EnableLoadingPanel(bool flag) {
    SetActive(loadingPanel, flag);
}

void MenuManager::EnableWinPanel(bool flag) {
    SetActive(winPanel, flag);
}

void MenuManager::EnableDefeatPanel(bool flag) {
    SetActive(defeatPanel, flag);
}

void MenuManager::EnableAdPanel(bool flag) {
    if (::UI::MidLevelRewardPanel* panel = midLevelRewardPanel.Get())
        flag ? panel->Open() : panel->Close();
}

void MenuManager::EnabledSelectTalentPanel(bool flag) {
    if (Boosters::Talents::UI::SelectTalentPanel* panel = selectTalentPanel.Get())
        flag ? panel->Show() : panel->Close();
}

// Takes no flag: nothing in this class switches the revive panel off again.
void MenuManager::ShowRevivePanel() {
    SetActive(revivePanel, true);
}

::UI::MidLevelRewardPanel* MenuManager::MidLevelRewardPanel() const {
    return midLevelRewardPanel.Get();
}

// The method shares its name with the panel class, so the type is written with its full namespace.
Boosters::Talents::UI::SelectTalentPanel* MenuManager::SelectTalentPanel() const {
    return selectTalentPanel.Get();
}

GA_REGISTER_COMPONENT(MenuManager)
