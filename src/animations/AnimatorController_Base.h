#pragma once
// The base of every character's animator driver: the hero's and the enemies'. Drivers bring their
// animator back to a neutral pose on request; the creation hook is the component's Awake.
#include "platform/core/Component.h"

namespace Animations {

class AnimatorController_Base : public Platform::Component {
    GA_COMPONENT(AnimatorController_Base, Platform::Component)
public:
    /// Brings the animator back to its neutral pose.
    virtual void ResetAnimations() = 0;

protected:
    void Awake() override {}
};

}  // namespace Animations
