/*
 * Gives the layout three named operations, each of which passes its own audio source to one shared
 * null-checking helper.
 */
#include "audio/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SingleInstance.h"

namespace Audio {

namespace {

using Single = Platform::SingleInstance<SoundManager>;

// Looks the source up at the moment of playing, so an unset reference makes the operation silent
// instead of dereferencing null.
void Play(const Platform::Ref<Platform::AudioSource>& source) {
    if (Platform::AudioSource* s = source.Get())
        s->Play();
}

}  // namespace

void SoundManager::Describe(Platform::TypeBuilder<SoundManager>& t) {
    t.Field("buttonSound", &SoundManager::buttonSound);
    t.Field("powerupSound", &SoundManager::powerupSound);
    t.Field("receiveCoinSound", &SoundManager::receiveCoinSound);
    t.Operation("PlayButtonSound", &SoundManager::PlayButtonSound);
    t.Operation("PlayPowerUpBtnSound", &SoundManager::PlayPowerUpBtnSound);
    t.Operation("PlayReceiveCoinSound", &SoundManager::PlayReceiveCoinSound);
}

SoundManager* SoundManager::Instance() {
    return Single::Instance();
}

void SoundManager::PlayButtonSound() {
    Play(buttonSound);
}

void SoundManager::PlayPowerUpBtnSound() {
    Play(powerupSound);
}

void SoundManager::PlayReceiveCoinSound() {
    Play(receiveCoinSound);
}

void SoundManager::Awake() {
    // Without the pin that AudioManager asks for, this claim is not carried across loads, and the
    // next scene can bring its own manager with its own sources.
    Single::Claim(*this, Platform::SingleInstancePin::None);
}

void SoundManager::OnDestroy() {
    Single::Release(*this);
}

GA_REGISTER_COMPONENT(SoundManager)

}  // namespace Audio
