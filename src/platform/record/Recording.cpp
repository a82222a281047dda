/*
 * Turns a run's inputs and checkpoints into a compact byte stream and back. The encoder appends
 * records to the caller's string and remembers the last frame and pointer position, since both are
 * coded as differences; Parse walks the bytes through a Reader and keeps the same two values, so
 * records only make sense read from the start, in the order written. Whatever one side writes, or
 * when it updates those values, must be mirrored by the other. A bad header is an error, while a
 * damaged tail merely ends the recording at its last whole record.
 */
#include "platform/record/Recording.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Platform {

namespace {

constexpr std::string_view kMagic = "GAREC";
// All three kind bits set: an input kind must stay below 7. The varint after such a tag tells a
// checkpoint from the end. An end 10 frames after the last record has the tag (10 << 3 | 7) + 1 =
// 88, so it takes two bytes, 88 and 1.
constexpr unsigned kExtended = 7;
constexpr std::uint64_t kCheckpointRecord = 0;
constexpr std::uint64_t kEndRecord = 1;
// Values on the quarter-pixel grid within this many steps of zero are coded on the grid.
constexpr float kGridLimit = 1 << 24;
// The most frames one record may skip: years of play at 60 frames a second.
constexpr std::uint64_t kMaxFrameGap = 1ull << 40;

// Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
// 0x02. Values below 128 take one byte, which is why the callers keep their numbers small.
void PutVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. A plain cast of -1 would take ten bytes.
std::uint64_t ZigZag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t UnZigZag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// Writes the exact bits, lowest byte first whatever the machine's own byte order: 1.0 gives 00 00
// 80 3F.
void PutFloat(std::string& out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xff));
}

// One coordinate against the previous one (see the top of Recording.h).
void PutCoordinate(std::string& out, float value, float previous) {
    // Scaling by four is exact in binary floating point, so a whole q means the value lies on the
    // grid. Below 2^24 steps the way back is exact too.
    const float q = value * 4.0f;
    const float p = previous * 4.0f;
    if (std::isfinite(q) && std::abs(q) < kGridLimit && std::floor(q) == q && std::abs(p) < kGridLimit &&
        std::floor(p) == p) {
        // The lowest bit 0 marks a grid step. From 10.0 to 10.25 is 40 to 41 steps: a difference
        // of 1, zigzag 2, shifted to 4, one byte.
        PutVarint(out, ZigZag(static_cast<std::int64_t>(q) - static_cast<std::int64_t>(p)) << 1);
        return;
    }
    // Off the grid the bits are kept exactly. Close floats share their sign, exponent and upper
    // digits, so the XOR has leading zeros and a shorter varint; an unchanged 0.1 codes as just 1.
    // The lowest bit 1 marks this form.
    const std::uint32_t x = std::bit_cast<std::uint32_t>(value) ^ std::bit_cast<std::uint32_t>(previous);
    PutVarint(out, (static_cast<std::uint64_t>(x) << 1) | 1);
}

// Reads the bytes of a file; every Get fails once past the end, and stays failed.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes(bytes) {}

    bool AtEnd() const { return at >= bytes.size(); }
    bool Failed() const { return failed; }
    void Fail() { failed = true; }

    std::uint64_t Varint() {
        std::uint64_t value = 0;
        // Ten bytes at most, shifts 0 to 63, enough for 64 bits. The limit also keeps the shift
        // below the width of the type, beyond which it would be undefined.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= bytes.size()) {
                failed = true;
                return 0;
            }
            const auto byte = static_cast<std::uint8_t>(bytes[at++]);
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0)
                return value;
        }
        failed = true;  // longer than any varint we write
        return 0;
    }

    float Float() {
        if (bytes.size() - at < 4 || at > bytes.size()) {
            failed = true;
            at = bytes.size();
            return 0;
        }
        std::uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8)
            bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at++])) << shift;
        return std::bit_cast<float>(bits);
    }

    // Undoes PutCoordinate, with the lowest bit choosing the form. It needs the same `previous`
    // the encoder had, or this and later positions come out wrong.
    float Coordinate(float previous) {
        const std::uint64_t coded = Varint();
        if ((coded & 1) == 0) {
            // Off the grid only in a damaged file: then the value is as wrong as the file, never undefined.
            const float p = previous * 4.0f;
            const std::int64_t base = std::abs(p) < kGridLimit ? static_cast<std::int64_t>(p) : 0;
            const std::int64_t delta =
                std::clamp<std::int64_t>(UnZigZag(coded >> 1), -(1LL << 40), 1LL << 40);
            return static_cast<float>(base + delta) / 4.0f;
        }
        const auto x = static_cast<std::uint32_t>(coded >> 1);
        return std::bit_cast<float>(std::bit_cast<std::uint32_t>(previous) ^ x);
    }

    // The view points into the Reader's input and lives no longer than it. Comparing against what
    // is left, rather than adding `count` to `at`, keeps a huge damaged length from wrapping
    // around.
    std::string_view Bytes(std::size_t count) {
        if (bytes.size() - at < count) {
            failed = true;
            at = bytes.size();
            return {};
        }
        const std::string_view out = bytes.substr(at, count);
        at += count;
        return out;
    }

