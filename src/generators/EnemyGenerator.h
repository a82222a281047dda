#pragma once
// The persistent manager of a level's enemies. Spawning is not built yet: enemies placed by other
// means join through AddSpawnedEnemy, so no level is won by a last kill so far. It keeps the list of
// the spawned enemies still alive and answers the hero's question for the closest of them, marking
// that one with the target marker.
#include <glm/glm.hpp>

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

namespace Generators {

class EnemyGenerator : public Platform::Component {
    GA_COMPONENT(EnemyGenerator, Platform::Component)
public:
    using EnemyList = std::vector<Platform::Ref<Characters::Enemies::Enemy_Base>>;

    static void Describe(Platform::TypeBuilder<EnemyGenerator>& t);

    /// The live EnemyGenerator; null before the first scene has woken it and after it is gone.
    static EnemyGenerator* Instance();

    /// Forgets the level's enemies (they stay in the scene, which removes them itself).
    void ResetGenerator();
    /// Enemies spawned in this level and not yet dead, in spawn order; entries may be gone
    /// (destroyed without dying). The list itself: it changes as enemies join and die.
    const EnemyList& SpawnedEnemies() const { return spawnedEnemies; }
    /// The same list, for the firearms that shoot at every live enemy.
    const EnemyList& GetAllLiveEnemy() const { return spawnedEnemies; }
    /// Appends an enemy (spawning does this) and removes it again when its health reports death.
    void AddSpawnedEnemy(Characters::Enemies::Enemy_Base& enemy);
    /// The live spawned enemy nearest to `position` (the earlier one on a tie), shown by the target
    /// marker; nullptr, with the marker hidden, when there is none within about 316,000 units.
    Characters::Enemies::Enemy_Base* GetClosestEnemy(const glm::vec3& position);
    /// The marker made on first use; nullptr before that or once its scene is gone.
    DiskFollow* CurrentDisk() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct DeathWatch {
        Platform::Ref<Mechanics::Health::HealthSystem> health;
        Platform::SubscriptionId id = 0;
    };

    void OnEnemyDead(Mechanics::Health::HealthSystem& health);
    void UnwatchAll();

    Platform::Ref<Platform::GameObject> targetMarker;  // template of the marker
    EnemyList spawnedEnemies;
    std::vector<DeathWatch> deathWatches;  // one per entry of spawnedEnemies, same order
    Platform::Ref<DiskFollow> currentDisk;
};

}  // namespace Generators
