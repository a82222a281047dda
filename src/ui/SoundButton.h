#pragma once
// The sound switch of the settings: its icon shows the saved state and follows every change of it;
// a tap turns the sound off or on through the audio manager, then raises OnClick.
//
// Lifecycle:
//   Start      follows the audio manager's sound state and shows the saved one
//   OnDestroy  stops following it
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "ui/base/Button_Base.h"

namespace Platform {
class Image;
}

namespace UI {

class SoundButton : public Button_Base<> {
    GA_COMPONENT(SoundButton, Button_Base<>)
public:
    static void Describe(Platform::TypeBuilder<SoundButton>& t);

protected:
    void Start() override;
    void OnDestroy() override;
    /// Switches the sound, then raises OnClick.
    void ClickButton() override;

private:
    void ShowState(bool isOn);

    // designer-set
    std::string onSoundIcon;
    std::string offSoundIcon;
    Platform::Ref<Platform::Image> iconImg;

    Platform::SubscriptionId stateSubscription = 0;
    bool subscribed = false;
};

}  // namespace UI
