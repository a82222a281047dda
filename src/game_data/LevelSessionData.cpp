/*
 * Tallies four counters during a level and flattens them, with the level number, into two
 * analytics parameter sets. The counters live here, while the level number is fetched from the
 * session controller on every call, so a report carries the number current when it is built, not
 * when the counting began.
 */
#include "game_data/LevelSessionData.h"

#include "flow/GamePlayManager.h"

namespace GameData {

int LevelSessionData::CurrentLevel() const {
    const GamePlayManager* manager = GamePlayManager::Instance();
    return manager != nullptr ? manager->GetCurrLevel() : 0;
}

void LevelSessionData::Reset() {
    countMonsterDestroyed = 0;
    countGetCoins = 0;
    countUsedRevive = 0;
    countPickedHeart = 0;
}

void LevelSessionData::AddDestroyedMonster() {
    ++countMonsterDestroyed;
}

void LevelSessionData::AddGetCoins(int addValue) {
    countGetCoins += addValue;
}

void LevelSessionData::AddUsedRevive(int addValue) {
    countUsedRevive += addValue;
}

void LevelSessionData::AddPickedHeart(int addValue) {
    countPickedHeart += addValue;
}

std::vector<std::pair<std::string, std::int64_t>> LevelSessionData::GetFirebaseParameters() const {
    return {{"Level", CurrentLevel()},
            {"Monster_destroyed", countMonsterDestroyed},
            {"Get_coins", countGetCoins},
            {"Used_revive", countUsedRevive},
            {"Picked_heart", countPickedHeart}};
}

std::map<std::string, int> LevelSessionData::GetAppMetricaParameters() const {
    // The map sorts by key, so iteration starts with get_coins whatever order is written here; the
    // vector above keeps its written order.
    return {{"level", CurrentLevel()},
            {"monster_destroyed", countMonsterDestroyed},
            {"get_coins", countGetCoins},
            {"used_revive", countUsedRevive},
            {"picked_heart", countPickedHeart}};
}

}  // namespace GameData
