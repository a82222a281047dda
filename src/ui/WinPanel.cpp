#include "ui/WinPanel.h"

#include "ui/RuntimePanel.h"

void WinPanel::Describe(Platform::TypeBuilder<WinPanel>& t) {
    t.Field("runtimePanel", &WinPanel::runtimePanel);
}

void WinPanel::OnEnable() {
    if (RuntimePanel* hud = runtimePanel.Get()) {
        hud->Close();
        hud->ResetRuntimePanel();
    }
}

void WinPanel::OnDisable() {
    // Closed by its control, not torn down with the canvas.
    if (IsBeingDestroyed())
        return;
    if (RuntimePanel* hud = runtimePanel.Get())
        hud->Show();
}

GA_REGISTER_COMPONENT(WinPanel)