private:
    std::string_view bytes;
    std::size_t at = 0;
    bool failed = false;
};

}  // namespace

// ---- writing ----------------------------------------------------------------------------------------
std::string RecordingEncoder::EncodeHeader(const RecordingHeader& header) {
    std::string out(kMagic);
    PutVarint(out, header.formatVersion);
    nlohmann::json text;
    text["info"] = header.info;
    text["checkpoint_parts"] = header.checkpointParts;
    const std::string json = text.dump();
    PutVarint(out, json.size());
    out += json;
    return out;
}

// Starts each record with the frames passed since the last one and the kind in the low three bits:
// kind 1 two frames later gives (2 << 3 | 1) + 1 = 18. It moves lastFrame on, so it must run
// exactly once per record, before the record's own data.
void RecordingEncoder::Tag(std::string& out, long long frame, unsigned kind) {
    // Records come in frame order; one given out of order is kept at the last frame rather than lost.
    const long long gap = frame > lastFrame ? frame - lastFrame : 0;
    lastFrame += gap;
    // Plus one: a tag is never a zero byte, so the zeros after a crashed writer's last record read as
    // the end of what was written.
    PutVarint(out, ((static_cast<std::uint64_t>(gap) << 3) | kind) + 1);
}

void RecordingEncoder::AddInput(std::string& out, const InputEvent& input) {
    // The payload has no length of its own: the kind alone tells Parse how many values to read.
    Tag(out, input.frame, static_cast<unsigned>(input.kind));
    switch (input.kind) {
        case InputKind::PointerDown:
        case InputKind::PointerMove:
        case InputKind::PointerUp:
        case InputKind::Tap:
            PutVarint(out, static_cast<std::uint32_t>(input.pointerId));
            PutCoordinate(out, input.position.x, lastPosition.x);
            PutCoordinate(out, input.position.y, lastPosition.y);
            // Only pointer records move the reference position. The other kinds use `position` for
            // axes, sizes or seconds, which would spoil the next difference.
            lastPosition = input.position;
            break;
        case InputKind::KeyAxes:
        case InputKind::ScreenSize:
            PutFloat(out, input.position.x);
            PutFloat(out, input.position.y);
            break;
        case InputKind::FrameSeconds:
            PutFloat(out, input.position.x);
            break;
    }
}

// The values are preceded by their count. Checkpoints share the frame counter with the inputs, so
// both must be added in one frame order.
void RecordingEncoder::AddCheckpoint(std::string& out, const Checkpoint& checkpoint) {
    Tag(out, checkpoint.frame, kExtended);
    PutVarint(out, kCheckpointRecord);
    PutVarint(out, checkpoint.values.size());
    for (const std::uint64_t value : checkpoint.values)
        PutVarint(out, value);
}

void RecordingEncoder::AddEnd(std::string& out, long long frame) {
    Tag(out, frame, kExtended);
    PutVarint(out, kEndRecord);
}

// ---- reading ----------------------------------------------------------------------------------------
Recording::ReadResult Recording::Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ReadResult result;
        result.error = path + ": cannot be opened";
        return result;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // The temporary string lives until Parse returns, and the result holds copies, not views into
    // it.
    return Parse(bytes.str(), path);
}

