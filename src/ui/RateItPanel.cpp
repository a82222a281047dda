#include "ui/RateItPanel.h"

#include "ui/RuntimePanel.h"

namespace UI {

void RateItPanel::Describe(Platform::TypeBuilder<RateItPanel>& t) {
    t.Field("runtimePanel", &RateItPanel::runtimePanel);
    t.Operation("NotNowButton", &RateItPanel::NotNowButton);
}

void RateItPanel::Open() {
    Panel_Base::Open();
    NotNowButton();
}

void RateItPanel::NotNowButton() {
    Close();
    if (RuntimePanel* hud = runtimePanel.Get())
        hud->Show();
}

GA_REGISTER_COMPONENT(RateItPanel)

}  // namespace UI
