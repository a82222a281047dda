/*
 * Turns the animator's enter, update and exit calls for one state into reports on the driver.
 * Entering has to come first: it looks up the driver and takes the stamp that the exit is judged
 * by. Updates and exits go through the stored reference, so nothing is sent when no driver was
 * found or it has gone.
 */
#include "animations/SenderAnimationState.h"

#include "animations/AnimationActionResponce.h"
#include "animations/CharacterAnimatorController.h"
#include "platform/animation/Animator.h"

namespace Animations {

void SenderAnimationState::Describe(Platform::TypeBuilder<SenderAnimationState>& t) {
    t.Field("animationState", &SenderAnimationState::animationState);
    t.Field("animationKey", &SenderAnimationState::animationKey);
}

void SenderAnimationState::OnStateEnter(Platform::Animator& animator,
                                        const Platform::AnimatorStateInfo& state, int) {
    // The driver sits on the character, the animator on its model below it.
    const Platform::GameObject* character = animator.gameObject().Parent();
    animatorController =
        character != nullptr ? character->GetComponentInChildren<CharacterAnimatorController>() : nullptr;
    CharacterAnimatorController* controller = animatorController.Get();
    if (controller == nullptr)
        return;
    // Stamp, tag and key are set before Start goes out, so a subscriber that reads the driver
    // while handling Start already sees this state.
    enterStamp = controller->StampStateEntered();
    controller->SetNowAnimationState(animationState);
    controller->SetNowAnimationKey(animationKey);
    Send(AnimationResponce::Start, state);
}

void SenderAnimationState::OnStateUpdate(Platform::Animator&, const Platform::AnimatorStateInfo& state, int) {
    Send(AnimationResponce::Update, state);
}

void SenderAnimationState::OnStateExit(Platform::Animator&, const Platform::AnimatorStateInfo& state, int) {
    CharacterAnimatorController* controller = animatorController.Get();
    if (controller == nullptr || !controller->HearsStateLeft(enterStamp))
        return;
    // A normalized time of 1 is one full play: leaving at 0.4 reports Break, at 1.02 End.
    Send(state.normalizedTime >= 1 ? AnimationResponce::End : AnimationResponce::Break, state);
    // The subscriber runs inside Send and could destroy the driver, so the reference is read
    // again.
    if (CharacterAnimatorController* still = animatorController.Get())
        still->ResetAnimationActionResponsed();
}

void SenderAnimationState::Send(AnimationResponce responce, const Platform::AnimatorStateInfo& state) {
    if (CharacterAnimatorController* controller = animatorController.Get())
        controller->UpdateAnimationActionResponsed(AnimationActionResponce(responce, state, animationState));
}

GA_REGISTER_STATE_BEHAVIOUR(SenderAnimationState)

}  // namespace Animations
