#pragma once
// The base of components that receive a model's animation events and pass them on as game events.
#include "platform/core/Component.h"

namespace Animations {

class AnimatorEventSender_Base : public Platform::Component {
    GA_COMPONENT(AnimatorEventSender_Base, Platform::Component)
};

}  // namespace Animations
