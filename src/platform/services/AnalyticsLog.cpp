/*
 * Appends text lines to a file through one handle, opened by the first WriteLine and kept open
 * between calls. The first error closes it and latches failed, which turns later calls away until
 * SetPath clears it.
 */
#include "platform/services/AnalyticsLog.h"

#include <cerrno>
#include <cstring>

#include "platform/log/Log.h"

namespace Platform {

AnalyticsLog::~AnalyticsLog() {
    Close();
}

void AnalyticsLog::Close() {
    if (file != nullptr)
        std::fclose(file);
    file = nullptr;
}

void AnalyticsLog::SetPath(std::string value) {
    Close();
    path = std::move(value);
    failed = false;
    written = 0;
}

void AnalyticsLog::Fail(const std::string& why) {
    // The caller has already copied errno's text into why, so an fclose that changes errno cannot
    // spoil the message.
    Close();
    if (!failed)
        Log::Warning("analytics log {}: {}; events are no longer written there, the game goes on", path, why);
    failed = true;
}

bool AnalyticsLog::WriteLine(std::string_view line) {
    if (path.empty() || failed)
        return false;
    if (file == nullptr) {
        // Append mode keeps what earlier runs wrote.
        file = std::fopen(path.c_str(), "ab");
        if (file == nullptr) {
            Fail(std::string("cannot open it (") + std::strerror(errno) + ")");
            return false;
        }
    }
    const bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size() &&
                    std::fputc('\n', file) != EOF && std::fflush(file) == 0;
    if (!ok) {
        Fail(std::string("cannot write to it (") + std::strerror(errno) + ")");
        return false;
    }
    ++written;
    return true;
}

}  // namespace Platform
