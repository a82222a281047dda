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
        Platform::CharacterMover* live = body.Get();
        if (live == nullptr || !live->Enabled())
            return;
        // The agent's last step is whatever is left to its stop distance, and that can be shorter
        // than the smallest move the body makes. Dropped, it would leave the agent short of its end
        // for good, walking on the spot; stretched to that smallest move it ends the walk.
        // A hair over it, so that rounding cannot bring the stretched step back under.
        const float length = glm::length(step);
        const float least = live->MinMoveDistance();
        if (length > 0 && length < least)
            live->Move(step * (1.01f * least / length));
        else
            live->Move(step);
    });
}

}  // namespace Characters::Enemies::Types
