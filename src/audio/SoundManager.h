#pragma once
// The three UI sounds: a button's click, a power-up button's and the coins of the daily bonus. Nothing
// in code plays them: the layout binds them to the controls' clicks.
//
// Lifecycle:
//   Awake      the first manager becomes Instance (it lives and dies with its scene); a later one
//              destroys its own object
//   OnDestroy  gives the claim up
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
class AudioSource;
}

namespace Audio {

class SoundManager : public Platform::Component {
    GA_COMPONENT(SoundManager, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<SoundManager>& t);

    /// The live SoundManager; null when none is awake.
    static SoundManager* Instance();

    /// Plays `buttonSound`; nothing when it is not set.
    void PlayButtonSound();
    /// Plays `powerupSound`.
    void PlayPowerUpBtnSound();
    /// Plays `receiveCoinSound`.
    void PlayReceiveCoinSound();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // designer-set
    Platform::Ref<Platform::AudioSource> buttonSound;
    Platform::Ref<Platform::AudioSource> powerupSound;
    Platform::Ref<Platform::AudioSource> receiveCoinSound;
};

}  // namespace Audio
