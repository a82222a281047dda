#pragma once
// The share panel the win panel's share control opens: its share control (bound to Share) hands the
// device's share sheet a fixed text with the game's store web link. When it closes it gives the HUD
// back, unless the win panel is still open under it: that panel keeps the HUD hidden while it shows
// and gives it back itself when it closes (showing it here would wake the hero behind the win panel).
#include <string>

#include "platform/core/Object.h"
#include "ui/base/Panel_Base.h"

namespace Platform {
class GameObject;
}

class SharePanel : public UI::Panel_Base {
    GA_COMPONENT(SharePanel, UI::Panel_Base)
public:
    static void Describe(Platform::TypeBuilder<SharePanel>& t);

    /// The text before the link, then three spaces.
    static constexpr const char* ShareMessage = "Hey, this battle gun game is awesome, check this out.....";

    /// Opens the share sheet with the message, three spaces and the store web link, then logs
    /// "share_button"; nothing is shared (one warning) when the settings have no web link.
    void Share();
    /// The whole text Share hands the sheet; empty when there is no link.
    std::string ShareText();

protected:
    void OnDisable() override;

private:
    // designer-set
    Platform::Ref<Platform::GameObject> runtimePanel;
    Platform::Ref<Platform::GameObject> winPanel;  // while it is active the HUD stays hidden
};
