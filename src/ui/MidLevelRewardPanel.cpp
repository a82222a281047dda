#include "ui/MidLevelRewardPanel.h"

#include "platform/core/GameObject.h"
#include "player/Player.h"

namespace UI {

void MidLevelRewardPanel::Open() {
    gameObject().SetActive(true);
}

void MidLevelRewardPanel::Close() {
    gameObject().SetActive(false);
}

void MidLevelRewardPanel::OnEnable() {
    // Not from inside the hero's step into the exit that opened the panel: that step finishes first.
    StartRoutine(GoOnNextFrame());
}

Platform::Routine MidLevelRewardPanel::GoOnNextFrame() {
    co_await Platform::NextFrame{};
    Close();
    if (Player* hero = Player::Instance())
        hero->LoadNextLevel();
}

GA_REGISTER_COMPONENT(MidLevelRewardPanel)

}  // namespace UI
