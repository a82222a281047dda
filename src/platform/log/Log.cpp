/*
 * Filters log lines by one process-wide level and hands the rest to a stderr logger created on
 * first use. The capture sink sits ahead of the level check in Write, while the formatting helpers
 * check the level before calling it.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>

namespace Platform::Log {
namespace {

std::atomic<Level> currentLevel{Level::Info};
Sink captureSink = nullptr;
void* captureUser = nullptr;

spdlog::logger& Logger() {
    // A function-local static builds the logger once; spdlog refuses a second logger registered
    // under the same name.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("gunarena");
        l->set_pattern("[%l] %v");
        // Opens spdlog's own filter fully, since its default of info would drop debug lines that
        // Enabled has let through.
        l->set_level(spdlog::level::trace);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
        case Level::Trace:
            return spdlog::level::trace;
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warning:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
        case Level::Critical:
            return spdlog::level::critical;
        case Level::Off:
            return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

void SetLevel(Level level) {
    currentLevel = level;
}
Level GetLevel() {
    return currentLevel;
}

// Names match exactly, so "Info" is rejected, and `out` keeps its value on failure.
bool ParseLevel(std::string_view text, Level& out) {
    struct Name {
        std::string_view name;
        Level level;
    };
    static constexpr Name names[] = {{"trace", Level::Trace},       {"debug", Level::Debug},
                                     {"info", Level::Info},         {"warning", Level::Warning},
                                     {"warn", Level::Warning},      {"error", Level::Error},
                                     {"critical", Level::Critical}, {"off", Level::Off}};
    for (const auto& n : names) {
        if (n.name == text) {
            out = n.level;
            return true;
        }
    }
    return false;
}

bool Enabled(Level level) {
    // With the level at Off, Off itself would pass the first comparison, so the second rejects it.
    return level >= currentLevel.load() && level != Level::Off;
}

void Write(Level level, std::string_view message) {
    if (captureSink != nullptr)
        captureSink(level, message, captureUser);
    if (!Enabled(level))
        return;
    // The message is passed as an argument, so braces in it are not read as format fields.
    Logger().log(ToSpd(level), "{}", message);
}

void SetCaptureSink(Sink sink, void* user) {
    captureSink = sink;
    captureUser = user;
}

}  // namespace Platform::Log
