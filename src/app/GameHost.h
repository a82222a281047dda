#pragma once
// Boots the game for any front end (headless sim, window, benchmarks): the engine, the save store,
// and the first scene of the build list.
#include <memory>

#include "app/Commands.h"
#include "platform/core/Engine.h"

namespace Platform {
class PreferenceStore;
class SaveStore;
}  // namespace Platform

namespace App {

class GameHost {
public:
    explicit GameHost(const CommonOptions& options, bool realClock = false);
    ~GameHost();

    /// Opens the save store (--save, else the default path), hands it to the engine and loads the
    /// first scene; false (with a log line) when the game cannot start.
    bool Boot();
    /// What the program exits with when Boot failed: 2 when the save file is not this game's store
    /// (another program's database, left untouched), 1 for any other reason.
    int BootExitCode() const { return bootExitCode; }
    Platform::Engine& engine() { return *engineOwner; }

private:
    const CommonOptions& options;
    // Declared before the engine so that they close after it: the scene objects may save while
    // they are torn down.
    std::unique_ptr<Platform::SaveStore> saveStore;
    std::unique_ptr<Platform::PreferenceStore> preferenceStore;
    std::unique_ptr<Platform::Engine> engineOwner;
    int bootExitCode = 1;
};

}  // namespace App
