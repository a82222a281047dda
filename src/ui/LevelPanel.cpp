/*
 * Opens the level buttons the player has reached and turns a press into closing the panel and
 * starting the game. The number of open buttons is worked out afresh at each enable from the game
 * manager's current level. Closing goes through the animator when it knows the trigger, and
 * otherwise straight to deactivation.
 */
#include "ui/LevelPanel.h"

#include <algorithm>
#include <string_view>

#include "flow/GamePlayManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "ui/MenuManager.h"
#include "ui/StartPanel.h"

namespace {
constexpr std::string_view kCloseTrigger = "CloseLevelPanel";
}

void LevelPanel::Describe(Platform::TypeBuilder<LevelPanel>& t) {
    t.Field("menuManager", &LevelPanel::menuManager);
    t.Field("levelButtons", &LevelPanel::levelButtons);
    t.Field("startPanel", &LevelPanel::startPanel);
    t.Operation("PlayLevel", &LevelPanel::PlayLevel);
    t.Operation("CloseLevelPanel", &LevelPanel::CloseLevelPanel);
    t.Operation("DisableLevelPanel", &LevelPanel::DisableLevelPanel);
    t.Operation("EnableDisableLevelButtons", &LevelPanel::EnableDisableLevelButtons);
}

void LevelPanel::OnEnable() {
    EnableDisableLevelButtons();
}

void LevelPanel::Start() {
    closePanelAnimationHash = Platform::Animator::StringToHash(kCloseTrigger);
}

void LevelPanel::EnableDisableLevelButtons() {
    const GamePlayManager* game = GamePlayManager::Instance();
    // Without a game manager the level counts as 1, so the first button still opens.
    enabledLevels = game != nullptr ? game->GetCurrLevel() : 1;
    // A negative level is raised to 0 before the cast, since as an unsigned size it would become
    // huge and open every button. With 5 buttons, level 3 opens 3 and level 7 opens 5.
    const std::size_t count =
        std::min(levelButtons.size(), static_cast<std::size_t>(std::max(enabledLevels, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        if (Platform::Button* button = levelButtons[i].Get())
            button->SetInteractable(true);
        else
            Platform::Log::Warning("LevelPanel '{}': level button {} is not set", gameObject().Name(), i + 1);
    }
}

void LevelPanel::PlayLevel(int /*level*/) {
    CloseLevelPanel();
    if (StartPanel* start = startPanel.Get())
        start->StartGame();
    else
        Platform::Log::Error("LevelPanel '{}': startPanel is not set; the game cannot start",
                             gameObject().Name());
}

void LevelPanel::CloseLevelPanel() {
    Platform::Animator* animator = GetComponent<Platform::Animator>();
    if (animator != nullptr && animator->HasParameter(kCloseTrigger)) {
        // The hash is still 0 if the panel is closed before Start has run, so it is then computed
        // on the spot.
        animator->SetTrigger(closePanelAnimationHash != 0 ? closePanelAnimationHash
                                                          : Platform::Animator::StringToHash(kCloseTrigger));
        // The panel stays active here so that its closing animation can play.
        return;
    }
    DisableLevelPanel();
}

void LevelPanel::DisableLevelPanel() {
    gameObject().SetActive(false);
}

GA_REGISTER_COMPONENT(LevelPanel)
