#pragma once
// Stand-in for the win panel until the level-end panels are built: it takes the HUD away while it
// shows, and gives it back when it closes. Its continue control is bound in the layout (the session
// controller's OpenDoor, then the menu manager closes the panel); the coin tally, the double-coins
// advert and the rating hand-off come with the real panel.
//
// Lifecycle:
//   OnEnable   closes and resets the runtime panel
//   OnDisable  shows the runtime panel again
#include "platform/core/Component.h"

class RuntimePanel;

class WinPanel : public Platform::Component {
    GA_COMPONENT(WinPanel, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<WinPanel>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // designer-set
    Platform::Ref<RuntimePanel> runtimePanel;
};
