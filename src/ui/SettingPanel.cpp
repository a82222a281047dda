/*
 * Fetches the privacy-policy link by way of StoreLinks and passes it straight on to be opened; an
 * empty link needs no check here because Open ignores it.
 */
#include "ui/SettingPanel.h"

#include "platform/core/GameObject.h"
#include "ui/StoreLinks.h"

void SettingPanel::Describe(Platform::TypeBuilder<SettingPanel>& t) {
    t.Field("onButton", &SettingPanel::onButton);
    t.Field("offButton", &SettingPanel::offButton);
    t.Operation("OpenURL", &SettingPanel::OpenURL);
}

void SettingPanel::OpenURL() {
    UI::StoreLinks::Open(engine(), UI::StoreLinks::PrivacyPolicy(engine(), "SettingPanel.OpenURL"));
}

GA_REGISTER_COMPONENT(SettingPanel)
