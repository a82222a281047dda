/*
 * Turns a parsed project document into the scene list and layer table that the lookups search, and
 * keeps the document itself so that Section can hand out parts of it. Read replaces all three
 * together, so a pointer obtained from Section must not be kept across a later Read.
 */
#include "platform/core/ProjectSettings.h"

namespace Platform {

namespace {
// Layers every project has, whether its file names them or not.
const std::map<std::string, int, std::less<>>& BuiltInLayers() {
    static const std::map<std::string, int, std::less<>> builtIn = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    return builtIn;
}
}  // namespace

ProjectSettings::ProjectSettings() : document(nlohmann::json::object()), layers(BuiltInLayers()) {}

void ProjectSettings::Read(nlohmann::json project) {
    document = project.is_object() ? std::move(project) : nlohmann::json::object();
    sceneNames.clear();
    // Restarting from the built-ins drops the previous project's layers; a file entry of the same
    // name then overrides, so "Water": 7 moves Water from 4 to 7.
    layers = BuiltInLayers();
    if (auto s = document.find("scenes"); s != document.end() && s->is_array()) {
        // Skipped entries take no index: ["A", 3, "B"] gives B build index 1.
        for (const auto& name : *s)
            if (name.is_string())
                sceneNames.push_back(name.get<std::string>());
    }
    if (auto l = document.find("layers"); l != document.end() && l->is_object()) {
        for (auto it = l->begin(); it != l->end(); ++it)
            if (it->is_number_integer())
                layers[it.key()] = it->get<int>();
    }
}

std::string ProjectSettings::SceneName(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount())
        return {};
    return sceneNames[static_cast<std::size_t>(buildIndex)];
}

int ProjectSettings::SceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < sceneNames.size(); ++i)
        if (sceneNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

int ProjectSettings::LayerFromName(std::string_view name) const {
    auto it = layers.find(name);
    return it == layers.end() ? -1 : it->second;
}

std::string ProjectSettings::LayerName(int layer) const {
    // The map iterates in name order, so if Boss and Enemy both have number 8, the result is Boss.
    for (const auto& [name, number] : layers)
        if (number == layer)
            return name;
    return {};
}

const nlohmann::json* ProjectSettings::Section(std::string_view name) const {
    auto it = document.find(name);
    return it == document.end() ? nullptr : &*it;
}

}  // namespace Platform
