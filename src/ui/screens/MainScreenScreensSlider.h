#pragma once
// The main menu's screens side by side on a strip, one canvas wide each; showing a screen slides the
// strip until that screen fills the canvas. The screen shown opens (it is refreshed with UpdatePanel)
// and the one it replaces closes once the slide is over, so a screen that stops game time while it
// shows (the upgrade screen) lets it run again when the player leaves it. The slide runs on real
// time: it still moves while a screen holds the time scale at 0.
//
// Lifecycle:
//   Start   sizes every screen to the canvas and puts screen i at i canvas widths on the strip (or the
//           first ShowScreen does, when it comes first)
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Tween.h"

namespace Platform {
class RectTransform;
}
namespace UI {
class Panel_Base;
}

namespace UI::Screens {

class MainScreenScreensSlider : public Platform::Component {
    GA_COMPONENT(MainScreenScreensSlider, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<MainScreenScreensSlider>& t);

    /// Seconds a slide takes.
    static constexpr float SlideSeconds = 0.2f;

    /// Slides to the first screen whose key is `keyScreen` (at once when `isSkipAnimation`), after
    /// refreshing it; an unknown key logs "(findScreen == null" and leaves the strip where it is.
    void ShowScreen(const std::string& keyScreen, bool isSkipAnimation);

    /// Index of the screen last shown; -1 before the first.
    int ShownIndex() const { return shownIndex; }
    const std::vector<Platform::Ref<UI::Panel_Base>>& Screens() const { return screens; }

protected:
    void Start() override;

private:
    void ClosePending();
    void LayOut();

    // designer-set
    Platform::Ref<Platform::RectTransform> canvasRect;
    std::vector<Platform::Ref<UI::Panel_Base>> screens;
    Platform::Ref<Platform::RectTransform> contentRectTransform;

    Platform::Tween tween;
    int shownIndex = -1;
    bool laidOut = false;
    Platform::Ref<UI::Panel_Base> pendingClose;  // the screen slid away from; closes when the slide ends
};

}  // namespace UI::Screens
