#pragma once
// The phone's facilities the game uses: vibration, opening a link, the share sheet, the local clock
// and the application's name and version. Every request is recorded (tests read Actions()) and goes
// to the backend the window installed; headless there is none and the request is only logged.
//
// The clock is the system clock unless a test set it; Now() is an instant, so hours between two
// readings are right across time zones and daylight-saving changes. The application's name and
// version come from the "application" section of project.json ({"name", "version"}).
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace Platform {

class DeviceBackend;

class Device : public EngineSystem {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    struct Action {
        enum class Kind { Vibrate, OpenURL, ShareText };
        Kind kind = Kind::Vibrate;
        std::string text;  ///< the address or the shared text; empty for vibration
    };

    explicit Device(Engine& engine);
    ~Device() override;

    void Vibrate();
    /// False (and a log line) for an empty or scheme-less address, or when the backend fails.
    bool OpenURL(std::string_view url);
    /// False (and a log line) for an empty text, or when the backend fails.
    bool ShareText(std::string_view text);

    /// The local clock (or the time a test set).
    TimePoint Now() const;
    /// Tests: the clock reads `now` until ClearNow.
    void SetNow(TimePoint now) { nowOverride = now; }
    void ClearNow() { nowOverride.reset(); }

    const std::string& ApplicationName() const { return applicationName; }
    const std::string& ApplicationVersion() const { return applicationVersion; }
    void SetApplicationInfo(std::string name, std::string version);

    /// Raised for every request as it is recorded (after the checks that refuse it, before the backend).
    Event<Device, const Action&> OnAction{this};

    /// Every request so far, in order.
    const std::vector<Action>& Actions() const { return actions; }
    void ClearActions() { actions.clear(); }

    /// The window installs the real device; nullptr goes back to logging only.
    void SetBackend(std::unique_ptr<DeviceBackend> backend);

private:
    std::unique_ptr<DeviceBackend> backend;
    std::optional<TimePoint> nowOverride;
    std::string applicationName = "Gun Arena";
    std::string applicationVersion = "1.0.0";
    std::vector<Action> actions;
};

}  // namespace Platform
