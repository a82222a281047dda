#pragma once
// The Firebase Analytics stand-in: a dependency check that answers "available" on the next frame, and
// events logged by name alone or with parameters (each a name with a text or a 64-bit integer, kept in
// order). Each event becomes one line of the analytics log (AnalyticsLog), provider "firebase".
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Engine.h"

namespace Platform {

enum class FirebaseDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing
};
const char* FirebaseDependencyStatusName(FirebaseDependencyStatus status);

/// The answer of CheckAndFixDependenciesAsync; completes on a later frame.
struct FirebaseDependencyTask {
    bool IsCompleted() const { return completed; }
    FirebaseDependencyStatus Result() const { return result; }

    bool completed = false;
    FirebaseDependencyStatus result = FirebaseDependencyStatus::Available;
    long long completesAfterFrame = 0;
};

struct FirebaseParameter {
    std::string name;
    std::variant<std::string, std::int64_t> value;
};

class FirebaseAnalytics : public EngineSystem {
public:
    explicit FirebaseAnalytics(Engine& engine) : engine(engine) {}

    static FirebaseAnalytics& Of(Engine& engine) { return engine.GetSystem<FirebaseAnalytics>(); }

    std::shared_ptr<const FirebaseDependencyTask> CheckAndFixDependenciesAsync();
    /// Tests: what the next dependency checks answer.
    void SetDependencyStatus(FirebaseDependencyStatus status) { nextStatus = status; }

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value);
    void LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value);
    void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters);
    long long EventsLogged() const { return logged; }

    void AfterUpdate() override;

private:
    Engine& engine;
    FirebaseDependencyStatus nextStatus = FirebaseDependencyStatus::Available;
    std::vector<std::shared_ptr<FirebaseDependencyTask>> checks;
    long long logged = 0;
};

}  // namespace Platform
