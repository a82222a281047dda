#pragma once
// `gunarena play --crowd`: a fixed scene for measuring the window rather than playing. An arena with
// 30 characters of every kind (the hero, the six enemy kinds, the bosses), each as its template
// looks and animates, standing or running in place, and 300 shots hanging over the floor between
// them. Only what is seen and animated is kept from each template (meshes and animators), so nothing
// moves, fights or dies, and every run shows the same frames. The game's flow (menus, levels) does
// not run.
#include <nlohmann/json.hpp>
#include <string>

namespace Platform {
class ContentLibrary;
class Engine;
}  // namespace Platform

namespace App {

class CrowdScene {
public:
    static constexpr int CharacterCount = 30;
    static constexpr int BulletCount = 300;

    /// Makes the crowd the engine's active scene; false (logged) when a template cannot be read.
    static bool Build(Platform::Engine& engine);
    /// `play --lineup`: one of each enemy kind in a row across a bare floor, facing the camera and
    /// standing still, in the order of the enemy templates (for judging their silhouettes). False
    /// (logged) when a template cannot be read.
    static bool BuildLineup(Platform::Engine& engine);

    /// The object form of `object` reduced to what is seen and animated: components other than mesh
    /// renderers and animators are dropped, and template references are replaced by their reduced
    /// templates (read through `content`, placed as the reference places them). Empty (and `error`)
    /// when a template cannot be read.
    /// The template `name` (a path under templates/, no extension) read and reduced; null, logged
    /// under `what`, when it cannot be read.
    static nlohmann::json ReducedTemplate(Platform::ContentLibrary& content, const std::string& name,
                                          const char* what);
    static nlohmann::json Reduce(Platform::ContentLibrary& content, const nlohmann::json& object,
                                 std::string& error);
};

}  // namespace App
