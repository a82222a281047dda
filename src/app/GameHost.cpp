#include "app/GameHost.h"

#include "app/ServiceOptions.h"
#include "game_data/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/services/Deployment.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveStore.h"
#include "platform/trace/TraceRecorder.h"

namespace App {

GameHost::GameHost(const CommonOptions& opts, bool realClock) : options(opts) {
    Platform::EngineSettings settings;
    settings.seed = options.seed;
    settings.realClock = realClock;
    engineOwner = std::make_unique<Platform::Engine>(settings);
    // Before the first scene wakes: its request components and network cache read it then.
    engineOwner->GetSystem<Platform::Deployment>().SetSettings(options.deployment);
    // Before the first scene too: the ads facade asks for its ads, and the analytics providers report,
    // from the first frame on.
    StartServices(*engineOwner, options);
}

GameHost::~GameHost() {
    trace.reset();
    engineOwner.reset();
    // The run's shared data belongs to this game; the stores close after it.
    GameDataManager::ResetRunData();
}

bool GameHost::Boot(bool loadFirstScene) {
    if (engineOwner->SceneCountInBuild() == 0) {
        Platform::Log::Error("content has no scenes in its build list (content/project.json)");
        return false;
    }
    if (!options.tracePath.empty()) {
        // Before the first scene wakes, so that what it plays and shows on waking is in the trace.
        std::string error;
        trace = Platform::TraceRecorder::Open(*engineOwner, options.tracePath, error);
        if (!trace) {
            bootExitCode = 2;
            Platform::Log::Error("--trace {}: cannot write the trace there: {}", options.tracePath, error);
            return false;
        }
    }
    const std::string path = options.savePath.empty() ? Platform::SaveStore::DefaultPath() : options.savePath;
    auto save = Platform::SaveStore::Open(path);
    if (!save.store) {
        if (save.failure == Platform::SaveStore::Failure::NotOurs) {
            bootExitCode = 2;
            Platform::Log::Error(
                "{} is not this game's save store ({}); it is left untouched and the game does not start. "
                "Pass --save with another path, or move that file away",
                path, save.error);
            return false;
        }
        Platform::Log::Error("cannot open the save store {}: {}; the game does not start without one", path,
                             save.error);
        return false;
    }
    auto preferences = Platform::PreferenceStore::Open(path);
    if (!preferences.store) {
        Platform::Log::Error(
            "cannot open the preference store in {}: {}; the game does not start without one", path,
            preferences.error);
        return false;
    }
    saveStore = std::move(save.store);
    preferenceStore = std::move(preferences.store);
    engineOwner->SetStores(saveStore.get(), preferenceStore.get());
    if (storeHook && !storeHook(*saveStore))
        return false;
    if (loadFirstScene && !engineOwner->LoadScene(0))
        return false;
    if (trace)
        trace->Capture();
    return true;
}

bool GameHost::TraceFailed() const {
    return trace && trace->Failed();
}

}  // namespace App
