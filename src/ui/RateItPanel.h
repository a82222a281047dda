#pragma once
// The rating prompt the win panel opens: a row of stars the player taps (each bound to SelectStart
// with its 1-based position), a rate control and a "not now" control. Rating opens the game's store
// page whatever the stars, marks the player as rated ("PlayerRateItData"), so the prompt never comes
// back, and reports the stars; "not now" leaves the flag unset. Both close the prompt and give the
// HUD back.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "ui/base/Panel_Base.h"

namespace Platform {
class Image;
}
class RuntimePanel;

namespace UI {

class RateItPanel : public Panel_Base {
    GA_COMPONENT(RateItPanel, Panel_Base)
public:
    static void Describe(Platform::TypeBuilder<RateItPanel>& t);

    /// Activates the panel with no star selected.
    void Open() override;
    /// Colours the stars below position `index` (1-based count) selected and the rest not; the same
    /// count again changes nothing.
    void SelectStart(int index);
    /// Opens the store page, logs "share_button", closes, shows the HUD, marks the player rated and
    /// sends RateItEvent with the stars selected.
    void RateItButton();
    /// Closes the panel and shows the HUD; the rated flag stays unset.
    void NotNowButton();

    /// Stars selected; -1 before the first opening.
    int CountSelectStars() const { return countSelectStars; }

private:
    // designer-set
    Platform::Ref<RuntimePanel> runtimePanel;
    std::vector<Platform::Ref<Platform::Image>> startsImages;
    glm::vec4 selectStartColor{1.0f, 0.8f, 0.1f, 1.0f};
    glm::vec4 unSelectStartColor{0.4f, 0.4f, 0.4f, 1.0f};

    int countSelectStars = -1;
};

}  // namespace UI
