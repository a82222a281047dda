#include "platform/record/RecordingRing.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Platform {

namespace {
// The span is cut at these frame boundaries only, so that the cut is cheap and rare.
constexpr long long kFramesPerMark = 60;
}  // namespace

void RecordingRing::EndFrame(long long frame, double seconds) {
    lastFrame = frame;
    now += seconds;
    if (frame % kFramesPerMark == 0)
        marks.push_back(Mark{frame, now});
    // Cut at the latest mark that still leaves at least the kept span behind the present.
    bool cut = false;
    while (marks.size() > 1 && now - marks[1].time >= keepSeconds) {
        marks.pop_front();
        cut = true;
    }
    if (!cut && !(marks.size() == 1 && now - marks.front().time > keepSeconds + 1.0))
        return;
    if (!cut) {
        // A single mark older than the span (a frame that lasted long): move the start up to now.
        marks.front() = Mark{frame, now};
    }
    firstFrame = marks.front().frame;
    firstTime = marks.front().time;
    while (!inputs.empty() && inputs.front().frame < firstFrame)
        inputs.pop_front();
    while (!checkpoints.empty() && checkpoints.front().frame < firstFrame)
        checkpoints.pop_front();
}

std::string RecordingRing::Encode() const {
    RecordingHeader written = header;
    if (firstFrame > 0)
        written.info["first_frame"] = firstFrame;
    std::string out = RecordingEncoder::EncodeHeader(written);
    RecordingEncoder encoder;
    // Records go out in frame order; within a frame the replay does not care which comes first.
    auto input = inputs.begin();
    auto checkpoint = checkpoints.begin();
    while (input != inputs.end() || checkpoint != checkpoints.end()) {
        if (checkpoint == checkpoints.end() || (input != inputs.end() && input->frame <= checkpoint->frame))
            encoder.AddInput(out, *input++);
        else
            encoder.AddCheckpoint(out, *checkpoint++);
    }
    encoder.AddEnd(out, lastFrame);
    return out;
}

bool RecordingRing::WriteTo(const std::string& path, std::string& error) const {
    const std::string bytes = Encode();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    ::close(fd);
    return true;
}

}  // namespace Platform
