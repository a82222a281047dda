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
//
// The library builds object trees and hands them out unattached (scenes, BuildObject) or keeps them
// (templates); it never puts anything into a scene, which is the engine's part. What it reads of
// project.json goes into the ProjectSettings it was given, where the engine's systems find it.
#include <nlohmann/json.hpp>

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
class ProjectSettings;

class ContentLibrary {
public:
    /// Reads `directory`/project.json into `project` at once. Objects it builds belong to `engine`,
    /// which it only hands to their constructors. Both must outlive the library.
    ContentLibrary(Engine& engine, ProjectSettings& project, std::string directory);
    ~ContentLibrary();

    /// The content folder read from.
    const std::string& Directory() const { return directory; }

    /// Number of scenes in the build list of project.json.
    int SceneCount() const;
    /// Name of a build-list scene; empty when out of range.
    std::string SceneName(int buildIndex) const;
    /// Build index of a scene name; -1 when it is not in the build list.
    int SceneIndex(std::string_view name) const;
    /// Layer number of a layer name as content files give it (project table or built-in); -1 when unknown.
    int LayerFromName(std::string_view name) const;

    /// The root objects of a build-list scene in file order, not live and in no scene; nullopt and
    /// `error` on failure.
    std::optional<std::vector<std::unique_ptr<GameObject>>> BuildScene(int buildIndex, std::string& error);
    /// Builds one object tree from JSON in the object form, not live; nullptr and `error` on failure.
    std::unique_ptr<GameObject> BuildObject(const nlohmann::json& object, const std::string& fileName,
                                            std::string& error);

    /// The root of a template, loaded on first use; nullptr (and a log line) when it cannot be loaded.
    GameObject* Template(std::string_view name);
    /// The root of a template, loaded on first use; nullptr and `error` when it cannot be loaded.
    GameObject* Template(std::string_view name, std::string& error);
    /// Tests and tools: keeps a template built in code (not live, never updated) as long as the
    /// library; Template() does not find it by name. Returns the kept root.
    GameObject& AddTemplate(std::unique_ptr<GameObject> root);
    /// A data asset, loaded on first use; nullptr (and a log line) when it cannot be loaded.
    DataAsset* Asset(std::string_view name);
    /// A data asset, loaded on first use; nullptr and `error` when it cannot be loaded.
    DataAsset* Asset(std::string_view name, std::string& error);
    /// A data asset of kind T; nullptr (and a log line) when missing or of another kind.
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
    /// Tests and tools: stops serving `relativePath` from memory and forgets the template or asset
    /// loaded from it, so that its next use reads the path afresh. Nothing built may still refer to
    /// that template or asset.
    void RemoveFile(std::string_view relativePath);
    /// Re-reads project.json into the project settings (after AddFile of a project file); systems
    /// made before keep what they read.
    void ReloadProject();

private:
    friend class ContentLoader;
    Engine& engine;  // passed to the objects it builds, never called
    ProjectSettings& project;
    std::string directory;
    std::unordered_map<std::string, std::string> memoryFiles;
    std::unordered_map<std::string, std::unique_ptr<DataAsset>> assets;
    // Templates go before the assets they may refer to (members die in reverse order).
    std::unordered_map<std::string, std::unique_ptr<GameObject>> templates;
    std::vector<std::string> building;  // templates whose objects are being built, outermost first
    std::vector<std::unique_ptr<GameObject>> builtTemplates;
};

}  // namespace Platform
