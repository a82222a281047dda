/*
 * Turns an enemy's requests into animator parameters and passes the clips' events back to the
 * enemy as answers. A request stores its answer action and sets parameters; later the event sender
 * on the model raises an event, and the matching handler here calls the stored answer. Attack and
 * death have separate answer slots, so one never replaces the other. Answers may call back into
 * this controller, which is why the handlers copy or empty a slot before calling what was in it.
 */
#include "characters/enemies/EnemyAnimatorController.h"

#include <utility>

#include "characters/enemies/EnemyAnimationsEventSender.h"
#include "mechanics/IHitBody.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"

namespace Characters::Enemies::Animations {

void EnemyAnimatorController::Describe(Platform::TypeBuilder<EnemyAnimatorController>& t) {
    t.Field("animator", &EnemyAnimatorController::animator);
    t.Field("animationsEventSender", &EnemyAnimatorController::animationsEventSender);
    t.Operation("PlayMoveAnimation", &EnemyAnimatorController::PlayMoveAnimation);
    t.Operation("PlayIdleAnimation", &EnemyAnimatorController::PlayIdleAnimation);
    t.Operation("SetAnimationsMoveSpeedMultipline",
                &EnemyAnimatorController::SetAnimationsMoveSpeedMultipline);
}

EnemyAnimatorController::EnemyAnimatorController() = default;
EnemyAnimatorController::~EnemyAnimatorController() = default;

void EnemyAnimatorController::Awake() {
    AnimatorController_Base::Awake();
    // Only logged, not fatal: the play methods test the animator themselves, and the event wiring
    // below still goes ahead.
    if (!animator)
        Platform::Log::Error("EnemyAnimatorController on '{}' has no animator; set its 'animator' field",
                             gameObject().Name());
    EnemyAnimationsEventSender* sender = animationsEventSender.Get();
    if (sender == nullptr) {
        Platform::Log::Error(
            "EnemyAnimatorController on '{}' has no animationsEventSender; its attacks never strike and its "
            "death never ends",
            gameObject().Name());
        return;
    }
    // Remembers the object actually subscribed to, so that OnDestroy unsubscribes from the same
    // one even if the content field has been pointed elsewhere since.
    subscribedSender = sender;
    // The handlers capture a bare `this`, so these subscriptions must not outlive the controller.
    attackStartSubscription =
        sender->OnAttackStartEvent.Subscribe([this] { AnimationsEventSender_OnAttackStartEvent(); });
    attackEndSubscription =
        sender->OnAttackEndEvent.Subscribe([this] { AnimationsEventSender_OnAttackEndEvent(); });
    deadEndSubscription =
        sender->OnDeadEndEvent.Subscribe([this] { AnimationsEventSender_OnDeadEndEvent(); });
}

void EnemyAnimatorController::OnDestroy() {
    // The death-end subscription goes too: a sender that outlives this controller must not call it.
    if (EnemyAnimationsEventSender* sender = subscribedSender.Get()) {
        sender->OnAttackStartEvent.Unsubscribe(attackStartSubscription);
        sender->OnAttackEndEvent.Unsubscribe(attackEndSubscription);
        sender->OnDeadEndEvent.Unsubscribe(deadEndSubscription);
    }
    subscribedSender.Reset();
}

Platform::Animator* EnemyAnimatorController::Animator() const {
    return animator.Get();
}

void EnemyAnimatorController::PlayMoveAnimation(float speed) {
    // Kept even without an animator, so MoveSpeedNormolize reports the last requested speed either
    // way.
    novMoveSpeedNormolize = speed;
    if (Platform::Animator* a = animator.Get())
        a->SetFloat(moveSpeedAnimationKey, speed);
}

void EnemyAnimatorController::PlayAttackAnimation(int attackIndex, ResponceAction onAnimationResponce) {
    // Counted before anything else and even without an animator, because the end-of-attack handler
    // compares this number to notice a request made from inside an answer.
    ++attackRequests;
    if (Platform::Animator* a = animator.Get()) {
        a->SetInteger(attackIndexAnimationKey, attackIndex);
        a->SetBool(isAttackAnimationKey, true);
    }
    OnNowAttackResponceAction = std::move(onAnimationResponce);
}

void EnemyAnimatorController::PlayDeadAnimation(ResponceAction onAnimationResponce) {
    // The slot is emptied before the old answer runs, so that answer already sees no death
    // pending. The new action is stored only after it returns.
    if (ResponceAction previous = std::exchange(OnDeadResponceAction, {}))
        previous(AnimationResponce::Break);
    OnDeadResponceAction = std::move(onAnimationResponce);
    if (Platform::Animator* a = animator.Get()) {
        // The flag holds the dead state, and nothing in this controller clears it again; the
        // trigger below fires once for each request.
        a->SetBool(isDeadAnimationKey, true);
        a->SetTrigger(deadAnimationKey);
    }
}

void EnemyAnimatorController::PlayIdleAnimation() {
    if (Platform::Animator* a = animator.Get())
        a->SetTrigger(idleAnimationKey);
}

void EnemyAnimatorController::SetAnimationsMoveSpeedMultipline(float speed) {
    if (Platform::Animator* a = animator.Get())
        a->SetFloat(moveSpeedMultiplineAnimationKey, speed);
}

void EnemyAnimatorController::SetNowAttackResponeAction(ResponceAction action) {
    // Does not move `attackRequests`, so an answer swapped in here during the end-of-attack call
    // does not keep "IsAttack" set.
    OnNowAttackResponceAction = std::move(action);
}

void EnemyAnimatorController::ResetAnimations() {
    throw NotImplementedError("EnemyAnimatorController::ResetAnimations");
}

void EnemyAnimatorController::AnimationsEventSender_OnAttackStartEvent() {
    // A copy: the answer may ask for the next attack and so replace itself while it runs.
    if (ResponceAction answer = OnNowAttackResponceAction)
        answer(AnimationResponce::Start);
}

void EnemyAnimatorController::AnimationsEventSender_OnAttackEndEvent() {
    // Example: the count is 4 when the clip ends. If the answer calls PlayAttackAnimation it
    // becomes 5, and "IsAttack" stays true for the new attack; if it is still 4, the flag is
    // cleared.
    const unsigned requestsBefore = attackRequests;
    // Emptied before the call, so an answer stored by a new request during the call survives it.
    if (ResponceAction answer = std::exchange(OnNowAttackResponceAction, {}))
        answer(AnimationResponce::End);
    // An answer that asked for the next attack at once has set "IsAttack" for it; leave that be.
    if (attackRequests != requestsBefore)
        return;
    if (Platform::Animator* a = animator.Get())
        a->SetBool(isAttackAnimationKey, false);
}

void EnemyAnimatorController::AnimationsEventSender_OnDeadEndEvent() {
    // Taking the answer out first means a repeated end event finds nothing and the death is
    // answered once.
    if (ResponceAction answer = std::exchange(OnDeadResponceAction, {}))
        answer(AnimationResponce::End);
}

GA_REGISTER_COMPONENT(EnemyAnimatorController)

}  // namespace Characters::Enemies::Animations
