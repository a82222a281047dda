#pragma once
// Writes a recording as the run goes (the format: Recording.h). The file is mapped into memory and
// each frame's records are copied into the mapping at the frame's end: the operating system holds
// them from then on, so a crash (or a kill) loses at most the frame it happened in, and a frame costs
// no system call. The file grows by whole megabytes; Finish trims it to what was written (a crashed
// run's file ends in zeros, which read as its end).
#include <cstddef>
#include <memory>
#include <string>

#include "platform/record/Recording.h"

namespace Platform {

class RecordingWriter {
public:
    /// Creates (or replaces) the file at `path` and writes the header; nullptr and `error` when it
    /// cannot be written.
    static std::unique_ptr<RecordingWriter> Open(const std::string& path, const RecordingHeader& header,
                                                 std::string& error);
    /// Trims the file to what was written, without an end mark unless Finish was called.
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    void AddInput(const InputEvent& input) { encoder.AddInput(pending, input); }
    void AddCheckpoint(const Checkpoint& checkpoint) { encoder.AddCheckpoint(pending, checkpoint); }
    /// Hands what the frame gave to the operating system.
    void EndFrame();
    /// Writes the end mark at `frame` and closes the file; later calls do nothing.
    void Finish(long long frame);
    /// True once a write failed (logged once); the run goes on unrecorded from there.
    bool Failed() const { return failed; }
    const std::string& Path() const { return path; }

private:
    RecordingWriter(int fd, std::string path) : fd(fd), path(std::move(path)) {}
    bool Append(const char* bytes, std::size_t size);
    bool Grow(std::size_t atLeast);
    void Fail(const char* what);
    void Close();

    int fd = -1;
    std::string path;
    RecordingEncoder encoder;
    std::string pending;
    char* mapped = nullptr;
    std::size_t capacity = 0;  // bytes mapped (the file's size while open)
    std::size_t used = 0;      // bytes written
    bool failed = false;
};

}  // namespace Platform
