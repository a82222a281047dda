/*
 * Holds no vibration state of its own: the icon is redrawn from the setting kept by
 * GameDataManager on enable and after a tap.
 */
#include "ui/VibrationButton.h"

#include "game_data/GameDataManager.h"
#include "platform/services/Device.h"
#include "platform/ui/Image.h"

namespace UI {

void VibrationButton::Describe(Platform::TypeBuilder<VibrationButton>& t) {
    t.Field("onVibrationIcon", &VibrationButton::onVibrationIcon);
    t.Field("offVibrationIcon", &VibrationButton::offVibrationIcon);
    t.Field("iconImg", &VibrationButton::iconImg);
}

void VibrationButton::OnEnable() {
    ShowState(GameDataManager::GetNowStatePhoneVibration());
}

void VibrationButton::ClickButton() {
    GameDataManager::SwitchPhoneVibrationState();
    // Read back after the switch, so that the buzz and the icon follow the stored state and cannot
    // disagree with it.
    const bool isOn = GameDataManager::GetNowStatePhoneVibration();
    if (isOn)
        engine().GetSystem<Platform::Device>().Vibrate();
    ShowState(isOn);
    Button_Base<>::ClickButton();
}

void VibrationButton::ShowState(bool isOn) {
    if (Platform::Image* icon = iconImg.Get())
        icon->SetSprite(isOn ? onVibrationIcon : offVibrationIcon);
}

GA_REGISTER_COMPONENT(VibrationButton)

}  // namespace UI
