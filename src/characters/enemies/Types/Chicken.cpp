/*
 * Forwards walk arrivals and due attacks from the base class's hooks to its own PatrolShooterLoop,
 * which also answers whether a patrol is running.
 */
#include "characters/enemies/Types/Chicken.h"

#include "characters/enemies/Types/EnemyBodyMover.h"
#include "characters/enemies/Types/PatrolShooterLoop.h"

namespace Characters::Enemies::Types {

void Chicken::Describe(Platform::TypeBuilder<Chicken>& t) {
    t.Field("delayRangePatrol", &Chicken::delayRangePatrol);
}

Chicken::Chicken() : loop(std::make_unique<PatrolShooterLoop>(*this, delayRangePatrol)) {}

// Defined here because unique_ptr needs the complete PatrolShooterLoop to delete it, and the
// header only forward-declares that type.
Chicken::~Chicken() = default;

void Chicken::Reset() {
    Enemy_Base::Reset();
}

bool Chicken::IsPatrolling() const {
    return loop->IsPatrolling();
}

void Chicken::Start() {
    EnemyBodyMover::Connect(*this);
    Enemy_Base::Start();
    loop->Start();
}

void Chicken::MoveController_OnReachedEndOfPath() {
    loop->OnReachedEndOfPath();
}

void Chicken::AttackSystem_OnAttackReady(Mechanics::Attack::Attack_Base* attack) {
    loop->OnAttackReady(attack);
}

GA_REGISTER_COMPONENT(Chicken)

}  // namespace Characters::Enemies::Types
