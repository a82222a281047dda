/*
 * Keeps an icon in step with the audio manager's sound state. A tap only asks the manager to
 * switch; the icon is redrawn when the manager's event reaches ShowState.
 */
#include "ui/SoundButton.h"

#include "audio/AudioManager.h"
#include "platform/ui/Image.h"

namespace UI {

void SoundButton::Describe(Platform::TypeBuilder<SoundButton>& t) {
    t.Field("onSoundIcon", &SoundButton::onSoundIcon);
    t.Field("offSoundIcon", &SoundButton::offSoundIcon);
    t.Field("iconImg", &SoundButton::iconImg);
}

void SoundButton::Start() {
    stateSubscription =
        Audio::AudioManager::OnUpdateSoundState.Subscribe([this](bool isOn) { ShowState(isOn); });
    // OnDestroy reads this flag to know whether the stored id belongs to a real subscription.
    subscribed = true;
    // The subscription covers later changes only, so the first state has to be fetched.
    ShowState(Audio::AudioManager::GetSoundState());
}

void SoundButton::OnDestroy() {
    if (subscribed)
        Audio::AudioManager::OnUpdateSoundState.Unsubscribe(stateSubscription);
    subscribed = false;
    Button_Base<>::OnDestroy();
}

void SoundButton::ClickButton() {
    Audio::AudioManager::SwitchSoundState();
    Button_Base<>::ClickButton();
}

void SoundButton::ShowState(bool isOn) {
    if (Platform::Image* icon = iconImg.Get())
        icon->SetSprite(isOn ? onSoundIcon : offSoundIcon);
}

GA_REGISTER_COMPONENT(SoundButton)

}  // namespace UI
