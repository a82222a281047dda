/*
 * Plugs the shared patrol loop into the enemy's start step and its arrival and attack reactions,
 * adding only the ranged fight type and the patrol range.
 */
#include "characters/enemies/Types/ShotEnemy.h"

#include "characters/enemies/Types/EnemyBodyMover.h"
#include "characters/enemies/Types/PatrolShooterLoop.h"

namespace Characters::Enemies::Types {

void ShotEnemy::Describe(Platform::TypeBuilder<ShotEnemy>& t) {
    t.Field("delayRangePatrol", &ShotEnemy::delayRangePatrol);
}

// The loop binds to this object's own delayRangePatrol, so it sees values loaded or edited after
// construction.
ShotEnemy::ShotEnemy() : loop(std::make_unique<PatrolShooterLoop>(*this, delayRangePatrol)) {
    fightType = EnemyFightType::Range;
}

ShotEnemy::~ShotEnemy() = default;

void ShotEnemy::Reset() {
    Enemy_Base::Reset();
    fightType = EnemyFightType::Range;
    delayRangePatrol = {0, 2};
}

bool ShotEnemy::IsPatrolling() const {
    return loop->IsPatrolling();
}

void ShotEnemy::Start() {
    // The mover is connected before loop->Start orders the first walk.
    EnemyBodyMover::Connect(*this);
    Enemy_Base::Start();
    loop->Start();
}

void ShotEnemy::MoveController_OnReachedEndOfPath() {
    loop->OnReachedEndOfPath();
}

void ShotEnemy::AttackSystem_OnAttackReady(Mechanics::Attack::Attack_Base* attack) {
    loop->OnAttackReady(attack);
}

GA_REGISTER_COMPONENT(ShotEnemy)

}  // namespace Characters::Enemies::Types