Recording::ReadResult Recording::Parse(std::string_view bytes, std::string_view name) {
    ReadResult result;
    const std::string file(name);
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        result.error =
            file + ": not a recording of this game (it does not start with " + std::string(kMagic) + ")";
        return result;
    }
    Reader in(bytes.substr(kMagic.size()));
    const std::uint64_t version = in.Varint();
    if (in.Failed()) {
        result.error = file + ": the recording is cut short inside its header";
        return result;
    }
    // Checked before the rest of the header is read, since only the matching version's layout is
    // known here. The separate flag lets a caller tell this case from damage.
    if (version != kRecordingFormatVersion) {
        result.wrongVersion = true;
        result.error = file + ": a recording of format version " + std::to_string(version) +
                       "; this build plays format version " + std::to_string(kRecordingFormatVersion) +
                       " only. Replay it with the build that made it";
        return result;
    }
    const std::uint64_t length = in.Varint();
    const std::string_view json = in.Bytes(static_cast<std::size_t>(length));
    if (in.Failed()) {
        result.error = file + ": the recording is cut short inside its header";
        return result;
    }
    Recording& out = result.recording;
    out.header.formatVersion = static_cast<std::uint32_t>(version);
    // Without exceptions: unreadable text comes back as a discarded value, tested next. Missing or
    // wrongly typed entries below are skipped and leave their defaults.
    const nlohmann::json text = nlohmann::json::parse(json, nullptr, false);
    if (text.is_discarded() || !text.is_object()) {
        result.error = file + ": the recording's header is not readable";
        return result;
    }
    if (const auto info = text.find("info"); info != text.end() && info->is_object())
        out.header.info = *info;
    if (const auto parts = text.find("checkpoint_parts"); parts != text.end() && parts->is_array())
        for (const auto& part : *parts)
            if (part.is_string())
                out.header.checkpointParts.push_back(part.get<std::string>());

    long long frame = 0;
    glm::vec2 lastPosition{0.0f};
    while (!in.AtEnd()) {
        // A record is kept only when it was read whole: a file cut inside one ends before it.
        const std::uint64_t coded = in.Varint();
        if (coded == 0)
            break;  // the unwritten rest of a file its writer never finished
        const std::uint64_t tag = coded - 1;
        if ((tag >> 3) > kMaxFrameGap) {
            in.Fail();  // no run is that long: a damaged file
            break;
        }
        const long long at = frame + static_cast<long long>(tag >> 3);
        const auto kind = static_cast<unsigned>(tag & 7);
        if (kind == kExtended) {
            const std::uint64_t sub = in.Varint();
            if (sub == kEndRecord) {
                if (in.Failed())
                    break;
                // The end may lie later than the last input or checkpoint, so it sets the length
                // of the run itself. Without this record `complete` is not set here, though the
                // result is still ok.
                out.lastFrame = at;
                out.complete = true;
                break;
            }
            Checkpoint checkpoint;
            checkpoint.frame = at;
            const std::uint64_t count = in.Varint();
            // Nothing is reserved from `count`: a damaged one could be enormous, and the loop
            // stops at the first failed read instead.
            for (std::uint64_t i = 0; i < count && !in.Failed(); ++i)
                checkpoint.values.push_back(in.Varint());
            // An unknown extended record ends the reading, as its layout cannot be told and so
            // neither can the start of the next record.
            if (in.Failed() || sub != kCheckpointRecord)
                break;
            out.checkpoints.push_back(std::move(checkpoint));
        } else {
            InputEvent input;
            input.kind = static_cast<InputKind>(kind);
            input.frame = at;
            switch (input.kind) {
                case InputKind::PointerDown:
                case InputKind::PointerMove:
                case InputKind::PointerUp:
                case InputKind::Tap: {
                    // The mask keeps the id within a non-negative int whatever the bytes hold.
                    input.pointerId = static_cast<int>(in.Varint() & 0x7fffffff);
                    const float x = in.Coordinate(lastPosition.x);
                    const float y = in.Coordinate(lastPosition.y);
                    input.position = {x, y};
                    break;
                }
                case InputKind::KeyAxes:
                case InputKind::ScreenSize: {
                    const float x = in.Float();
                    const float y = in.Float();
                    input.position = {x, y};
                    break;
                }
                case InputKind::FrameSeconds:
                    input.position.x = in.Float();
                    break;
            }
            if (in.Failed())
                break;
            // Mirrors AddInput, and relies on the pointer kinds having the values up to Tap.
            if (kind <= static_cast<unsigned>(InputKind::Tap))
                lastPosition = input.position;
            out.inputs.push_back(input);
        }
        // Reached only by records kept whole, so after a cut `lastFrame` names the last one that
        // was.
        frame = at;
        out.lastFrame = at;
    }
    result.ok = true;
    return result;
}

}  // namespace Platform
