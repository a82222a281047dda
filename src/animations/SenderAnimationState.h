#pragma once
// Placed by the designer on each tagged state of the hero's animator: tells the hero's animator
// driver which state is playing and reports Start, Update and End/Break of that state to the
// subscriber of the current action.
#include <cstdint>
#include <string>

#include "animations/AnimationResponce.h"
#include "animations/CharacterAnimationState.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Object.h"

namespace Animations {

class CharacterAnimatorController;

class SenderAnimationState : public Platform::StateMachineBehaviour {
    GA_STATE_BEHAVIOUR(SenderAnimationState, Platform::StateMachineBehaviour)
public:
    static void Describe(Platform::TypeBuilder<SenderAnimationState>& t);

    /// Finds the driver beside the animated model, writes this state's tag and key, sends Start.
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state,
                      int layer) override;
    /// Sends Update.
    void OnStateUpdate(Platform::Animator& animator, const Platform::AnimatorStateInfo& state,
                       int layer) override;
    /// Sends End after a full play (else Break), then lets the driver release its subscriber;
    /// silent when the subscriber asked for its action after this state had begun.
    void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo& state,
                     int layer) override;

    CharacterAnimationState animationState = CharacterAnimationState::None;
    std::string animationKey;

private:
    void Send(AnimationResponce responce, const Platform::AnimatorStateInfo& state);

    Platform::Ref<CharacterAnimatorController> animatorController;
    std::uint64_t enterStamp = 0;  // the driver's count when this state was last entered
};

}  // namespace Animations
