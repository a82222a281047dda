#pragma once
// What the storage tests share: a scratch directory per test and a capture of the engine log.
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace StorageTest {

/// A fresh directory under the system temp directory, removed with everything in it at destruction.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gunarena-storage-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot create a scratch directory";
        path = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::filesystem::path path;
};

/// Every engine log line at Warning or above written while it lives. The log drops filtered lines
/// before any sink sees them, so the level is lowered to Warning meanwhile (they still reach stderr).
class LogCapture {
public:
    LogCapture() : previous(Platform::Log::GetLevel()) {
        Platform::Log::SetLevel(Platform::Log::Level::Warning);
        Platform::Log::SetCaptureSink(
            [](Platform::Log::Level level, std::string_view line, void* user) {
                static_cast<LogCapture*>(user)->lines.emplace_back(level, std::string(line));
            },
            this);
    }
    ~LogCapture() {
        Platform::Log::SetCaptureSink(nullptr, nullptr);
        Platform::Log::SetLevel(previous);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// True when a line at `level` or above contains every one of `parts`.
    bool Has(Platform::Log::Level level, const std::vector<std::string>& parts) const {
        for (const auto& [lineLevel, line] : lines) {
            if (lineLevel < level)
                continue;
            bool all = true;
            for (const auto& part : parts)
                all = all && line.find(part) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }

    std::vector<std::pair<Platform::Log::Level, std::string>> lines;

private:
    Platform::Log::Level previous;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace StorageTest
