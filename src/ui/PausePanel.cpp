/*
 * Ties the panel's visibility to the game's time scale: Open stops time and Closed starts it
 * again. LoadMenuScene goes through Closed, so each way out shown here restores time.
 */
#include "ui/PausePanel.h"

#include "boosters/talents/ViewerUsedTalents.h"
#include "flow/GamePlayManager.h"
#include "flow/TimeManager.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

void PausePanel::Describe(Platform::TypeBuilder<PausePanel>& t) {
    t.Field("gamePlayManager", &PausePanel::gamePlayManager);
    t.Field("viewerUsedTalents", &PausePanel::viewerUsedTalents);
    t.Operation("Open", &PausePanel::Open);
    t.Operation("Closed", &PausePanel::Closed);
    t.Operation("LoadMenuScene", &PausePanel::LoadMenuScene);
}

void PausePanel::Open() {
    TimeManager::SetTimeScale(0.0f);
    gameObject().SetActive(true);
    // A missing viewer costs only the talent list; the panel is already open and time already
    // stopped.
    if (Boosters::Talents::UI::ViewerUsedTalents* viewer = viewerUsedTalents.Get())
        viewer->Init();
    else
        Platform::Log::Warning("PausePanel '{}': viewerUsedTalents is not set; no talents are listed",
                               gameObject().Name());
}

void PausePanel::Closed() {
    gameObject().SetActive(false);
    // Sets a fixed 1 and not the scale found by Open, so a slowed or sped-up scale from before the
    // pause does not come back.
    TimeManager::SetTimeScale(1.0f);
}

void PausePanel::LoadMenuScene() {
    // Leaving through the menu must not carry the pause into the menu or the next level.
    Closed();
    // Time already runs again here, so when the reference is missing the level simply goes on with
    // the panel closed.
    if (GamePlayManager* game = gamePlayManager.Get())
        game->LoadMenuScene();
    else
        Platform::Log::Error("PausePanel '{}': gamePlayManager is not set; the menu cannot be loaded",
                             gameObject().Name());
}

GA_REGISTER_COMPONENT(PausePanel)
