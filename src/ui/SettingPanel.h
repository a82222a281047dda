#pragma once
// The settings panel: the music, sound and vibration switches (their own components) and the link to
// the privacy policy, bound in the layout to OpenURL.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
class GameObject;
}

class SettingPanel : public Platform::Component {
    GA_COMPONENT(SettingPanel, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<SettingPanel>& t);

    /// Opens the privacy-policy page ("storeLinks"."privacyPolicy" of the settings); nothing, and a
    /// warning, when the settings have none.
    void OpenURL();

private:
    // designer-set (the layout's; no code uses them)
    Platform::Ref<Platform::GameObject> onButton;
    Platform::Ref<Platform::GameObject> offButton;
};
