#pragma once
// Stand-in for the revive offer until the level-end panels are built: it answers the offer as a
// player who lets the countdown run out would, on the frame after it opened: the revive flag is
// cleared, the panel closes and the game-over step runs again (now the defeat panel). An offer
// therefore never holds the game up.
#include "platform/core/Component.h"

namespace UI {

class RevivePanel : public Platform::Component {
    GA_COMPONENT(RevivePanel, Platform::Component)
public:
    /// Declines the offer now.
    void Decline();

protected:
    void OnEnable() override;

private:
    Platform::Routine DeclineNextFrame();
};

}  // namespace UI
