#pragma once
// Stand-in for the defeat panel until the level-end panels are built: it takes the HUD away and
// resets it when it opens. Its controls are bound in the layout to the session controller's replay
// (after the hero's ResetPlayer) and return-to-menu operations; the coins and kills of the failed
// attempt come with the real panel.
//
// Lifecycle:
//   OnEnable  closes and resets the runtime panel
#include "platform/core/Component.h"

class RuntimePanel;

class DefeatPanel : public Platform::Component {
    GA_COMPONENT(DefeatPanel, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<DefeatPanel>& t);

protected:
    void OnEnable() override;

private:
    // designer-set
    Platform::Ref<RuntimePanel> runtimePanel;
};
