#pragma once
// Plays a recording (platform/record/Recording.h) into a fresh game: the save store the run started
// from, then each frame's input at its frame, and after each step a comparison with the recorded
// checkpoint. The first checkpoint that differs is kept (frame and what differed); the replay goes on
// to the recording's end so that everything the run printed is printed again.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/record/Recording.h"

namespace Platform {
class Engine;
class FloatingJoystick;
class SaveStore;
}  // namespace Platform

namespace App {

struct CommonOptions;

class RunReplayer {
public:
    /// Reads the recording at `path`; nullptr with `error` when it cannot be played (not a recording,
    /// another format version: `wrongVersion`).
    static std::unique_ptr<RunReplayer> Load(const std::string& path, std::string& error, bool& wrongVersion);

    const Platform::Recording& Recorded() const { return recording; }
    /// How the run was started ("command" in the header); an empty object when the header has none.
    nlohmann::json Command() const;
    /// Puts the recorded seed and --ads mode into `options` (before the game is made).
    void ApplyTo(CommonOptions& options) const;
    /// Logs a warning for each way this program differs from the one that recorded (build, content in
    /// `contentDir`, level table): such a replay may go apart, and will say where.
    void WarnDifferences(const CommonOptions& options, const std::string& contentDir) const;
    /// Replaces `store`'s contents with those the run started from; false when it cannot be written.
    bool RestoreSave(Platform::SaveStore& store) const;

    /// Gives `engine` the input of the frame about to run; call before each step.
    void Feed(Platform::Engine& engine);
    /// After each step: compares the frame's checkpoint when the recording has one.
    void AfterStep(Platform::Engine& engine);

    /// Steps run so far.
    long long Frames() const { return frames; }
    /// True once every recorded frame has run.
    bool AtEnd() const { return frames >= recording.lastFrame; }
    /// Taps replayed that a button took (what the bot counted as its taps).
    int Taps() const { return taps; }
    /// True while no checkpoint has differed.
    bool Matched() const { return divergedAt < 0; }
    long long DivergedAt() const { return divergedAt; }
    const std::string& Differed() const { return differed; }
    /// The closing line: {"result": "replay matched", ...} or {"result": "replay went apart",
    /// "frame": N, "differed": "..."}, with "truncated" when the file was cut short.
    nlohmann::ordered_json ResultLine() const;

private:
    explicit RunReplayer(Platform::Recording recording) : recording(std::move(recording)) {}
    void ApplyKeys(Platform::Engine& engine);

    Platform::Recording recording;
    std::size_t nextInput = 0;
    std::size_t nextCheckpoint = 0;
    long long frames = 0;
    int taps = 0;
    int checked = 0;
    long long divergedAt = -1;
    std::string differed;
    glm::vec2 keys{0.0f};
    bool keysChanged = false;
    std::vector<Platform::Ref<Platform::FloatingJoystick>> joysticks;
    long long joysticksFoundAt = -1000;
};

}  // namespace App
