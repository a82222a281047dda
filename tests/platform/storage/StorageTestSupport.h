#pragma once
// What the storage tests share: a scratch directory per test and a capture of the engine log.
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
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

/// The names of the files in `directory`, sorted: what a command that must touch nothing may not change.
inline std::vector<std::string> FileNames(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(directory))
        names.push_back(file.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// A disk that can be filled: a 512 KiB tmpfs mounted on `path` while it lives, when this machine lets
/// the tests mount one (root in a container usually may). `mounted` says whether it did.
class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path where) : path(std::move(where)) {
        std::filesystem::create_directories(path);
        const std::string command = "mount -t tmpfs -o size=512k tmpfs '" + path.string() + "' 2>/dev/null";
        mounted = std::system(command.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted)
            (void)std::system(("umount '" + path.string() + "'").c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// Writes a filler file until the disk is full.
    void Fill() {
        std::ofstream out(path / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())))
            out.flush();
    }
    void Unfill() { std::filesystem::remove(path / "filler"); }

    std::filesystem::path path;
    bool mounted = false;
};

/// Makes `file` immutable (chattr +i: not even root may write it) while it lives, when the file
/// system and the tests' privileges allow it. `applied` says whether it did.
class ImmutableFile {
public:
    explicit ImmutableFile(std::filesystem::path file) : path(std::move(file)) {
        applied = std::system(("chattr +i '" + path.string() + "' 2>/dev/null").c_str()) == 0;
    }
    ~ImmutableFile() {
        if (applied)
            (void)std::system(("chattr -i '" + path.string() + "'").c_str());
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    std::filesystem::path path;
    bool applied = false;
};

}  // namespace StorageTest
