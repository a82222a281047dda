/*
 * Keeps the icon in step with the audio manager's music state. A tap only switches that state; the
 * icon is redrawn through the state event, so a change made elsewhere shows here too.
 */
#include "ui/MusicButton.h"

#include "audio/AudioManager.h"
#include "platform/ui/Image.h"

namespace UI {

void MusicButton::Describe(Platform::TypeBuilder<MusicButton>& t) {
    t.Field("onMusicIcon", &MusicButton::onMusicIcon);
    t.Field("offMusicIcon", &MusicButton::offMusicIcon);
    t.Field("iconImg", &MusicButton::iconImg);
}

void MusicButton::Start() {
    stateSubscription =
        Audio::AudioManager::OnUpdateMusicState.Subscribe([this](bool isOn) { ShowState(isOn); });
    // Tells OnDestroy that there is a subscription to drop, since it may run without Start having
    // run.
    subscribed = true;
    ShowState(Audio::AudioManager::GetMusicState());
}

void MusicButton::OnDestroy() {
    // The event is static and outlives the button, so a handler left behind would call into a
    // destroyed object.
    if (subscribed)
        Audio::AudioManager::OnUpdateMusicState.Unsubscribe(stateSubscription);
    subscribed = false;
    Button_Base<>::OnDestroy();
}

void MusicButton::ClickButton() {
    // Switched before the base call, so OnClick listeners find the new state.
    Audio::AudioManager::SwitchMusicState();
    Button_Base<>::ClickButton();
}

void MusicButton::ShowState(bool isOn) {
    if (Platform::Image* icon = iconImg.Get())
        icon->SetSprite(isOn ? onMusicIcon : offMusicIcon);
}

GA_REGISTER_COMPONENT(MusicButton)

}  // namespace UI
