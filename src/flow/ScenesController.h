#pragma once
// Knows the game's scenes through their SceneAsset_Base entries, picks level scenes at random and loads
// them asynchronously, reporting every step of a load as a LoadSceneData: first to the load's own
// callback, then to OnSceneLoading. One load at a time: a new request stops the reports of the one in
// progress (the engine load already started goes on). One per game, pinned across scene loads.
//
// Reports of one successful load: Start, Loading once per frame while the engine is not done (the
// first in the same frame as Start), then Complete. A refused or failed load reports Error to the
// callback only.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "flow/CoroutineObject.h"
#include "flow/LoadSceneData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class SceneAsset_Base;

class ScenesController : public Platform::Component {
    GA_COMPONENT(ScenesController, Platform::Component)
public:
    /// Receives each report of one load; may be empty.
    using LoadCallback = std::function<void(LoadSceneData)>;

    static void Describe(Platform::TypeBuilder<ScenesController>& t);
    ScenesController();
    ~ScenesController() override;

    /// The live controller; null before the first scene has woken it and after it is gone.
    static ScenesController* Instance();

    /// Loads the main scene.
    void LoadMainLevel(LoadCallback callback = {});
    /// Loads a random game scene, never the one picked last time (Error when no other is left).
    void LoadRandomGameLevel(LoadCallback callback = {});
    /// Loads a random boss scene (Error when there is none).
    void LoadRandomBossLevel(LoadCallback callback = {});
    /// Loads the first known scene with this name (exact comparison); Error when there is none.
    void LoadSceneAsync(std::string_view sceneName, LoadCallback callback = {});
    /// Loads the first known scene with this build index; Error when there is none.
    void LoadSceneAsync(int sceneIndex, LoadCallback callback = {});
    /// Loads `scene` (null or nameless: Error), stopping the reports of any load in progress.
    void LoadSceneAsync(SceneAsset_Base* scene, LoadCallback callback = {});
    /// Loads a build-list scene by name or index without any report (debug tools). It replaces the
    /// active scene at the end of a later frame, like every engine load.
    void LoadScene(std::string_view sceneName);
    void LoadScene(int sceneIndex);

    /// Raised with every report except Error.
    Platform::Event<ScenesController, LoadSceneData> OnSceneLoading{this};

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Routine LoadSceneAsyncRoutine(SceneAsset_Base* scene, LoadCallback callback);
    /// Reports the current record; false when the load was replaced from inside the report.
    bool Report(const LoadCallback& callback, bool raiseEvent, std::uint64_t request);

    // designer-set
    Platform::Ref<SceneAsset_Base> mainScena;
    std::vector<Platform::Ref<SceneAsset_Base>> gameScenes;
    std::vector<Platform::Ref<SceneAsset_Base>> bossScenes;

    std::vector<SceneAsset_Base*> allScenes;  // main, then game, then boss scenes
    SceneAsset_Base* nowScene = nullptr;
    SceneAsset_Base* previousGameScene = nullptr;
    LoadSceneData loadSceneData;
    std::uint64_t loadRequest = 0;  // moves on with every request; a report of an older one stops it
    std::unique_ptr<CoroutineHandler::CoroutineObject<SceneAsset_Base*, LoadCallback>> loadSceneAsyncRoutine;
};
