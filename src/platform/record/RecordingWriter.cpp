/*
 * Collects a frame's encoded records in `pending` and copies them into a shared mapping of the
 * file when the frame ends. Append does the copying and calls Grow when the mapping is too short.
 * The first failure sets `failed`, and from then on Append refuses everything: records are coded
 * against earlier ones, so a gap would spoil those after it.
 */
#include "platform/record/RecordingWriter.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log/Log.h"

namespace Platform {

namespace {
// The file grows by this much at a time: an hour of play fits in the first step.
constexpr std::size_t kGrowBytes = 1 << 20;
}  // namespace

std::unique_ptr<RecordingWriter> RecordingWriter::Open(const std::string& path, const RecordingHeader& header,
                                                       std::string& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<RecordingWriter> writer(new RecordingWriter(fd, path));
    const std::string bytes = RecordingEncoder::EncodeHeader(header);
    if (!writer->Append(bytes.data(), bytes.size())) {
        error = std::string("the header could not be written: ") + std::strerror(errno);
        return nullptr;
    }
    return writer;
}

RecordingWriter::~RecordingWriter() {
    EndFrame();
    Close();
}

void RecordingWriter::Fail(const char* what) {
    if (!failed)
        Log::Error("recording {}: {} failed ({}); the rest of the run is not recorded", path, what,
                   std::strerror(errno));
    failed = true;
}

bool RecordingWriter::Grow(std::size_t atLeast) {
    // With 1048576 bytes mapped and 1048600 needed, one step is enough and gives 2097152.
    std::size_t wanted = capacity + kGrowBytes;
    while (wanted < atLeast)
        wanted += kGrowBytes;
    if (mapped != nullptr && ::munmap(mapped, capacity) != 0) {
        mapped = nullptr;
        Fail("unmapping the file");
        return false;
    }
    // Cleared before the steps that can fail, so that Close does not unmap the old range a second
    // time.
    mapped = nullptr;
    if (::ftruncate(fd, static_cast<off_t>(wanted)) != 0) {
        Fail("growing the file");
        return false;
    }
    void* at = ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED) {
        Fail("mapping the file");
        return false;
    }
    mapped = static_cast<char*>(at);
    capacity = wanted;
    return true;
}

bool RecordingWriter::Append(const char* bytes, std::size_t size) {
    // After a failed Grow `mapped` is null while `capacity` keeps its old value, so `failed` must
    // be tested before the copy.
    if (failed || fd < 0)
        return false;
    if (used + size > capacity && !Grow(used + size))
        return false;
    std::memcpy(mapped + used, bytes, size);
    used += size;
    return true;
}

void RecordingWriter::EndFrame() {
    if (pending.empty())
        return;
    Append(pending.data(), pending.size());
    // Emptied even when Append refused, or the buffer would keep a failed run's records.
    pending.clear();
}

void RecordingWriter::Close() {
    if (fd < 0)
        return;
    if (mapped != nullptr)
        ::munmap(mapped, capacity);
    mapped = nullptr;
    if (::ftruncate(fd, static_cast<off_t>(used)) != 0)
        Fail("trimming the file");
    ::close(fd);
    // Turns the destructor's Close into a no-op after Finish.
    fd = -1;
}

void RecordingWriter::Finish(long long frame) {
    if (fd < 0)
        return;
    // The mark goes behind the records still pending, so it is the last thing in the file.
    encoder.AddEnd(pending, frame);
    EndFrame();
    Close();
}

}  // namespace Platform
