#pragma once
// The revive offer after the hero's death: a countdown in real seconds (it runs while the game is
// paused) and a button that shows the revive rewarded ad. A completed ad revives the hero through the
// session controller; a failed or closed ad, or the countdown running out, clears the revive flag and
// runs the game-over step again, which now opens the defeat panel. Either way the panel closes.
//
// Shown --(countdown ends | ad answers)--> Closed. Pressing the button stops the countdown first, so
// the two endings never both happen.
#include <memory>

#include "ads/AdsResult.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
class Button;
class Text;
}  // namespace Platform
namespace CoroutineHandler {
template <typename... Args>
class CoroutineObject;
}

namespace UI {

class RevivePanel : public Platform::Component {
    GA_COMPONENT(RevivePanel, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<RevivePanel>& t);

    RevivePanel();
    ~RevivePanel() override;

    /// Opens the panel and (re)starts the countdown; the button is usable when the revive ad is loaded.
    void Show();
    /// Deactivates the panel.
    void Close();
    /// Bound to the revive button: stops the countdown and shows the revive ad.
    void ReviveButton();

private:
    static constexpr int kMinDuration = 1;
    static constexpr int kMaxDuration = 60;

    Platform::Routine StartTimer();
    void OnReviveAdResult(const Ads::AdsResultData& result);
    // The offer is lost: no revive until the next defeat, and the defeat panel opens.
    void GiveUp();
    int Duration() const;

    // designer-set
    int duration = 5;  // seconds, 1..60
    Platform::Ref<Platform::Text> timerText;
    Platform::Ref<Platform::Button> reviveButton;

    std::unique_ptr<CoroutineHandler::CoroutineObject<>> startTimerRoutine;
};

}  // namespace UI
