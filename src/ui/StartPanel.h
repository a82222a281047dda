#pragma once
// The start panel of the main menu: it stands over the menu scene until the player starts the game.
// Its play control is bound in the layout to StartGame.
//
// Lifecycle:
//   OnEnable  starts the menu music (unless the save turned audio off) and refreshes the screens it
//             holds (the level on the main start screen)
#include "platform/core/Component.h"

class GamePlayManager;

class StartPanel : public Platform::Component {
    GA_COMPONENT(StartPanel, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<StartPanel>& t);

    /// Leaves the menu: the game starts (HUD on, the exit door opens, the hero is enabled) and the
    /// panel deactivates.
    void StartGame();

protected:
    void OnEnable() override;

private:
    void DisablePanel();

    // designer-set
    Platform::Ref<GamePlayManager> gamePlayManager;
};
