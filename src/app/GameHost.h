#pragma once
// Boots the game for any front end (headless sim, window, benchmarks): the engine, the save store,
// and the first scene of the build list.
#include <functional>
#include <memory>

#include "app/Commands.h"
#include "platform/core/Engine.h"

namespace Platform {
class PreferenceStore;
class SaveStore;
class TraceRecorder;
}  // namespace Platform

namespace App {

class GameHost {
public:
    explicit GameHost(const CommonOptions& options, bool realClock = false);
    ~GameHost();

    /// Opens the trace (--trace) and the save store (--save, else the default path), hands the store
    /// to the engine and loads the first scene; false (with a log line) when the game cannot start.
    /// The trace takes down the first scene's state as frame 0. `loadFirstScene` false: everything
    /// but the scene (a tool builds its own, e.g. `play --crowd`).
    bool Boot(bool loadFirstScene = true);
    /// Called by Boot once the save store is open, before the first scene wakes (a replay restores
    /// the recorded store here, a recording takes it down); Boot fails when it returns false.
    void SetStoreHook(std::function<bool(Platform::SaveStore&)> hook) { storeHook = std::move(hook); }
    /// What the program exits with when Boot failed: 2 when the save file is not this game's store
    /// (another program's database, left untouched) or the trace file cannot be written, 1 for any
    /// other reason.
    int BootExitCode() const { return bootExitCode; }
    Platform::Engine& engine() { return *engineOwner; }
    /// True when a trace was asked for and lines of it could not be written.
    bool TraceFailed() const;

private:
    const CommonOptions& options;
    // Declared before the engine so that they close after it: the scene objects may save while
    // they are torn down.
    std::unique_ptr<Platform::SaveStore> saveStore;
    std::unique_ptr<Platform::PreferenceStore> preferenceStore;
    std::unique_ptr<Platform::Engine> engineOwner;
    // Declared after the engine so that it detaches first: the engine's tear-down is not traced.
    std::unique_ptr<Platform::TraceRecorder> trace;
    int bootExitCode = 1;
    std::function<bool(Platform::SaveStore&)> storeHook;
};

}  // namespace App
