#pragma once
// The level-select panel of the main menu: one button per level in order, the levels reached so far
// open to a press. Choosing a level plays the panel's close animation and leaves the menu through
// the start panel; whichever level was pressed, the game goes on at the current level.
//
// Lifecycle:
//   OnEnable  makes the first `enabledLevels` (the current level number) buttons interactable
//   Start     computes the hash of the "CloseLevelPanel" trigger
#include <vector>

#include "platform/core/Component.h"

class MenuManager;
class StartPanel;
namespace Platform {
class Button;
}

class LevelPanel : public Platform::Component {
    GA_COMPONENT(LevelPanel, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<LevelPanel>& t);

    /// Closes the panel and starts the game (the argument is not read).
    void PlayLevel(int level);
    /// Sets the close trigger on the panel's animator, whose clip ends in DisableLevelPanel; without
    /// an animator that knows the trigger the panel is closed at once.
    void CloseLevelPanel();
    /// Deactivates the panel.
    void DisableLevelPanel();
    /// Makes the buttons of the levels reached so far interactable; the others keep their state.
    void EnableDisableLevelButtons();

    int EnabledLevels() const { return enabledLevels; }

    // designer-set
    Platform::Ref<MenuManager> menuManager;
    std::vector<Platform::Ref<Platform::Button>> levelButtons;
    Platform::Ref<StartPanel> startPanel;

protected:
    void OnEnable() override;
    void Start() override;

private:
    int closePanelAnimationHash = 0;
    int enabledLevels = 0;
};
