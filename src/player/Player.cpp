#include "player/Player.h"

#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"

void Player::Describe(Platform::TypeBuilder<Player>& t) {
    t.Operation("EnablePlayer", &Player::EnablePlayer);
    t.Operation("Revive", &Player::Revive);
}

void Player::EnablePlayer(bool flag) {
    isPlayerEnabled = flag;
}

void Player::Revive() {
    EnablePlayer(true);
    GameDataManager::GetGameSessionData().LevelSessionData().AddUsedRevive(1);
}

GA_REGISTER_COMPONENT(Player)
