#pragma once
// The vibration switch of the settings: its icon shows the saved state ("PhoneVibrationStateData", on
// until turned off) each time it is enabled; a tap turns vibration off or on, buzzes once when it
// comes on, as feedback, and raises OnClick.
#include <string>

#include "platform/core/Object.h"
#include "ui/base/Button_Base.h"

namespace Platform {
class Image;
}

namespace UI {

class VibrationButton : public Button_Base<> {
    GA_COMPONENT(VibrationButton, Button_Base<>)
public:
    static void Describe(Platform::TypeBuilder<VibrationButton>& t);

protected:
    void OnEnable() override;
    /// Switches vibration (saved and reported to analytics), buzzes when it is now on, then raises
    /// OnClick.
    void ClickButton() override;

private:
    void ShowState(bool isOn);

    // designer-set
    std::string onVibrationIcon;
    std::string offVibrationIcon;
    Platform::Ref<Platform::Image> iconImg;
};

}  // namespace UI
