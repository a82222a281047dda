#pragma once
// What the window game keeps of itself: the last ten minutes in memory, written as a recording when
// the player presses F9 or the game crashes (a fatal signal), and with `play --record FILE` the whole
// session written as it goes. The files of F9 and of a crash go to "recordings" beside the save file,
// named after the moment and the level: gunarena-2027-01-02_23-41-07-level3.rec.
#include <memory>
#include <string>

namespace Platform {
class Engine;
}

namespace App {

struct CommonOptions;
class GameHost;
class RunRecorder;

class PlayRecording {
public:
    /// Real seconds the ring keeps.
    static constexpr double kRingSeconds = 600;

    /// `recordPath` empty: the ring only.
    PlayRecording(const CommonOptions& options, std::string recordPath);
    ~PlayRecording();
    PlayRecording(const PlayRecording&) = delete;
    PlayRecording& operator=(const PlayRecording&) = delete;

    /// Before GameHost::Boot: starts recording once the save store is open; the boot fails when
    /// --record's file cannot be written. Also arms the crash handler.
    void Attach(GameHost& host);
    /// Around each step; `frameSeconds` is the frame's measured real time, or -1 with a fixed clock.
    void BeforeStep(Platform::Engine& engine, float frameSeconds);
    void AfterStep(Platform::Engine& engine);
    /// Writes the last ten minutes; the file's path, or empty with `error`.
    std::string WriteRing(std::string& error);
    /// Steps recorded so far.
    long long Frames() const;

    /// The file name for a recording written at `utcTime` (seconds since the epoch) on `level`.
    static std::string FileName(long long utcTime, int level);

private:
    std::string Directory() const;

    const CommonOptions& options;
    std::string recordPath;
    std::unique_ptr<RunRecorder> recorder;
};

}  // namespace App
