#pragma once
// The AppMetrica reporting stand-in: an event by name, with an optional map of parameters (integers,
// booleans, strings). Each event becomes one line of the analytics log (AnalyticsLog), provider
// "appmetrica". Its instance exists once the host (or a test) has activated it; game code asks
// AppMetrica::Instance(engine) and drops its events when there is none.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/core/Engine.h"

namespace Platform {

class AppMetrica : public EngineSystem {
public:
    using Value = std::variant<std::int64_t, bool, std::string>;
    using Parameters = std::map<std::string, Value>;

    explicit AppMetrica(Engine& engine) : engine(engine) {}

    /// The activated instance of `engine`; nullptr when none was activated.
    static AppMetrica* Instance(Engine& engine);
    /// Makes the instance of `engine` exist.
    static AppMetrica& Activate(Engine& engine);

    void ReportEvent(const std::string& name);
    void ReportEvent(const std::string& name, const Parameters& parameters);
    long long EventsReported() const { return reported; }

private:
    void Write(const std::string& name, const Parameters* parameters);

    Engine& engine;
    long long reported = 0;
};

}  // namespace Platform
