#pragma once
// One report about an animated action: its stage, the snapshot of the state that produced it and
// that state's tag. Delivered by value, so a subscriber may keep it.
#include "animations/AnimationResponce.h"
#include "animations/CharacterAnimationState.h"
#include "platform/animation/AnimatorStateInfo.h"

namespace Animations {

class AnimationActionResponce {
public:
    AnimationActionResponce() = default;
    /// A report of `responce` from the state `animatorStateInfo`, tagged `animationState`.
    AnimationActionResponce(AnimationResponce responce, const Platform::AnimatorStateInfo& animatorStateInfo,
                            CharacterAnimationState animationState);

    /// The stage.
    AnimationResponce Responce() const { return responce; }
    void SetResponceValue(AnimationResponce value) { responce = value; }
    /// The snapshot of the reporting state.
    const Platform::AnimatorStateInfo& AnimatorStateInfo() const { return animatorStateInfo; }
    void SetAnimatorStateInfo(const Platform::AnimatorStateInfo& value) { animatorStateInfo = value; }
    /// The tag of the reporting state.
    CharacterAnimationState AnimationState() const { return animationState; }
    void SetAnimationState(CharacterAnimationState value) { animationState = value; }

    /// Changes only the stage.
    void SetResponce(AnimationResponce value) { responce = value; }

private:
    AnimationResponce responce = AnimationResponce::None;
    Platform::AnimatorStateInfo animatorStateInfo;
    CharacterAnimationState animationState = CharacterAnimationState::None;
};

}  // namespace Animations
