/*
 * Runs a cycle driven by callbacks: Chase orders the walk, arrival orders a turn, a finished turn
 * requests an attack, the due attack plays its clip, and the clip's End or Break calls Chase
 * again. The callbacks check for death because they can run after it.
 */
#include "characters/enemies/Types/MeleeEnemy.h"

#include "animations/AnimationResponce.h"
#include "characters/enemies/EnemyAnimatorController.h"
#include "characters/enemies/Types/EnemyBodyMover.h"
#include "mechanics/AttackSystem.h"
#include "mechanics/Attack_Base.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Characters::Enemies::Types {

using ::Animations::AnimationResponce;
using Mechanics::Move::AI_MovePathMode;

void MeleeEnemy::Describe(Platform::TypeBuilder<MeleeEnemy>& t) {
    t.Field("distanceAttack", &MeleeEnemy::distanceAttack);
}

MeleeEnemy::MeleeEnemy() {
    fightType = EnemyFightType::Melee;
}

void MeleeEnemy::Reset() {
    Enemy_Base::Reset();
    fightType = EnemyFightType::Melee;
}

void MeleeEnemy::Start() {
    EnemyBodyMover::Connect(*this);
    Enemy_Base::Start();
    Chase();
}

void MeleeEnemy::Chase() {
    Move(AI_MovePathMode::ToTarget, GetPlayerTarget(), distanceAttack);
}

void MeleeEnemy::MoveController_OnReachedEndOfPath() {
    if (IsDead())
        return;
    // The turn can finish after this object is gone, so the callback holds a Ref and resolves it
    // instead of capturing this.
    Platform::Ref<MeleeEnemy> self(this);
    RotateTo(GetPlayerTarget(), [self] {
        MeleeEnemy* owner = self.Get();
        if (owner == nullptr || owner->IsDead())
            return;
        if (Mechanics::Attack::AttackSystem* attacks = owner->AttackSystem())
            attacks->StartAttack();
    });
}

void MeleeEnemy::AttackSystem_OnAttackReady(Mechanics::Attack::Attack_Base* attack) {
    Animations::EnemyAnimatorController* animator = AnimatorController();
    if (IsDead() || attack == nullptr || animator == nullptr)
        return;
    Platform::Transform* hero = GetPlayerTarget();
    Platform::Ref<MeleeEnemy> self(this);
    Platform::Ref<Mechanics::Attack::Attack_Base> ready(attack);
    // Keeps the hero as a Ref to his object, since he may disappear between this request and the
    // clip's hit frame.
    Platform::Ref<Platform::GameObject> target(hero != nullptr ? &hero->gameObject() : nullptr);
    animator->PlayAttackAnimation(
        attack->AnimationIndexKey(), [self, ready, target](AnimationResponce answer) {
            MeleeEnemy* owner = self.Get();
            Mechanics::Attack::Attack_Base* now = ready.Get();
            if (owner == nullptr || now == nullptr)
                return;
            if (answer == AnimationResponce::Start) {
                if (owner->IsDead())
                    return;
                // With no hero at the request, or none left by now, the attack still starts but
                // gets a null target.
                Platform::GameObject* aimed = target.Get();
                now->StartAttack(aimed != nullptr ? &aimed->transform() : nullptr);
            } else if (answer == AnimationResponce::End || answer == AnimationResponce::Break) {
                // The weapon goes off even when the clip was cut short by the death.
                now->FinishAttack();
                // Move sets nowState to Move, so a chase ordered here after death would overwrite
                // Dead and make IsDead false again.
                if (!owner->IsDead())
                    owner->Chase();
            }
        });
}

GA_REGISTER_COMPONENT(MeleeEnemy)

}  // namespace Characters::Enemies::Types
