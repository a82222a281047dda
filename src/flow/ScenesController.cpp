/*
 * Turns a request for a scene, by kind, name, index or entry, into one engine load followed by a
 * per-frame routine. The random picks and the lookups end in the overload that takes an entry,
 * which numbers the request and restarts the routine. The routine fills one shared record and
 * hands it out through Report, whose result tells it whether a listener has meanwhile asked for
 * another load. LoadScene stands apart: it goes straight to the engine, with no reports and no new
 * request number.
 */
#include "flow/ScenesController.h"

#include <algorithm>

#include "flow/SceneAsset_Base.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/log/Log.h"

namespace {
using Single = Platform::SingleInstance<ScenesController>;
}

void ScenesController::Describe(Platform::TypeBuilder<ScenesController>& t) {
    t.Field("mainScena", &ScenesController::mainScena);
    t.Field("gameScenes", &ScenesController::gameScenes);
    t.Field("bossScenes", &ScenesController::bossScenes);
}

ScenesController::ScenesController() = default;
ScenesController::~ScenesController() = default;

ScenesController* ScenesController::Instance() {
    return Single::Instance();
}

// A second copy leaves before the routine is created, so its tracked loads are refused later. The
// order of the list matters: when two entries share a name or index, the lookups take the earlier
// one, main before game before boss. Unset entries stay in as null and are skipped by the lookups.
void ScenesController::Awake() {
    if (!Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
        return;
    allScenes.clear();
    allScenes.push_back(mainScena.Get());
    for (const auto& scene : gameScenes)
        allScenes.push_back(scene.Get());
    for (const auto& scene : bossScenes)
        allScenes.push_back(scene.Get());
    loadSceneAsyncRoutine =
        std::make_unique<CoroutineHandler::CoroutineObject<SceneAsset_Base*, LoadCallback>>(
            *this, [this](SceneAsset_Base* scene, LoadCallback callback) {
                return LoadSceneAsyncRoutine(scene, std::move(callback));
            });
}

void ScenesController::OnDestroy() {
    Single::Release(*this);
}

void ScenesController::LoadMainLevel(LoadCallback callback) {
    LoadSceneAsync(mainScena.Get(), std::move(callback));
}

void ScenesController::LoadRandomGameLevel(LoadCallback callback) {
    std::vector<SceneAsset_Base*> candidates;
    for (const auto& scene : gameScenes)
        candidates.push_back(scene.Get());
    // With scenes A, B and C and B picked last, A and C remain and the draw is between indices 0
    // and 1. A list holding only B leaves nothing, which ends in an Error report.
    if (previousGameScene != nullptr) {
        if (auto it = std::find(candidates.begin(), candidates.end(), previousGameScene);
            it != candidates.end())
            candidates.erase(it);
    }
    if (candidates.empty()) {
        Platform::Log::Error(
            "no game scene to load: the scene list holds {} game scene(s) and the last one "
            "may not come twice in a row; give it at least two",
            gameScenes.size());
        // Null still goes through the routine, so the caller's callback hears Error and any load
        // in progress stops reporting.
        LoadSceneAsync(static_cast<SceneAsset_Base*>(nullptr), std::move(callback));
        return;
    }
    SceneAsset_Base* pick =
        candidates[static_cast<std::size_t>(engine().random().Range(0, int(candidates.size())))];
    // Remembered at the pick, not at completion, so a scene whose load fails is also left out of
    // the next draw.
    previousGameScene = pick;
    LoadSceneAsync(pick != nullptr ? std::string_view(pick->GetSceneName()) : std::string_view(),
                   std::move(callback));
}

// Unlike game scenes, no last pick is kept, so the same boss scene may come twice in a row and a
// single entry is enough.
void ScenesController::LoadRandomBossLevel(LoadCallback callback) {
    if (bossScenes.empty()) {
        Platform::Log::Error(
            "no boss scene to load: the scene list holds none; boss levels need at least one");
        LoadSceneAsync(static_cast<SceneAsset_Base*>(nullptr), std::move(callback));
        return;
    }
    SceneAsset_Base* pick =
        bossScenes[static_cast<std::size_t>(engine().random().Range(0, int(bossScenes.size())))].Get();
    LoadSceneAsync(pick != nullptr ? std::string_view(pick->GetSceneName()) : std::string_view(),
                   std::move(callback));
}

void ScenesController::LoadSceneAsync(std::string_view sceneName, LoadCallback callback) {
    SceneAsset_Base* found = nullptr;
    for (SceneAsset_Base* scene : allScenes) {
        if (scene != nullptr && scene->GetSceneName() == sceneName) {
            found = scene;
            break;
        }
    }
    if (found == nullptr)
        Platform::Log::Warning("no scene named '{}' in the scene list", sceneName);
    LoadSceneAsync(found, std::move(callback));
}

void ScenesController::LoadSceneAsync(int sceneIndex, LoadCallback callback) {
    SceneAsset_Base* found = nullptr;
    for (SceneAsset_Base* scene : allScenes) {
        if (scene != nullptr && scene->GetSceneIndex() == sceneIndex) {
            found = scene;
            break;
        }
    }
    if (found == nullptr)
        Platform::Log::Warning("no scene with build index {} in the scene list", sceneIndex);
    LoadSceneAsync(found, std::move(callback));
}

void ScenesController::LoadSceneAsync(SceneAsset_Base* scene, LoadCallback callback) {
    // The routine exists only after a successful Awake; without it the callback receives no report
    // at all.
    if (!loadSceneAsyncRoutine) {
        Platform::Log::Error(
            "scene load asked of '{}', a scene controller that never woke up (or a second copy)",
            gameObject().Name());
        return;
    }
    nowScene = scene;
    // Must move before Start, because the new run copies this number as its own and an older run
    // recognises by it that it was replaced.
    ++loadRequest;
    loadSceneAsyncRoutine->Start(scene, std::move(callback));
}

// Looks the name up in the engine's build list rather than in the designer's entries.
void ScenesController::LoadScene(std::string_view sceneName) {
    const int index = engine().Content().SceneIndex(sceneName);
    if (index < 0) {
        Platform::Log::Error("scene '{}' is not in the build list (content/project.json); nothing loaded",
                             sceneName);
        return;
    }
    LoadScene(index);
}

void ScenesController::LoadScene(int sceneIndex) {
    // Loading at once would tear down the active scene under the caller's feet; the engine's load
    // swaps scenes at a frame's end instead.
    engine().LoadSceneAsync(sceneIndex);
}

// Both the callback and the event may start another load, which overwrites the shared record, so
// the number is checked after each. If run 4's callback asks for a new scene, loadRequest becomes
// 5, the event is skipped and run 4 ends without touching the record again.
bool ScenesController::Report(const LoadCallback& callback, bool raiseEvent, std::uint64_t request) {
    if (callback) {
        callback(loadSceneData);
        if (request != loadRequest)
            return false;
    }
    if (raiseEvent) {
        OnSceneLoading.Raise(loadSceneData);
        if (request != loadRequest)
            return false;
    }
    return true;
}

Platform::Routine ScenesController::LoadSceneAsyncRoutine(SceneAsset_Base* scene, LoadCallback callback) {
    const std::uint64_t request = loadRequest;
    // Clearing first means an Error report carries no scene or operation from an earlier load.
    loadSceneData = LoadSceneData{};
    if (scene == nullptr || scene->GetSceneName().empty()) {
        loadSceneData.SceneLoadState = SceneLoadState::Error;
        Report(callback, false, request);
        co_return;
    }
    auto operation = engine().LoadSceneAsync(scene->GetSceneIndex());
    loadSceneData.Scene = scene;
    loadSceneData.AsyncOperation = operation;
    loadSceneData.SceneLoadState = SceneLoadState::Start;
    if (!Report(callback, true, request))
        co_return;
    while (true) {
        // Checked before Loading is reported, so an operation done at the third check gives Start,
        // Loading, Loading, Complete.
        if (operation->isDone) {
            if (operation->failed) {
                // The engine kept the current scene; saying Complete would start a level that is not there.
                Platform::Log::Error(
                    "scene '{}' (build index {}) could not be loaded; the current scene stays",
                    scene->GetSceneName(), scene->GetSceneIndex());
                loadSceneData = LoadSceneData{};
                loadSceneData.SceneLoadState = SceneLoadState::Error;
                Report(callback, false, request);
                co_return;
            }
            loadSceneData.SceneLoadState = SceneLoadState::Complete;
            Report(callback, true, request);
            // A listener may have begun the next load during the Complete report; the record then
            // belongs to that load and its operation must stay.
            if (request == loadRequest)
                loadSceneData.AsyncOperation.reset();
            co_return;
        }
        loadSceneData.SceneLoadState = SceneLoadState::Loading;
        if (!Report(callback, true, request))
            co_return;
        // Gives the frame back to the engine; without this wait the loop would spin and the load
        // could not advance at a frame's end.
        co_await Platform::NextFrame{};
    }
}

GA_REGISTER_COMPONENT(ScenesController)
