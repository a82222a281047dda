/*
 * Registers the event sender base as abstract; concrete senders derive from it.
 */
#include "animations/AnimatorEventSender_Base.h"

namespace Animations {

GA_REGISTER_ABSTRACT_COMPONENT(AnimatorEventSender_Base)

}  // namespace Animations
