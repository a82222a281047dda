#include "ui/StartPanel.h"

#include "flow/GamePlayManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/SaveKeys.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "ui/base/Panel_Base.h"
#include "ui/screens/MainScreenScreensSlider.h"

void StartPanel::Describe(Platform::TypeBuilder<StartPanel>& t) {
    t.Field("gamePlayManager", &StartPanel::gamePlayManager);
    t.Operation("StartGame", &StartPanel::StartGame);
}

void StartPanel::OnEnable() {
    // Nothing in the game writes "Audio"; a save that holds false keeps the menu silent.
    if (!GameDataManager::HasKey(SaveKeys::Audio) || GameDataManager::GetBool(SaveKeys::Audio, true)) {
        if (GamePlayManager* game = gamePlayManager.Get())
            game->PlayMusic();
    }
    // The menu's screens are refreshed as they are shown: by the screen slider when the panel holds
    // one (its tab bar goes back to the first screen), else all of them with the panel. (Inactive
    // ones included: the children are not yet marked active while their parent is being enabled.)
    if (gameObject().GetComponentInChildren<UI::Screens::MainScreenScreensSlider>(true) != nullptr)
        return;
    for (UI::Panel_Base* screen : gameObject().GetComponentsInChildren<UI::Panel_Base>(true))
        screen->UpdatePanel();
}

void StartPanel::StartGame() {
    DisablePanel();
}

void StartPanel::DisablePanel() {
    if (GamePlayManager* game = gamePlayManager.Get())
        game->StartGame();
    else
        Platform::Log::Error("StartPanel '{}': gamePlayManager is not set; the game cannot start",
                             gameObject().Name());
    gameObject().SetActive(false);
}

GA_REGISTER_COMPONENT(StartPanel)
