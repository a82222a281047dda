/*
 * Turns reported events into JSON lines for the engine's AnalyticsLog. Both ReportEvent overloads
 * go through Write, which counts the event before it looks for a log, so the count includes events
 * written nowhere.
 */
#include "platform/services/AppMetrica.h"

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsLog.h"

namespace Platform {

AppMetrica* AppMetrica::Instance(Engine& engine) {
    return engine.FindSystem<AppMetrica>();
}

AppMetrica& AppMetrica::Activate(Engine& engine) {
    return engine.GetSystem<AppMetrica>();
}

void AppMetrica::ReportEvent(const std::string& name) {
    Write(name, nullptr);
}

void AppMetrica::ReportEvent(const std::string& name, const Parameters& parameters) {
    Write(name, &parameters);
}

void AppMetrica::Write(const std::string& name, const Parameters* parameters) {
    ++reported;
    AnalyticsLog* log = engine.FindSystem<AnalyticsLog>();
    if (log == nullptr || log->Path().empty())
        return;
    // Starting from an object makes an event without parameters come out as {} and not null;
    // ordered_json keeps the members in the order they are added.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    if (parameters != nullptr)
        for (const auto& [key, value] : *parameters)
            std::visit([&, &key = key](const auto& v) { params[key] = v; }, value);
    const nlohmann::ordered_json line = {
        {"provider", "appmetrica"}, {"event", name}, {"params", std::move(params)}};
    // Texts that are not UTF-8 are written with replacement characters rather than refused.
    log->WriteLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace Platform
