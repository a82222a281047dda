#pragma once
// The hero on the main menu: plays the idle show through the hero's own animator driver, with a
// pause between shows.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Animations {
class CharacterAnimatorController;
}

class PreviewCharacter : public Platform::Component {
    GA_COMPONENT(PreviewCharacter, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<PreviewCharacter>& t);

protected:
    void Start() override;

private:
    Platform::Ref<Animations::CharacterAnimatorController> animatorController;
    float delayRestartPreviewAnimations = 3;  ///< seconds between two shows
};
