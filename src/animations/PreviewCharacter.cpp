/*
 * Starts the hero's idle show once, in Start, by handing the delay in seconds to the animator
 * driver, which does the repeating.
 */
#include "animations/PreviewCharacter.h"

#include "animations/CharacterAnimatorController.h"
#include "platform/log/Log.h"

void PreviewCharacter::Describe(Platform::TypeBuilder<PreviewCharacter>& t) {
    t.Field("animatorController", &PreviewCharacter::animatorController);
    t.Field("delayRestartPreviewAnimations", &PreviewCharacter::delayRestartPreviewAnimations);
}

void PreviewCharacter::Start() {
    Animations::CharacterAnimatorController* controller = animatorController.Get();
    if (controller == nullptr) {
        // Without a driver the error names the object and Start returns before the pointer is
        // used.
        Platform::Log::Error("PreviewCharacter on '{}' has no animatorController; the menu hero stands still",
                             gameObject().Name());
        return;
    }
    controller->StartPreviewAnimations(delayRestartPreviewAnimations);
}

GA_REGISTER_COMPONENT(PreviewCharacter)
