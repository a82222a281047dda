#pragma once
// `sim --record FILE` and `sim --replay FILE`: the recording or the replay of one headless run,
// around the sim's own loop. The loop calls Before and After around every step; the tape takes
// the save store's contents down (or puts the recorded ones back) while the game boots.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace Platform {
class Engine;
}

namespace App {

struct CommonOptions;
class GameHost;
class RunRecorder;
class RunReplayer;

class SimTape {
public:
    SimTape();
    ~SimTape();
    SimTape(SimTape&&) noexcept;
    SimTape& operator=(SimTape&&) noexcept;

    /// Records the run into `path`; `command` says how it was started.
    static SimTape Recording(const CommonOptions& options, const std::string& path, nlohmann::json command);
    /// Replays the recording at `path`; Valid() false with `error` when it cannot be played. Sets the
    /// recorded seed and --ads into `options`: call before the game is made.
    static SimTape Replay(CommonOptions& options, const std::string& path, std::string& error);

    bool Valid() const { return valid; }
    bool Replaying() const { return replayer != nullptr; }
    /// How the recorded run was started (replays only).
    nlohmann::json Command() const;

    /// The frames a replay's recording holds; 0 when not replaying.
    long long RecordedFrames() const;
    /// Before GameHost::Boot: hooks the save store.
    void Attach(GameHost& host);
    void Before(Platform::Engine& engine);
    void After(Platform::Engine& engine);
    /// True once a replay has run every recorded frame.
    bool Ended() const;
    /// The taps a replay fed that reached a button.
    int Taps() const;
    /// Closes the recording, or prints the replay's closing line; returns `exitCode`, or 5 when a
    /// replay went apart and `exitCode` is 0, or 1 when the recording's writes failed.
    int Finish(int exitCode);
    /// Lets go of the engine Attach was given; called before the game is torn down.
    void Detach();

private:
    bool valid = false;
    std::string path;
    std::unique_ptr<RunRecorder> recorder;
    std::unique_ptr<RunReplayer> replayer;
    const CommonOptions* options = nullptr;
    bool recordFailed = false;
};

}  // namespace App
