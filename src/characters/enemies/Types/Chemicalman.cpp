/*
 * Hands its start, its walk arrivals and its due attacks to a PatrolShooterLoop that it owns,
 * after connecting the body mover and running the base start step.
 */
#include "characters/enemies/Types/Chemicalman.h"

#include "characters/enemies/Types/EnemyBodyMover.h"
#include "characters/enemies/Types/PatrolShooterLoop.h"

namespace Characters::Enemies::Types {

void Chemicalman::Describe(Platform::TypeBuilder<Chemicalman>& t) {
    t.Field("delayRangePatrol", &Chemicalman::delayRangePatrol);
}

// delayRangePatrol is declared before loop, so it already holds its default of (0, 2) when it is
// passed here.
Chemicalman::Chemicalman() : loop(std::make_unique<PatrolShooterLoop>(*this, delayRangePatrol)) {}

Chemicalman::~Chemicalman() = default;

void Chemicalman::Reset() {
    Enemy_Base::Reset();
}

bool Chemicalman::IsPatrolling() const {
    return loop->IsPatrolling();
}

void Chemicalman::Start() {
    EnemyBodyMover::Connect(*this);
    Enemy_Base::Start();
    loop->Start();
}

void Chemicalman::MoveController_OnReachedEndOfPath() {
    loop->OnReachedEndOfPath();
}

void Chemicalman::AttackSystem_OnAttackReady(Mechanics::Attack::Attack_Base* attack) {
    loop->OnAttackReady(attack);
}

GA_REGISTER_COMPONENT(Chemicalman)

}  // namespace Characters::Enemies::Types
