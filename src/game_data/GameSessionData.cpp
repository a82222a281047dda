/*
 * Changes the in-memory revive flag, which is false until one of these calls sets it.
 */
#include "game_data/GameSessionData.h"

namespace GameData {

void GameSessionData::Reset() {
    isPlayerHasUseRevive = true;
}

void GameSessionData::SetIsPlayerHasUseRevive(bool value) {
    isPlayerHasUseRevive = value;
}

}  // namespace GameData
