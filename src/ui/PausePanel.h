#pragma once
// The pause panel: opened from the HUD's pause button, it freezes game time and lists the talents
// owned so far. Its resume control closes it; its menu control leaves the level for the main menu.
//
// Time: Open sets the time scale to 0; Closed and LoadMenuScene set it back to 1, so neither the
// rest of the level nor the menu runs frozen.
#include "platform/core/Component.h"

class GamePlayManager;
namespace Boosters::Talents::UI {
class ViewerUsedTalents;
}

class PausePanel : public Platform::Component {
    GA_COMPONENT(PausePanel, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<PausePanel>& t);

    /// Freezes time, shows the panel and rebuilds the owned-talents pages.
    void Open();
    /// Hides the panel and lets time run again.
    void Closed();
    /// Closes the panel (time running again) and asks the session controller for the main menu.
    void LoadMenuScene();

    // designer-set
    Platform::Ref<GamePlayManager> gamePlayManager;
    Platform::Ref<Boosters::Talents::UI::ViewerUsedTalents> viewerUsedTalents;
};
