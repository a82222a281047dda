#pragma once
// What the window (desktop or Android) plugs into Device to reach the real phone or desktop.
#include <string>

namespace Platform {

class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    /// One short buzz; devices without a motor ignore it.
    virtual void Vibrate() = 0;
    /// Opens a web address or store link; false when nothing could open it.
    virtual bool OpenURL(const std::string& url) = 0;
    /// Shows the share sheet with `text`; false when the platform has none.
    virtual bool ShareText(const std::string& text) = 0;
};

}  // namespace Platform
