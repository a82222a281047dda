#pragma once
// The last minutes of a run in memory, to be written as a recording when asked (a key, a crash).
// It holds the inputs and checkpoints of the last `keepSeconds` of real time, cut at whole seconds
// of frames. While nothing has been cut the file it writes is the whole run and replays as one; once
// the run is longer, the file starts at FirstFrame() and says so in its header ("first_frame"):
// a replay feeds its inputs from a fresh start and can only show where it goes apart.
#include <deque>
#include <string>

#include "platform/record/Recording.h"

namespace Platform {

class RecordingRing {
public:
    /// Keeps `keepSeconds` of real time (ten minutes unless told).
    explicit RecordingRing(double keepSeconds = 600) : keepSeconds(keepSeconds) {}

    void SetHeader(RecordingHeader value) { header = std::move(value); }
    void AddInput(const InputEvent& input) { inputs.push_back(input); }
    void AddCheckpoint(const Checkpoint& checkpoint) { checkpoints.push_back(checkpoint); }
    /// Frame `frame` has ended after `seconds` of real time; what is older than the kept span goes.
    void EndFrame(long long frame, double seconds);

    /// The earliest frame held: 0 until the run outgrew the kept span.
    long long FirstFrame() const { return firstFrame; }
    /// Real seconds held, from FirstFrame() to the last frame ended.
    double HeldSeconds() const { return now - firstTime; }
    std::size_t InputCount() const { return inputs.size(); }

    /// The recording as it would be written, ended at the last frame ended.
    std::string Encode() const;
    /// Writes Encode() to `path` (replacing it); false and `error` when it cannot.
    bool WriteTo(const std::string& path, std::string& error) const;

private:
    struct Mark {
        long long frame;
        double time;
    };

    double keepSeconds;
    RecordingHeader header;
    std::deque<InputEvent> inputs;
    std::deque<Checkpoint> checkpoints;
    std::deque<Mark> marks;  // one a second of frames: where the span may be cut
    long long firstFrame = 0;
    double firstTime = 0;
    long long lastFrame = 0;
    double now = 0;
};

}  // namespace Platform
