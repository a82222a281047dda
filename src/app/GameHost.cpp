#include "app/GameHost.h"

#include "platform/log/Log.h"

namespace App {

GameHost::GameHost(const CommonOptions& opts, bool realClock) : options(opts) {
    Platform::EngineSettings settings;
    settings.seed = options.seed;
    settings.realClock = realClock;
    engineOwner = std::make_unique<Platform::Engine>(settings);
}

GameHost::~GameHost() = default;

bool GameHost::Boot() {
    if (engineOwner->SceneCountInBuild() == 0) {
        Platform::Log::Error("content has no scenes in its build list (content/project.json)");
        return false;
    }
    return engineOwner->LoadScene(0);
}

}  // namespace App
