#pragma once
// Records a run as it is played (platform/record/Recording.h): the header when the save store has
// opened (before the first scene wakes), then what the UI and the joystick were given between frames,
// and a checkpoint of the game every 60 frames. To a file written as the run goes, to the window's
// ring of the last ten minutes, or both.
//
// The loop calls BeforeStep and AfterStep around every engine step; input given during a step (by
// the game itself) is not recorded, since a replay makes it again.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/record/InputRecorder.h"
#include "platform/record/Recording.h"

namespace Platform {
class Engine;
class RecordingRing;
class RecordingWriter;
class SaveStore;
}  // namespace Platform

namespace App {

struct CommonOptions;

class RunRecorder : public Platform::InputRecorder {
public:
    /// Frames between checkpoints.
    static constexpr long long kCheckpointFrames = 60;

    /// `command` says how the run was started (the replay starts it the same way).
    RunRecorder(const CommonOptions& options, nlohmann::json command);
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    /// Takes the header (with `store`'s contents) and starts recording `engine`'s input: into `path`
    /// when it is not empty, into a ring of the last `ringSeconds` when above 0. False and `error`
    /// when the file cannot be written.
    bool Start(Platform::Engine& engine, const Platform::SaveStore& store, const std::string& path,
               double ringSeconds, std::string& error);

    void Record(const Platform::InputEvent& input) override;
    /// Before each step. `frameSeconds` >= 0 (the window's measured frame) is rounded to the
    /// microsecond, recorded, and given to the engine, so that the replay runs the same frame.
    void BeforeStep(Platform::Engine& engine, float frameSeconds = -1);
    /// After each step: the checkpoint when due, and the frame's records handed to the file.
    void AfterStep(Platform::Engine& engine);
    /// Ends the file with its end mark (also done by the destructor).
    void Finish();
    /// Lets go of the engine (before it is destroyed): its UI no longer reports to this recorder.
    void Detach();

    /// Engine steps recorded so far.
    long long Frames() const { return frames; }
    /// The ring of the last minutes; nullptr when none was asked for.
    Platform::RecordingRing* Ring() { return ring.get(); }
    /// True when the file's writes failed.
    bool Failed() const;

private:
    const CommonOptions& options;
    nlohmann::json command;
    Platform::Engine* engine = nullptr;
    std::unique_ptr<Platform::RecordingWriter> writer;
    std::unique_ptr<Platform::RecordingRing> ring;
    long long frames = 0;
    bool between = true;  // false while a step runs
    glm::vec2 keys{0.0f};
    glm::vec2 screen{0.0f};
    bool screenKnown = false;
};

/// The header of a run started with `options` from `store`'s contents (for the recorder and tests).
Platform::RecordingHeader MakeRecordingHeader(const CommonOptions& options, Platform::Engine& engine,
                                              const Platform::SaveStore& store,
                                              const nlohmann::json& command);

}  // namespace App
