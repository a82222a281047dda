/*
 * Completes dependency checks by frame count and turns events into JSON log lines. A check waits
 * in `checks` until AfterUpdate marks it completed and drops it, so it finishes only if
 * AfterUpdate runs on a later frame. The shorter LogEvent overloads wrap their arguments in a
 * vector and pass them to the last one, which counts the event and writes it.
 */
#include "platform/services/FirebaseAnalytics.h"

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsLog.h"

namespace Platform {

const char* FirebaseDependencyStatusName(FirebaseDependencyStatus status) {
    switch (status) {
        case FirebaseDependencyStatus::Available:
            return "Available";
        case FirebaseDependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case FirebaseDependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case FirebaseDependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
    }
    return "?";
}

std::shared_ptr<const FirebaseDependencyTask> FirebaseAnalytics::CheckAndFixDependenciesAsync() {
    auto task = std::make_shared<FirebaseDependencyTask>();
    // The answer is fixed here, so a later SetDependencyStatus does not change a check already
    // waiting.
    task->result = nextStatus;
    task->completesAfterFrame = engine.time().frameCount;
    checks.push_back(task);
    return task;
}

void FirebaseAnalytics::AfterUpdate() {
    if (checks.empty())
        return;
    // A check asked for on frame 10 stays while frameCount is 10 and completes at 11. Erasing it
    // drops only this list's reference; the caller's shared pointer keeps the task alive.
    std::erase_if(checks, [&](const std::shared_ptr<FirebaseDependencyTask>& task) {
        if (engine.time().frameCount <= task->completesAfterFrame)
            return false;
        task->completed = true;
        return true;
    });
}

void FirebaseAnalytics::LogEvent(const std::string& name) {
    LogEvent(name, std::vector<FirebaseParameter>{});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                 const std::string& value) {
    LogEvent(name, std::vector<FirebaseParameter>{{parameterName, value}});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                 std::int64_t value) {
    LogEvent(name, std::vector<FirebaseParameter>{{parameterName, value}});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
    // Counted before the log is looked up, so EventsLogged includes events that were not written.
    ++logged;
    AnalyticsLog* log = engine.FindSystem<AnalyticsLog>();
    if (log == nullptr || log->Path().empty())
        return;
    // Starts as an object so that an event without parameters gets {} and not null. When a name
    // repeats, the later value replaces the earlier one.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const FirebaseParameter& parameter : parameters)
        std::visit([&](const auto& v) { params[parameter.name] = v; }, parameter.value);
    const nlohmann::ordered_json line = {
        {"provider", "firebase"}, {"event", name}, {"params", std::move(params)}};
    // Indent -1 keeps the JSON on one line, and `replace` substitutes invalid UTF-8 where the
    // default handler would throw.
    log->WriteLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace Platform
