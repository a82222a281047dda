/*
 * Alternates timed wandering with single attacks, driven by two reactions the owning enemy passes
 * on: an arrival and an attack coming due. PatrolMove starts the timer and a walk; the first
 * arrival after the timer ends requests an attack, which leads through a turn and a clip back to
 * PatrolMove. The timer's end triggers nothing by itself, so a period stretches until the current
 * walk arrives. Start builds the timer routine and has to come before the reactions.
 */
#include "characters/enemies/Types/PatrolShooterLoop.h"

#include "animations/AnimationResponce.h"
#include "characters/enemies/EnemyAnimatorController.h"
#include "characters/enemies/Enemy_Base.h"
#include "mechanics/AttackSystem.h"
#include "mechanics/Attack_Base.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Characters::Enemies::Types {

using ::Animations::AnimationResponce;
using Mechanics::Move::AI_MovePathMode;

// Both arguments are kept by reference, so they must outlive the loop; later changes to the range
// show in the next period drawn.
PatrolShooterLoop::PatrolShooterLoop(Enemy_Base& enemy, const glm::vec2& delayRangePatrol)
    : enemy(enemy), delayRangePatrol(delayRangePatrol) {}

PatrolShooterLoop::~PatrolShooterLoop() = default;

void PatrolShooterLoop::Start() {
    // Built first: the opening attack request may already answer with a patrol step.
    patrolRoutine = std::make_unique<CoroutineHandler::CoroutineObject<float>>(
        enemy, [this](float seconds) { return PatrolTimer(seconds); });
    if (Mechanics::Attack::AttackSystem* attacks = enemy.AttackSystem())
        attacks->StartAttack();
    // This walk cuts the opening turn short: the opening shot only happens when the enemy already
    // faced the hero.
    PatrolMove();
}

void PatrolShooterLoop::OnReachedEndOfPath() {
    if (!IsAlive())
        return;
    if (IsPatrolling()) {
        PatrolMove();
        return;
    }
    if (Mechanics::Attack::AttackSystem* attacks = enemy.AttackSystem())
        attacks->StartAttack();
    else
        PatrolMove();
}

void PatrolShooterLoop::OnAttackReady(Mechanics::Attack::Attack_Base* attack) {
    if (!IsAlive())
        return;
    if (attack == nullptr) {
        // Nothing to fire: keep wandering rather than stand for good.
        PatrolMove();
        return;
    }
    Platform::Transform* hero = enemy.GetPlayerTarget();
    if (hero == nullptr) {
        // No one to face or shoot at: wander on instead of firing blind along the facing.
        PatrolMove();
        return;
    }
    // The turn and the clip answer later, when the enemy, attack or hero may be gone, so each is
    // held as a Ref and looked up again. The enemy owns this loop, so self must be checked before
    // anything reached through this.
    Platform::Ref<Enemy_Base> self(&enemy);
    Platform::Ref<Mechanics::Attack::Attack_Base> ready(attack);
    Platform::Ref<Platform::GameObject> target(&hero->gameObject());
    enemy.RotateTo(hero, [this, self, ready, target] {
        Enemy_Base* owner = self.Get();
        if (owner == nullptr || owner->IsDead())
            return;
        Animations::EnemyAnimatorController* animator = owner->AnimatorController();
        Mechanics::Attack::Attack_Base* now = ready.Get();
        // Without a clip no End or Break would ever arrive to restart the patrol, so it restarts
        // here.
        if (animator == nullptr || now == nullptr) {
            PatrolMove();
            return;
        }
        animator->PlayAttackAnimation(
            now->AnimationIndexKey(), [this, self, ready, target](AnimationResponce answer) {
                Enemy_Base* alive = self.Get();
                if (alive == nullptr || alive->IsDead())
                    return;
                if (answer == AnimationResponce::Start) {
                    if (Mechanics::Attack::Attack_Base* fired = ready.Get()) {
                        Platform::GameObject* aimed = target.Get();
                        // A hero who vanished during the clip gives a null target; the attack
                        // still starts.
                        fired->StartAttack(aimed != nullptr ? &aimed->transform() : nullptr);
                    }
                } else if (answer == AnimationResponce::End || answer == AnimationResponce::Break) {
                    // Break counts like End, otherwise a clip cut short would leave the enemy
                    // without a next step.
                    PatrolMove();
                }
            });
    });
}

void PatrolShooterLoop::PatrolMove() {
    // A running timer is left alone, so arrivals within a period do not prolong it.
    if (patrolRoutine != nullptr && !patrolRoutine->IsProcessing()) {
        const float low = delayRangePatrol.x;
        // A reversed range collapses to its minimum: (3, 1) gives low 3 and high 3, hence 3
        // seconds.
        const float high = delayRangePatrol.y < low ? low : delayRangePatrol.y;
        patrolRoutine->Start(enemy.engine().random().Range(low, high));
    }
    enemy.Move(AI_MovePathMode::Random, nullptr, 0);
}

bool PatrolShooterLoop::IsPatrolling() const {
    return patrolRoutine != nullptr && patrolRoutine->IsProcessing();
}

Platform::Routine PatrolShooterLoop::PatrolTimer(float seconds) {
    // A zero timer ends within its start, so the very next arrival attacks.
    if (seconds > 0)
        co_await Platform::WaitSeconds{seconds};
}

bool PatrolShooterLoop::IsAlive() const {
    return !enemy.IsDead();
}

}  // namespace Characters::Enemies::Types
