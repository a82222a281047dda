/*
 * Ties a scene entry's stored fields to their names and, after loading, settles the scene name
 * before comparing its build index with the engine's list.
 */
#include "flow/SceneAsset_Base.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

void SceneAsset_Base::Describe(Platform::TypeBuilder<SceneAsset_Base>& t) {
    t.Field("key", &SceneAsset_Base::key);
    t.Field("index", &SceneAsset_Base::index);
    t.Field("scene", &SceneAsset_Base::scene);
    t.Field("sceneName", &SceneAsset_Base::sceneName);
    t.Field("type", &SceneAsset_Base::type);
}

void SceneAsset_Base::OnLoaded() {
    if (sceneName.empty())
        sceneName = scene;
    // With no engine current there is no build list to compare with, so only the name is settled.
    Platform::Engine* engine = Platform::Engine::CurrentOrNull();
    if (engine == nullptr || sceneName.empty())
        return;
    const int built = engine->Content().SceneIndex(sceneName);
    // A mismatch only warns: if the asset says 3 and the list says 4, index stays 3.
    if (built != index) {
        Platform::Log::Warning(
            "scene asset '{}': scene '{}' is build index {} in content/project.json, but the asset says {}; "
            "loads go by the asset's index",
            AssetName(), sceneName, built, index);
    }
}

GA_REGISTER_ASSET(SceneAsset_Base)
