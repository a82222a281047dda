#pragma once
// The engine log: one place every subsystem writes diagnostic lines to (stderr).
// Game code uses these instead of any logging library so it stays portable.
#include <fmt/format.h>

#include <string>
#include <string_view>

namespace Platform::Log {

enum class Level { Trace, Debug, Info, Warning, Error, Critical, Off };

/// Sets the lowest level written. Default Info.
void SetLevel(Level level);
Level GetLevel();
/// Parses "trace|debug|info|warning|warn|error|critical|off"; false for anything else.
bool ParseLevel(std::string_view text, Level& out);

/// Writes one line at `level`. Cheap when the level is filtered out.
void Write(Level level, std::string_view message);
bool Enabled(Level level);

template <typename... A>
void Debug(fmt::format_string<A...> f, A&&... a) {
    if (Enabled(Level::Debug))
        Write(Level::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    if (Enabled(Level::Info))
        Write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void Warning(fmt::format_string<A...> f, A&&... a) {
    if (Enabled(Level::Warning))
        Write(Level::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    if (Enabled(Level::Error))
        Write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

/// Test hook: every line written also goes to this sink (nullptr to remove).
using Sink = void (*)(Level, std::string_view, void* user);
void SetCaptureSink(Sink sink, void* user);

}  // namespace Platform::Log
