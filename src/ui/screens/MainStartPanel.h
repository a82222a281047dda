#pragma once
// The main screen of the start panel: the level the player is about to play and the play control
// (bound in the layout to PlayButton, then to the start panel's StartGame).
#include "platform/core/Component.h"
#include "ui/base/Panel_Base.h"

namespace Platform {
class Text;
}

namespace UI::Screens {

class MainStartPanel : public UI::Panel_Base {
    GA_COMPONENT(MainStartPanel, UI::Panel_Base)
public:
    static void Describe(Platform::TypeBuilder<MainStartPanel>& t);

    /// Shows "Level: N" with the current level number (1 before the session controller exists).
    void UpdatePanel() override;
    /// Reports the tap on the play control to analytics; starting the game is the start panel's.
    void PlayButton();

private:
    // designer-set
    Platform::Ref<Platform::Text> nowLevelText;
};

}  // namespace UI::Screens
