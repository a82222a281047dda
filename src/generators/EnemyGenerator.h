#pragma once
// The persistent manager of a level's enemies. When a level scene has loaded it copies the row's
// melee and ranged enemies (and on boss levels the boss) from their templates onto the scene's spawn
// points, keeps the list of those still alive, reports the kill progress to the HUD and tells the
// session controller that the level is won when the last of them dies. It also answers the hero's
// question for the closest enemy, marking that one with the target marker.
//
// Lifecycle: Awake makes it the single instance (a second copy destroys its own object), pins it and
// shuffles the boss pool. Per level: ResetGenerator at load start, Spawn (and BossSpawn) at load
// complete, deaths shrink the list, the last death wins the level and resets again. The boss pool
// lives for the whole run and is refilled only when it runs dry.
//
// The generator subscribes to an enemy's health before the enemy starts, so it hears a death before
// the enemy's own reaction does.
#include <glm/glm.hpp>

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Characters::Enemies {
class Enemy_Base;
}
namespace Mechanics::Health {
class HealthSystem;
}
class DiskFollow;
class RuntimePanel;

namespace Generators {

struct LevelGenerateData;
class SpawnPattern;

class EnemyGenerator : public Platform::Component {
    GA_COMPONENT(EnemyGenerator, Platform::Component)
public:
    using EnemyList = std::vector<Platform::Ref<Characters::Enemies::Enemy_Base>>;

    static void Describe(Platform::TypeBuilder<EnemyGenerator>& t);

    /// The live EnemyGenerator; null before the first scene has woken it and after it is gone.
    static EnemyGenerator* Instance();

    /// Copies the row's `CountMeleeEnemy` melee and then `CountRangeEnemy` ranged enemies onto spawn
    /// points of a random pattern (a fresh pattern once one is used up). Kinds or points missing for
    /// a count are logged and that count is not spawned.
    void Spawn(const LevelGenerateData& levelGenerateData);
    /// Copies the boss whose `id` is the row's `BossIndex`, else the next boss of the shuffled pool,
    /// onto the first point of a random pattern.
    void BossSpawn(const LevelGenerateData& levelGenerateData);
    /// Forgets the level's enemies and both counters (the enemies stay in the scene, which removes
    /// them itself).
    void ResetGenerator();
    /// Enemies spawned in this level and not yet dead, in spawn order; entries may be gone
    /// (destroyed without dying). The list itself: it changes as enemies join and die.
    const EnemyList& SpawnedEnemies() const { return spawnedEnemies; }
    /// The same list, for the firearms that shoot at every live enemy.
    const EnemyList& GetAllLiveEnemy() const { return spawnedEnemies; }
    /// Counts an enemy of this level and watches its health: its death removes it from the list and
    /// advances the kill progress. Spawning does this for every copy it makes.
    void AddSpawnedEnemy(Characters::Enemies::Enemy_Base& enemy);
    /// The live spawned enemy nearest to `position` (the earlier one on a tie), shown by the target
    /// marker; nullptr, with the marker hidden, when there is none within about 316,000 units.
    Characters::Enemies::Enemy_Base* GetClosestEnemy(const glm::vec3& position);
    /// The marker made on first use; nullptr before that or once its scene is gone.
    DiskFollow* CurrentDisk() const;
    /// Enemies of this level that died.
    int CountKillEnemy() const { return countKillEnemy; }
    /// Enemies counted into this level (boss included).
    int StartLevelCountEnemies() const { return startLevelCountCountEnemies; }
    /// Bosses left in the shuffled pool before it is refilled.
    const EnemyList& PoolBosses() const { return poolBosses; }

    // ---- designer-set fields ----
    /// Ordinary enemy templates, split by their fightType into melee and ranged kinds.
    EnemyList enemies;
    /// Boss templates; the table's BossIndex names one by its id.
    EnemyList bosses;
    /// Alternative sets of spawn points. Left empty (the generator lives in the first scene), the
    /// patterns of the loaded level scenes are used.
    std::vector<Platform::Ref<SpawnPattern>> spawnPatterns;
    /// The HUD that shows the kill progress; optional.
    Platform::Ref<::RuntimePanel> runtimePanel;
    /// Template of the target marker (an object with a DiskFollow).
    Platform::Ref<Platform::GameObject> targetMarker;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct DeathWatch {
        Platform::Ref<Mechanics::Health::HealthSystem> health;
        Platform::SubscriptionId id = 0;
    };
    using KindList = std::vector<Characters::Enemies::Enemy_Base*>;

    void SpawnKinds(const KindList& kinds, int count, std::string_view kindName, const LevelGenerateData& row,
                    std::vector<glm::vec3>& points);
    void SpawnEnemy(const Characters::Enemies::Enemy_Base& kind, const glm::vec3& point, int health,
                    float speedMultipline, int coins);
    std::vector<glm::vec3> RandomPatternPoints();
    void OnEnemyDead(Mechanics::Health::HealthSystem& health);
    void UnwatchAll();

    EnemyList spawnedEnemies;
    std::vector<DeathWatch> deathWatches;  // one per entry of spawnedEnemies, same order
    EnemyList poolBosses;
    Platform::Ref<DiskFollow> currentDisk;
    int countKillEnemy = 0;
    int startLevelCountCountEnemies = 0;
};

}  // namespace Generators
