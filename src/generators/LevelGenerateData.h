#pragma once
// One row of the level table: how strong level `Index` is. The enemy generator reads the ordinary
// enemies' values on every level and the boss values on boss levels.
#include <nlohmann/json.hpp>

#include <string>

#include "platform/core/TypeInfo.h"

namespace Generators {

struct LevelGenerateData {
    static void Describe(Platform::TypeBuilder<LevelGenerateData>& t);

    /// "Level " followed by `Index`.
    std::string Key;
    /// The level number this row is for (levels start at 1).
    int Index = 0;
    /// Health of every ordinary enemy, current and maximum.
    int EnemyHealth = 0;
    /// Multiplier of the ordinary enemies' maximum move speed.
    float EnemySpeedMultipline = 1;
    /// Number of melee enemies to spawn.
    int CountMeleeEnemy = 0;
    /// Number of ranged enemies to spawn.
    int CountRangeEnemy = 0;
    /// Enemy fire rate; kept with the row, no generator applies it.
    float FireRate = 0;
    /// Coins each ordinary enemy drops when killed.
    int CountDropCoins = 0;
    /// Boss of a boss level: above 0 a boss id, below 0 the boss of another row, 0 none.
    int BossIndex = 0;
    /// Boss health, current and maximum; 0 unless `BossIndex` is above 0.
    int BossHealth = 0;
    /// Multiplier of the boss's maximum move speed.
    float BossSpeed = 0;
    /// Boss skill reload; kept with the row, no generator applies it.
    float BossSkillReload = 0;
    /// Coins the boss drops.
    int BossCountDropCoins = 0;

    /// Every member by its name, in the order above: {"Key":…,"Index":…,…,"BossCountDropCoins":…}.
    nlohmann::ordered_json ToJson() const;
};

}  // namespace Generators
