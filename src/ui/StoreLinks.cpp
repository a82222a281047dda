/*
 * Reads links from the deployment settings and opens them through the device. Both getters go
 * through one helper that logs the warning, so callers can pass an empty result on to Open without
 * checking it.
 */
#include "ui/StoreLinks.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/Deployment.h"
#include "platform/services/Device.h"

namespace UI::StoreLinks {

namespace {

// The member pointer picks which link to read, so one lookup and one warning text serve them both.
std::string Link(Platform::Engine& engine, std::string Platform::StoreLinks::*member,
                 std::string_view memberName, std::string_view who) {
    // Missing deployment settings are treated just like a link left empty.
    const auto* deployment = engine.FindSystem<Platform::Deployment>();
    std::string link = deployment != nullptr ? deployment->Settings().storeLinks.*member : std::string();
    if (link.empty())
        Platform::Log::Warning("{}: no \"storeLinks\".\"{}\" in the settings (--config); nothing is opened",
                               who, memberName);
    return link;
}

}  // namespace

std::string StorePage(Platform::Engine& engine, std::string_view who) {
    return Link(engine, &Platform::StoreLinks::web, "web", who);
}

std::string PrivacyPolicy(Platform::Engine& engine, std::string_view who) {
    return Link(engine, &Platform::StoreLinks::privacyPolicy, "privacyPolicy", who);
}

void Open(Platform::Engine& engine, const std::string& url) {
    if (!url.empty())
        engine.GetSystem<Platform::Device>().OpenURL(url);
}

}  // namespace UI::StoreLinks
