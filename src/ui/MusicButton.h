#pragma once
// The music switch of the settings: its icon shows the saved state and follows every change of it;
// a tap turns the music off or on through the audio manager, then raises OnClick.
//
// Lifecycle:
//   Start      follows the audio manager's music state and shows the saved one
//   OnDestroy  stops following it
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "ui/base/Button_Base.h"

namespace Platform {
class Image;
}

namespace UI {

class MusicButton : public Button_Base<> {
    GA_COMPONENT(MusicButton, Button_Base<>)
public:
    static void Describe(Platform::TypeBuilder<MusicButton>& t);

protected:
    void Start() override;
    void OnDestroy() override;
    /// Switches the music, then raises OnClick.
    void ClickButton() override;

private:
    void ShowState(bool isOn);

    // designer-set
    std::string onMusicIcon;
    std::string offMusicIcon;
    Platform::Ref<Platform::Image> iconImg;

    Platform::SubscriptionId stateSubscription = 0;
    bool subscribed = false;
};

}  // namespace UI
