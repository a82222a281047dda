/*
 * Gives the path agent a movement delegate that passes its steps to the CharacterMover, provided
 * the enemy has both components.
 */
#include "characters/enemies/Types/EnemyBodyMover.h"

#include <glm/glm.hpp>

#include "characters/enemies/Enemy_Base.h"
#include "platform/core/Object.h"
#include "platform/navigation/PathAgent.h"
#include "platform/physics/CharacterMover.h"

namespace Characters::Enemies::Types {

void EnemyBodyMover::Connect(Enemy_Base& enemy) {
    auto* agent = enemy.GetComponent<Platform::PathAgent>();
    auto* mover = enemy.GetComponent<Platform::CharacterMover>();
    if (agent == nullptr || mover == nullptr)
        return;
    Platform::Ref<Platform::CharacterMover> body(mover);
    agent->SetMovementDelegate([body](const glm::vec3& step) {
        // The Ref is resolved at every step, so a step is simply dropped while the mover is gone
        // or disabled.
        if (Platform::CharacterMover* live = body.Get(); live != nullptr && live->Enabled())
            live->Move(step);
    });
}

}  // namespace Characters::Enemies::Types
