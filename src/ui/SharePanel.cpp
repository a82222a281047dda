/*
 * Joins a fixed message and the store link into one text for the device's share sheet, and decides
 * on closing whether the HUD returns. An empty string is the sign for "no link" all the way from
 * StorePage to Share.
 */
#include "ui/SharePanel.h"

#include "platform/core/GameObject.h"
#include "platform/services/Device.h"
#include "platform/services/FirebaseAnalytics.h"
#include "ui/StoreLinks.h"

void SharePanel::Describe(Platform::TypeBuilder<SharePanel>& t) {
    t.Field("runtimePanel", &SharePanel::runtimePanel);
    t.Field("winPanel", &SharePanel::winPanel);
    t.Operation("Share", &SharePanel::Share);
}

std::string SharePanel::ShareText() {
    const std::string link = UI::StoreLinks::StorePage(engine(), "SharePanel.Share");
    if (link.empty())
        return {};
    return std::string(ShareMessage) + "   " + link;
}

void SharePanel::Share() {
    const std::string text = ShareText();
    if (!text.empty())
        engine().GetSystem<Platform::Device>().ShareText(text);
    Platform::FirebaseAnalytics::Of(engine()).LogEvent("share_button");
}

void SharePanel::OnDisable() {
    if (IsBeingDestroyed())
        return;
    const Platform::GameObject* win = winPanel.Get();
    // A win panel that is not set counts as closed, so the HUD comes back in that case too.
    if (win != nullptr && win->ActiveInHierarchy())
        return;
    if (Platform::GameObject* hud = runtimePanel.Get())
        hud->SetActive(true);
}

GA_REGISTER_COMPONENT(SharePanel)
