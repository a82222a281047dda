/*
 * Builds a report by copying the stage, the state snapshot and the tag, so it does not depend on
 * the caller's objects.
 */
#include "animations/AnimationActionResponce.h"

namespace Animations {

AnimationActionResponce::AnimationActionResponce(AnimationResponce responce,
                                                 const Platform::AnimatorStateInfo& animatorStateInfo,
                                                 CharacterAnimationState animationState)
    : responce(responce), animatorStateInfo(animatorStateInfo), animationState(animationState) {}

}  // namespace Animations
