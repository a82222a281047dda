/*
 * Repeats chase, turn and pause, each step ordered from the callback of the one before. Start
 * begins the first chase, and an arrival leads through RotateTo and Stay back to Chase.
 */
#include "characters/enemies/Types/TouchMeleeEnemy.h"

#include "characters/enemies/Types/EnemyBodyMover.h"
#include "platform/core/Engine.h"

namespace Characters::Enemies::Types {

using Mechanics::Move::AI_MovePathMode;

void TouchMeleeEnemy::Describe(Platform::TypeBuilder<TouchMeleeEnemy>& t) {
    t.Field("randomRangeStayValue", &TouchMeleeEnemy::randomRangeStayValue);
    t.Field("distanceToTarget", &TouchMeleeEnemy::distanceToTarget);
}

TouchMeleeEnemy::TouchMeleeEnemy() {
    fightType = EnemyFightType::Melee;
}

void TouchMeleeEnemy::Reset() {
    Enemy_Base::Reset();
    fightType = EnemyFightType::Melee;
    randomRangeStayValue = {0, 1};
}

void TouchMeleeEnemy::Start() {
    EnemyBodyMover::Connect(*this);
    Enemy_Base::Start();
    Chase();
}

void TouchMeleeEnemy::Chase() {
    Move(AI_MovePathMode::ToTarget, GetPlayerTarget(), distanceToTarget);
}

void TouchMeleeEnemy::MoveController_OnReachedEndOfPath() {
    if (IsDead())
        return;
    const float low = randomRangeStayValue.x;
    // A maximum below the minimum is raised to it: (2, 1) always pauses 2 seconds.
    const float high = randomRangeStayValue.y < low ? low : randomRangeStayValue.y;
    const float pause = engine().random().Range(low, high);
    Platform::Ref<TouchMeleeEnemy> self(this);
    // The callbacks hold a Ref, not this, because the enemy may die or be removed before they run.
    RotateTo(GetPlayerTarget(), [self, pause] {
        TouchMeleeEnemy* owner = self.Get();
        if (owner == nullptr || owner->IsDead())
            return;
        owner->Stay(pause, [self](bool finished) {
            TouchMeleeEnemy* stayed = self.Get();
            // A stay that was cut short reports false and starts no chase, leaving whatever order
            // interrupted it in force.
            if (finished && stayed != nullptr && !stayed->IsDead())
                stayed->Chase();
        });
    });
}

GA_REGISTER_COMPONENT(TouchMeleeEnemy)

}  // namespace Characters::Enemies::Types
