#pragma once
// Stand-in for the rating prompt until the settings and rating screens are built: it answers as a
// player who taps "not now" would, as soon as it opens: it closes, gives the HUD back and leaves the
// rated flag unset, so the win panel offers it again at the next qualifying level.
#include "platform/core/Object.h"
#include "ui/base/Panel_Base.h"

class RuntimePanel;

namespace UI {

class RateItPanel : public Panel_Base {
    GA_COMPONENT(RateItPanel, Panel_Base)
public:
    static void Describe(Platform::TypeBuilder<RateItPanel>& t);

    /// Activates the panel; the stand-in declines at once.
    void Open() override;
    /// Closes the panel and shows the runtime panel again; the rated flag stays unset.
    void NotNowButton();

private:
    // designer-set
    Platform::Ref<RuntimePanel> runtimePanel;
};

}  // namespace UI
