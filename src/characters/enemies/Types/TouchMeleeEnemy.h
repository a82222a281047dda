#pragma once
// The chaser that pauses: runs at the hero until within `distanceToTarget`, turns to him, stands for a
// random moment and chases again. It never asks for an attack: it hurts only through the always-on
// contact damage of its attack system.
//
// Chasing -> Turning (in range, pause drawn) -> Pausing -> Chasing. Until the turn has finished each
// delivery of the hero's position in range restarts the turn with a new pause.
//
// Lifecycle: Start runs the base start step and begins the chase; the loop ends for good with the
// death sequence.
#include <glm/glm.hpp>

#include "characters/enemies/Enemy_Base.h"

namespace Characters::Enemies::Types {

class TouchMeleeEnemy : public Enemy_Base {
    GA_COMPONENT(TouchMeleeEnemy, Enemy_Base)
public:
    static void Describe(Platform::TypeBuilder<TouchMeleeEnemy>& t);

    TouchMeleeEnemy();

    /// The editor reset of the base, then the melee fight type and the pause range.
    void Reset() override;

    /// Seconds of standing after each turn (min, max).
    glm::vec2 randomRangeStayValue{0, 1};
    /// How close the chase gets before the pause (metres; never under the 0.4 minimum stop).
    float distanceToTarget = 1;

protected:
    void Start() override;
    void MoveController_OnReachedEndOfPath() override;

private:
    void Chase();
};

}  // namespace Characters::Enemies::Types
