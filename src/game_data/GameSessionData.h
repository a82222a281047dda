#pragma once
// What the current run remembers outside any level: whether a revive may still be offered, and the
// statistics of the current level. In memory only.
#include "game_data/LevelSessionData.h"

namespace GameData {

class GameSessionData {
public:
    /// True while a revive may be offered after a death; false after one was used or refused, until
    /// the next defeat.
    bool IsPlayerHasUseRevive() const { return isPlayerHasUseRevive; }
    /// The current level's counters; lives as long as this record.
    GameData::LevelSessionData& LevelSessionData() { return levelSessionData; }

    /// Makes the revive offer available (done once when the session controller is created).
    void Reset();
    void SetIsPlayerHasUseRevive(bool value);

private:
    bool isPlayerHasUseRevive = false;
    GameData::LevelSessionData levelSessionData;
};

}  // namespace GameData
