#pragma once
// What happened in the level being played or just ended: kills, coins, revives, hearts. In memory
// only; reset at the start of every scene load, read by the level-end panels and analytics.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace GameData {

class LevelSessionData {
public:
    /// The session controller's current level number; 0 when there is no controller.
    int CurrentLevel() const;
    int CountMonsterDestroyed() const { return countMonsterDestroyed; }
    int CountGetCoins() const { return countGetCoins; }
    int CountUsedRevive() const { return countUsedRevive; }
    int CountPickedHeart() const { return countPickedHeart; }

    /// All four counters to 0.
    void Reset();
    /// One more enemy killed.
    void AddDestroyedMonster();
    void AddGetCoins(int addValue);
    void AddUsedRevive(int addValue);
    void AddPickedHeart(int addValue);

    /// "Level", "Monster_destroyed", "Get_coins", "Used_revive", "Picked_heart", in this order.
    std::vector<std::pair<std::string, std::int64_t>> GetFirebaseParameters() const;
    /// "level", "monster_destroyed", "get_coins", "used_revive", "picked_heart".
    std::map<std::string, int> GetAppMetricaParameters() const;

private:
    int countMonsterDestroyed = 0;
    int countGetCoins = 0;
    int countUsedRevive = 0;
    int countPickedHeart = 0;
};

}  // namespace GameData
