#pragma once
// The chaser that strikes: runs at the hero until within `distanceAttack`, turns to him, asks for its
// attack and plays it; at the clip's hit frame the attack starts (a weapon swing goes live), and when
// the clip ends or is broken off the attack is finished (the weapon switched off) and the chase
// resumes.
//
// Chasing -> Turning (in range) -> Striking -> Chasing. While it turns and strikes the hero's position
// keeps arriving every path update: in range each delivery re-turns and renews the attack request
// (only the newest clip answer stays pending); out of range it starts a new chase.
//
// Lifecycle: Start runs the base start step and begins the chase; the loop ends for good with the
// death sequence.
#include "characters/enemies/Enemy_Base.h"

namespace Characters::Enemies::Types {

class MeleeEnemy : public Enemy_Base {
    GA_COMPONENT(MeleeEnemy, Enemy_Base)
public:
    static void Describe(Platform::TypeBuilder<MeleeEnemy>& t);

    MeleeEnemy();

    /// The editor reset of the base, then the melee fight type.
    void Reset() override;

    /// How close the chase gets before striking (metres, 0..5; never under the 0.4 minimum stop).
    float distanceAttack = 1;

protected:
    void Start() override;
    void MoveController_OnReachedEndOfPath() override;
    void AttackSystem_OnAttackReady(Mechanics::Attack::Attack_Base* attack) override;

private:
    void Chase();
};

}  // namespace Characters::Enemies::Types
