#include "characters/enemies/EnemyAnimationsEventSender.h"

namespace Characters::Enemies::Animations {

void EnemyAnimationsEventSender::Describe(Platform::TypeBuilder<EnemyAnimationsEventSender>& t) {
    t.Operation("StartAttackEvent", &EnemyAnimationsEventSender::StartAttackEvent);
    t.Operation("EndAttackEvent", &EnemyAnimationsEventSender::EndAttackEvent);
    t.Operation("EndDeadEvent", &EnemyAnimationsEventSender::EndDeadEvent);
}

// Named in full in content: the clips' receiver is found by this name on every enemy model.
GA_REGISTER_TYPE_NAMED(EnemyAnimationsEventSender, "Characters.Enemies.Animations.EnemyAnimationsEventSender",
                       ::Platform::TypeKind::Component, true)

}  // namespace Characters::Enemies::Animations
