#pragma once
// A recording of one run: what entered the game each frame, so that the run can be played again
// frame for frame. The file is small and is written as the run goes (RecordingWriter):
//
//   "GAREC" magic, format version (varint), header length (varint), header (JSON, see
//   RecordingHeader), then records. Each record starts with a varint tag: one more than the frames
//   since the previous record shifted left by 3, or'ed with the record's kind (InputKind 0..6; 7 an
//   extended record whose varint sub-kind follows: a checkpoint or the end mark). A zero byte where a
//   tag should be ends the records (the unwritten rest of a file whose writer never finished).
//
// Frame numbers count the engine steps run so far: input at frame F was given after F steps and
// before step F + 1; a checkpoint at frame F holds the state after F steps.
//
// Positions are coded against the previous pointer position: a quarter-pixel grid delta when the
// value lies on that grid (a mouse or a finger: one byte for a small drag), else the bits of the
// float xor'ed with the previous ones (a bot's exact aim), so a replay feeds the very same floats.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform {

/// The one format this build writes and reads. A file of another version is refused.
inline constexpr std::uint32_t kRecordingFormatVersion = 1;

/// What enters the game between frames. The numbers are stored in files: never renumber them.
enum class InputKind : std::uint8_t {
    PointerDown = 0,   ///< `position` in screen pixels, `pointerId`
    PointerMove = 1,   ///< as PointerDown
    PointerUp = 2,     ///< as PointerDown
    Tap = 3,           ///< a down and an up at `position`, pointer `pointerId`
    KeyAxes = 4,       ///< the keyboard's joystick deflection in `position` (-1..1 per axis)
    ScreenSize = 5,    ///< the screen's size in pixels in `position`
    FrameSeconds = 6,  ///< the real seconds of the next frame in `position.x` (absent: 1/60 s)
};

struct InputEvent {
    InputKind kind = InputKind::PointerMove;
    int pointerId = 0;         ///< pointer events only; 0..2^31
    glm::vec2 position{0.0f};  ///< see InputKind
    long long frame = 0;       ///< engine steps run before it was given
};

/// The game's state at one frame, as named parts (RecordingHeader::checkpointParts) of whole numbers:
/// hashes, counts, the level. Two runs that went the same way hold equal checkpoints.
struct Checkpoint {
    long long frame = 0;
    std::vector<std::uint64_t> values;  ///< one per part, in the header's order
};

/// The header: what a replay needs to start the same run, and what tells it a run cannot match.
struct RecordingHeader {
    std::uint32_t formatVersion = kRecordingFormatVersion;
    /// Free-form facts of the run: the game's version and commit, the seed, the content's hash, the
    /// settings, how the run was started, the save store's contents at the start. The app fills it.
    nlohmann::json info = nlohmann::json::object();
    /// The names of the checkpoints' values.
    std::vector<std::string> checkpointParts;
};

/// A recording read back whole.
struct Recording {
    RecordingHeader header;
    std::vector<InputEvent> inputs;       ///< in frame order, as given
    std::vector<Checkpoint> checkpoints;  ///< in frame order
    /// The frame of the end mark; when there is none (the writer never finished: a crash, a cut file),
    /// the frame of the last whole record.
    long long lastFrame = 0;
    /// True when the file ends with its end mark; false for a file cut short.
    bool complete = false;

    struct ReadResult;
    /// Reads the file at `path`. A file that is not a recording, or is of another format version, gives
    /// no recording and an error that says so; a file cut inside a record keeps what came before it.
    static ReadResult Read(const std::string& path);
    /// As Read, from the file's bytes; `name` stands for the file in messages.
    static ReadResult Parse(std::string_view bytes, std::string_view name);
};

struct Recording::ReadResult {
    bool ok = false;
    Recording recording;
    std::string error;          ///< why ok is false
    bool wrongVersion = false;  ///< the file is a recording of another format version
};

/// Encodes records one after the other; the encoder keeps what the next record is coded against.
class RecordingEncoder {
public:
    /// The magic, version and header of a file.
    static std::string EncodeHeader(const RecordingHeader& header);

    void AddInput(std::string& out, const InputEvent& input);
    void AddCheckpoint(std::string& out, const Checkpoint& checkpoint);
    void AddEnd(std::string& out, long long frame);

private:
    void Tag(std::string& out, long long frame, unsigned kind);

    long long lastFrame = 0;
    glm::vec2 lastPosition{0.0f};
};

}  // namespace Platform
