#pragma once
// Stand-in for the enemy generator until spawning is built: the persistent manager that the session
// controller resets at every scene load. It spawns nothing, so no level is ever won by a last kill.
#include "platform/core/Component.h"

namespace Generators {

class EnemyGenerator : public Platform::Component {
    GA_COMPONENT(EnemyGenerator, Platform::Component)
public:
    /// The live EnemyGenerator; null before the first scene has woken it and after it is gone.
    static EnemyGenerator* Instance();

    /// Forgets the level's enemies and counts. Nothing to forget yet.
    void ResetGenerator();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Generators
