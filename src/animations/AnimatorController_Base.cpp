/*
 * Registers the animator driver base as abstract, since ResetAnimations has no body.
 */
#include "animations/AnimatorController_Base.h"

namespace Animations {

GA_REGISTER_ABSTRACT_COMPONENT(AnimatorController_Base)

}  // namespace Animations
