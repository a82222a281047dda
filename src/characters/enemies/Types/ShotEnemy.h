#pragma once
// The patrolling shooter: wanders for a random time, then turns to the hero and fires its attack at
// the clip's hit frame. What it fires (one shot, a fan) is set by its template's attack system.
//
// Lifecycle: Start runs the base start step, asks for the opening attack and begins the patrol; the
// loop ends for good when the death sequence switches movement and attacks off.
#include <glm/glm.hpp>
#include <memory>

#include "characters/enemies/Enemy_Base.h"

namespace Characters::Enemies::Types {

class PatrolShooterLoop;

class ShotEnemy : public Enemy_Base {
    GA_COMPONENT(ShotEnemy, Enemy_Base)
public:
    static void Describe(Platform::TypeBuilder<ShotEnemy>& t);

    ShotEnemy();
    ~ShotEnemy() override;

    /// The editor reset of the base, then the shooter's fight type and patrol range.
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
