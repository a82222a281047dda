#pragma once
// Boots the game for any front end (headless sim, window, benchmarks): the engine, the save store,
// and the first scene of the build list.
#include <memory>

#include "app/Commands.h"
#include "platform/core/Engine.h"

namespace App {

class GameHost {
public:
    explicit GameHost(const CommonOptions& options, bool realClock = false);
    ~GameHost();

    /// Loads the first scene; false (with a log line) when the game cannot start.
    bool Boot();
    Platform::Engine& engine() { return *engineOwner; }

private:
    const CommonOptions& options;
    std::unique_ptr<Platform::Engine> engineOwner;
};

}  // namespace App
