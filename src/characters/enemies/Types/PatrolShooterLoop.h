#pragma once
// The behaviour loop that the patrolling shooters (ShotEnemy, Chemicalman, Chicken) share: wander from
// random point to random point until the patrol timer has run out, then at the next arrival turn to
// the hero, play the attack and fire at its hit frame; when the clip ends a new patrol period starts.
//
// Patrolling (timer running) -> Ready (timer over) -> Turning -> Attacking -> Patrolling.
//
// Owned by its enemy and run inside the enemy's reactions; it keeps no reference to anything that can
// outlive the enemy. Every callback it hands out checks that its enemy is still there and alive, so
// a pending turn or clip answer that arrives during the death sequence does nothing.
#include <glm/glm.hpp>
#include <memory>

#include "flow/CoroutineObject.h"
#include "platform/core/Object.h"

namespace Mechanics::Attack {
class Attack_Base;
}

namespace Characters::Enemies {
class Enemy_Base;
}

namespace Characters::Enemies::Types {

class PatrolShooterLoop {
public:
    /// `delayRangePatrol` (min, max seconds) is the enemy's designer field, read at every patrol step.
    PatrolShooterLoop(Enemy_Base& enemy, const glm::vec2& delayRangePatrol);
    ~PatrolShooterLoop();
    PatrolShooterLoop(const PatrolShooterLoop&) = delete;
    PatrolShooterLoop& operator=(const PatrolShooterLoop&) = delete;

    /// The type's start step, after the base one: the opening attack request, then the first patrol.
    void Start();
    /// An arrival: another patrol step while the timer runs, else an attack request.
    void OnReachedEndOfPath();
    /// The attack due: turn to the hero, play it, fire at the hit frame, patrol again at its end.
    void OnAttackReady(Mechanics::Attack::Attack_Base* attack);
    /// Wanders to a random point, starting the patrol timer when it is not running.
    void PatrolMove();
    /// True while the patrol timer's run is held.
    bool IsPatrolling() const;

private:
    Platform::Routine PatrolTimer(float seconds);
    bool IsAlive() const;

    Enemy_Base& enemy;
    const glm::vec2& delayRangePatrol;
    std::unique_ptr<CoroutineHandler::CoroutineObject<float>> patrolRoutine;
};

}  // namespace Characters::Enemies::Types
