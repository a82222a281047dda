#pragma once
// Sits on the hero's animated model, next to its animator. The hero's clips call these operations by
// name at their event frames (the names are the contract with the clips); each raises one event.
#include "animations/AnimationResponce.h"
#include "animations/AnimatorEventSender_Base.h"
#include "platform/core/Event.h"

namespace Animations {

class CharacterAnimatorEventSender : public AnimatorEventSender_Base {
    GA_COMPONENT(CharacterAnimatorEventSender, AnimatorEventSender_Base)
public:
    static void Describe(Platform::TypeBuilder<CharacterAnimatorEventSender>& t);

    /// The pistol's shot frame.
    void PistolShotEvent() { OnPistolShotEvent.Raise(); }
    /// The rifle's shot frame.
    void RifleShotEvent() { OnRifleShotEvent.Raise(); }
    /// The frame of a weapon swap at which the firearms change hands.
    void SwipeWeaponEvent() { OnSwipeWeapon.Raise(); }
    /// The end of the swap animation.
    void SwipeWeaponEndEvent() { OnSwipeWeaponEnd.Raise(); }
    /// The reload clip began.
    void ReloadingEventStart() { OnReloading.Raise(AnimationResponce::Start); }
    /// The reload clip reached its end frame.
    void ReloadingEventEnd() { OnReloading.Raise(AnimationResponce::End); }
    /// The main-menu preview show ended.
    void PreviewEventEnd() { OnPreviewEventEnd.Raise(); }

    Platform::Event<CharacterAnimatorEventSender> OnPistolShotEvent{this};
    Platform::Event<CharacterAnimatorEventSender> OnRifleShotEvent{this};
    Platform::Event<CharacterAnimatorEventSender> OnSwipeWeapon{this};
    Platform::Event<CharacterAnimatorEventSender> OnSwipeWeaponEnd{this};
    Platform::Event<CharacterAnimatorEventSender, AnimationResponce> OnReloading{this};
    Platform::Event<CharacterAnimatorEventSender> OnPreviewEventEnd{this};
};

}  // namespace Animations
