#pragma once
// Credits the kills: when an enemy's death animation ends, the coins it carried are boosted by the
// money talent, counted in the level's statistics and added to the balance (saved at once), and a
// burst of coins flies out of its body towards the hero. The burst is only the visible echo of the
// credit: the coins that reach the hero add nothing.
//
// Not the spawner of the levels (that is Generators::EnemyGenerator); this one only holds the hero and
// the coin pool. The first copy created is the Instance; a later copy destroys its own object. It is
// not pinned by itself: it lives in the scene that holds it, and kills are credited only while it
// exists.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CoinPoolManager;

class EnemyGenerator : public Platform::Component {
    GA_COMPONENT(EnemyGenerator, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<EnemyGenerator>& t);

    /// The first live copy; null before one wakes and after it is gone.
    static EnemyGenerator* Instance();

    /// Credits one killed enemy worth `coin`: boosted by the money talent and truncated toward zero,
    /// one destroyed monster and the coins into the level statistics, the coins into the balance,
    /// saved at once. A kill worth nothing still counts as a destroyed monster.
    void UpdateCoins(int coin);
    /// Eight coins burst out at (pos.x, 0.55, pos.z), whatever the enemy's height. Nothing without a
    /// coin pool (logged).
    void CreateCoinBlastAt(const glm::vec3& pos);

    // ---- designer-set fields ----
    /// The hero's scene object.
    Platform::Ref<Platform::GameObject> playerGO;
    /// The pool the bursts take their coins from.
    Platform::Ref<CoinPoolManager> coinPoolManager;

protected:
    void Awake() override;
    void OnDestroy() override;
};
