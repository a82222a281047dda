#pragma once
// The project-wide settings of project.json that the engine and its systems read: the build list of
// scenes, the layer table, and one section per system ("physics", "audio", "application", ...).
//
// The engine owns one; the content library fills it whenever it reads the project file, so a system
// made after a reload sees the new settings. Each system validates its own section: this class only
// hands sections out, so adding a setting to a system never touches the engine.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class ProjectSettings {
public:
    /// Settings of a project without a project file: no scenes, the built-in layers only.
    ProjectSettings();

    /// Replaces every setting with those of a parsed project file; entries of the wrong kind are skipped.
    void Read(nlohmann::json project);

    /// Number of scenes in the build list.
    int SceneCount() const { return static_cast<int>(sceneNames.size()); }
    /// Name of a build-list scene; empty when out of range.
    std::string SceneName(int buildIndex) const;
    /// Build index of a scene name; -1 when it is not in the build list.
    int SceneIndex(std::string_view name) const;

    /// Layer number of a layer name from the project (or a built-in one); -1 when unknown.
    int LayerFromName(std::string_view name) const;
    /// Name of a layer number; empty when the layer has no name.
    std::string LayerName(int layer) const;

    /// One top-level section of the project file; nullptr when the project has none of that name.
    const nlohmann::json* Section(std::string_view name) const;

private:
    nlohmann::json document;  // always an object
    std::vector<std::string> sceneNames;
    std::map<std::string, int, std::less<>> layers;
};

}  // namespace Platform
