#pragma once
// One scene of the build as designer data: its build index (loads go by this number), its name and
// its kind. One asset per scene, under content/assets/Scenes/.
#include <string>

#include "flow/TypeScene.h"
#include "platform/core/DataAsset.h"

class SceneAsset_Base : public Platform::DataAsset {
    GA_ASSET(SceneAsset_Base, Platform::DataAsset)
public:
    static void Describe(Platform::TypeBuilder<SceneAsset_Base>& t);

    /// Main, Game or Boss. (Type() is the engine's description of the asset kind.)
    TypeScene GetSceneType() const { return type; }
    /// The scene's name; empty means the entry cannot be loaded.
    const std::string& GetSceneName() const { return sceneName; }
    /// The scene's build index.
    int GetSceneIndex() const { return index; }
    /// The identifier of this entry.
    const std::string& Key() const { return key; }

    /// Fills an empty `sceneName` from `scene` (as the editor does when it validates the asset) and
    /// warns when the name and the build index disagree with the build list.
    void OnLoaded() override;

private:
    std::string key;
    int index = -1;
    std::string scene;  // the scene file's name under content/scenes/, without ".json"
    std::string sceneName;
    TypeScene type = TypeScene::Game;
};
