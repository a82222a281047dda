/*
 * Publishes seven event operations under string names, so that a clip's event frame can reach the
 * matching method by name and, through it, that event's subscribers.
 */
#include "animations/CharacterAnimatorEventSender.h"

namespace Animations {

void CharacterAnimatorEventSender::Describe(Platform::TypeBuilder<CharacterAnimatorEventSender>& t) {
    t.Operation("PistolShotEvent", &CharacterAnimatorEventSender::PistolShotEvent);
    t.Operation("RifleShotEvent", &CharacterAnimatorEventSender::RifleShotEvent);
    t.Operation("SwipeWeaponEvent", &CharacterAnimatorEventSender::SwipeWeaponEvent);
    t.Operation("SwipeWeaponEndEvent", &CharacterAnimatorEventSender::SwipeWeaponEndEvent);
    // Both reload operations raise OnReloading and differ only in the stage they pass.
    t.Operation("ReloadingEventStart", &CharacterAnimatorEventSender::ReloadingEventStart);
    t.Operation("ReloadingEventEnd", &CharacterAnimatorEventSender::ReloadingEventEnd);
    t.Operation("PreviewEventEnd", &CharacterAnimatorEventSender::PreviewEventEnd);
}

GA_REGISTER_COMPONENT(CharacterAnimatorEventSender)

}  // namespace Animations
