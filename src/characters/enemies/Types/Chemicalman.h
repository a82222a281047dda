#pragma once
// The lobbing shooter: the patrolling shooter's loop, with its own templates (a shell whose landing
// area is drawn before it lands) and animations.
//
// Lifecycle: Start runs the base start step, asks for the opening attack and begins the patrol; the
// loop ends for good when the death sequence switches movement and attacks off.
#include <glm/glm.hpp>
#include <memory>

#include "characters/enemies/Enemy_Base.h"

namespace Characters::Enemies::Types {

class PatrolShooterLoop;

class Chemicalman : public Enemy_Base {
    GA_COMPONENT(Chemicalman, Enemy_Base)
public:
    static void Describe(Platform::TypeBuilder<Chemicalman>& t);

    Chemicalman();
    ~Chemicalman() override;

    /// The editor reset of the base.
    void Reset() override;
    /// True while the patrol timer runs (each arrival then picks a new random point).
    bool IsPatrolling() const;

    /// Seconds of wandering between attacks (min, max), drawn anew for every patrol period.
    glm::vec2 delayRangePatrol{0, 2};

protected:
    void Start() override;
    void MoveController_OnReachedEndOfPath() override;
    void AttackSystem_OnAttackReady(Mechanics::Attack::Attack_Base* attack) override;

private:
    std::unique_ptr<PatrolShooterLoop> loop;
};

}  // namespace Characters::Enemies::Types
