#include "ui/DefeatPanel.h"

#include "ui/RuntimePanel.h"

void DefeatPanel::Describe(Platform::TypeBuilder<DefeatPanel>& t) {
    t.Field("runtimePanel", &DefeatPanel::runtimePanel);
}

void DefeatPanel::OnEnable() {
    if (RuntimePanel* hud = runtimePanel.Get()) {
        hud->Close();
        hud->ResetRuntimePanel();
    }
}

GA_REGISTER_COMPONENT(DefeatPanel)
