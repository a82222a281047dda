#include "ui/RevivePanel.h"

#include "flow/GamePlayManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "platform/core/GameObject.h"

namespace UI {

void RevivePanel::OnEnable() {
    // Not from inside the game-over step that is opening the panel: that step finishes first.
    StartRoutine(DeclineNextFrame());
}

Platform::Routine RevivePanel::DeclineNextFrame() {
    co_await Platform::NextFrame{};
    Decline();
}

void RevivePanel::Decline() {
    // The flag goes first, so that the game-over step takes the defeat path instead of offering the
    // revive again.
    GameDataManager::GetGameSessionData().SetIsPlayerHasUseRevive(false);
    gameObject().SetActive(false);
    if (GamePlayManager* game = GamePlayManager::Instance())
        game->GameOver();
}

GA_REGISTER_COMPONENT(RevivePanel)

}  // namespace UI
