/*
 * Carries out vibration, link and share requests through an optional backend. Each request method
 * refuses bad input first, then appends to actions, raises OnAction and only then acts, so the
 * record also holds requests the backend failed to carry out.
 */
#include "platform/services/Device.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/DeviceBackend.h"

namespace Platform {

Device::Device(Engine& engine) {
    const nlohmann::json* app = engine.Project().Section("application");
    if (app == nullptr)
        return;
    if (!app->is_object()) {
        Log::Warning("project.json: \"application\" must be an object with \"name\" and \"version\"");
        return;
    }
    // Each member is taken alone: a missing or non-string name keeps its default while a valid
    // version still applies.
    if (auto n = app->find("name"); n != app->end() && n->is_string())
        applicationName = n->get<std::string>();
    if (auto v = app->find("version"); v != app->end() && v->is_string())
        applicationVersion = v->get<std::string>();
}

// Defined here because deleting the backend needs the complete DeviceBackend, which the header
// only forward-declares.
Device::~Device() = default;

void Device::SetBackend(std::unique_ptr<DeviceBackend> value) {
    backend = std::move(value);
}

void Device::SetApplicationInfo(std::string name, std::string version) {
    applicationName = std::move(name);
    applicationVersion = std::move(version);
}

void Device::Vibrate() {
    actions.push_back({Action::Kind::Vibrate, {}});
    OnAction.Raise(Action(actions.back()));  // a copy: a handler may ask for more
    if (backend)
        backend->Vibrate();
    else
        Log::Info("device: vibrate");
}

bool Device::OpenURL(std::string_view url) {
    const auto colon = url.find(':');
    // A colon at 0 means an empty scheme: ":x" is refused, while "market:x" has its colon at 6 and
    // passes.
    if (url.empty() || colon == std::string_view::npos || colon == 0) {
        Log::Warning("device: not opening '{}': a link needs a scheme such as https: or market:", url);
        return false;
    }
    actions.push_back({Action::Kind::OpenURL, std::string(url)});
    // A handler's own request can make actions reallocate, which would leave a reference to its
    // last element dangling.
    OnAction.Raise(Action(actions.back()));
    if (!backend) {
        Log::Info("device: open {}", url);
        return true;
    }
    if (backend->OpenURL(std::string(url)))
        return true;
    Log::Warning("device: could not open {}", url);
    return false;
}

bool Device::ShareText(std::string_view text) {
    if (text.empty()) {
        Log::Warning("device: not sharing an empty text");
        return false;
    }
    actions.push_back({Action::Kind::ShareText, std::string(text)});
    OnAction.Raise(Action(actions.back()));
    // With no backend, logging counts as success, so headless callers get true.
    if (!backend) {
        Log::Info("device: share \"{}\"", text);
        return true;
    }
    if (backend->ShareText(std::string(text)))
        return true;
    Log::Warning("device: the share sheet could not be shown");
    return false;
}

Device::TimePoint Device::Now() const {
    return nowOverride ? *nowOverride : std::chrono::system_clock::now();
}

}  // namespace Platform
