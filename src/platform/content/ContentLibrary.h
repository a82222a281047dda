#pragma once
// Designer data on disk (content/): the project file, scenes, object templates and data assets.
//
//   project.json            {"scenes": ["Init", "Main", ...], "layers": {"Player": 8, ...}, ...}
//   scenes/<Name>.json      {"name": "Main", "objects": [object, ...]}
//   templates/<Name>.json   object
//   assets/<Name>.json      {"type": "AssetKind", "fields": {...}}
//
// An object is {"name", "id", "tag", "layer", "active", "position", "rotation" (Euler degrees),
// "scale", "template" (start as a copy of that template), "components": [{"type", "enabled",
// "fields"}], "overrides": {"Kind": {fields of that existing component}}, "children": [object, ...]}.
// Field references use the forms of FieldCodec.h. A file that fails to load makes nothing: the
// error names the file and the JSON path, and what was built so far is thrown away.
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/DataAsset.h"
#include "platform/log/Log.h"

namespace Platform {

class Engine;
class GameObject;
class Scene;

class ContentLibrary {
public:
    ContentLibrary(Engine& engine, std::string directory);
    ~ContentLibrary();

    const std::string& Directory() const { return directory; }

    /// Number of scenes in the build list of project.json.
    int SceneCount() const { return static_cast<int>(sceneNames.size()); }
    /// Name of a build-list scene; empty when out of range.
    std::string SceneName(int buildIndex) const;
    /// Build index of a scene name; -1 when it is not in the build list.
    int SceneIndex(std::string_view name) const;
    /// Layer number of a layer name from project.json (or a built-in one); -1 when unknown.
    int LayerFromName(std::string_view name) const;
    std::string LayerName(int layer) const;
    /// The whole project.json (other systems read their own sections).
    const nlohmann::json& Project() const { return project; }

    /// Builds the objects of a build-list scene, not yet live. nullptr and `error` on failure.
    std::unique_ptr<Scene> BuildScene(int buildIndex, std::string& error);
    /// Builds one object tree from JSON in the object form, not yet live.
    std::unique_ptr<GameObject> BuildObject(const nlohmann::json& object, const std::string& fileName,
                                            std::string& error);

    /// The root of a template, loaded on first use; nullptr (and a log line) when it cannot be loaded.
    GameObject* Template(std::string_view name);
    GameObject* Template(std::string_view name, std::string& error);
    /// A data asset, loaded on first use; nullptr (and a log line) when it cannot be loaded.
    DataAsset* Asset(std::string_view name);
    DataAsset* Asset(std::string_view name, std::string& error);
    template <typename T>
    T* GetAsset(std::string_view name) {
        DataAsset* a = Asset(name);
        auto* t = dynamic_cast<T*>(a);
        if (a != nullptr && t == nullptr)
            Log::Error("asset '{}' is a {}, not the kind asked for", name, a->Type().Name());
        return t;
    }

    /// A content file's text; nullopt (and a log line) when it cannot be read.
    std::optional<std::string> ReadText(std::string_view relativePath);
    /// A content file parsed as JSON; nullopt and `error` when missing or malformed.
    std::optional<nlohmann::json> ReadJson(std::string_view relativePath, std::string& error);

    /// Tests and tools: a file served from memory instead of disk (same relative path form).
    void AddFile(std::string relativePath, std::string text);
    /// Re-reads project.json (after AddFile of a project file).
    void ReloadProject();

private:
    friend class ContentLoader;
    Engine& engine;
    std::string directory;
    nlohmann::json project;
    std::vector<std::string> sceneNames;
    std::map<std::string, int, std::less<>> layers;
    std::unordered_map<std::string, std::string> memoryFiles;
    std::unordered_map<std::string, GameObject*> templates;
    std::unordered_map<std::string, std::unique_ptr<DataAsset>> assets;
};

}  // namespace Platform
