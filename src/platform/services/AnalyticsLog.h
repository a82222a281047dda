#pragma once
// Where the analytics stand-ins write what they report: one JSON object per line,
//   {"provider":"appmetrica"|"firebase","event":NAME,"params":{…}}
// appended to the file, flushed after each line (a crash loses nothing reported before it). A file that
// cannot be opened or written gets one warning and nothing more: analytics never stops the game.
// Without a path nothing is written.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"

namespace Platform {

class AnalyticsLog : public EngineSystem {
public:
    explicit AnalyticsLog(Engine&) {}
    ~AnalyticsLog() override;

    /// Appends to `path` from now on; an empty path writes nothing. The file opens at the first line.
    void SetPath(std::string path);
    const std::string& Path() const { return path; }

    /// Writes `line` and a newline. False when nothing could be written (warned about once).
    bool WriteLine(std::string_view line);
    /// Lines written since the path was set.
    long long LinesWritten() const { return written; }

private:
    void Fail(const std::string& why);
    void Close();

    std::string path;
    std::FILE* file = nullptr;
    bool failed = false;
    long long written = 0;
};

}  // namespace Platform
