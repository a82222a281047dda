/*
 * Builds two fixed scenes out of content templates and hand-made boxes, without loading any level.
 * Each template is read as JSON, cut down recursively to its drawn and animated parts, given a new
 * place and facing, then turned into live objects that the engine owns. The camera, light and
 * floor go in before the figures, and the first object that cannot be read or built ends the build
 * with false. Positions, and in the crowd the choice of template and pose, follow from the loop
 * index alone, so the layout is the same on every run.
 */
#include "app/CrowdScene.h"

#include <array>
#include <memory>
#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace App {

namespace {

// Every kind of character in the game, three of each.
constexpr std::array<std::string_view, 10> characterTemplates = {
    "Hero",
    "Enemies/MeleeEnemy",
    "Enemies/ShotEnemy",
    "Enemies/FanShotEnemy",
    "Enemies/TouchMeleeEnemy",
    "Enemies/Chemicalman",
    "Enemies/Chicken",
    "Bosses/Boss1",
    "Bosses/Boss2",
    "Bosses/Boss3",
};
// Build cycles through these by index, so 300 shots give 50 of each.
constexpr std::array<std::string_view, 6> bulletTemplates = {
    "Bullets/EnemyBullet",   "Bullets/PistolBullet",   "Bullets/RifleBullet",
    "Bullets/ShotgunBullet", "Bullets/EnemyFanBullet", "Bullets/EnemyBossBullet",
};

// A component without a type reads as an empty string and is dropped like any other kind not named
// here.
bool IsKept(const nlohmann::json& component) {
    const auto type = component.value("type", std::string());
    return type == "MeshRenderer" || type == "Animator";
}

// The arena of the first level, built as plain boxes: floor, walls and a few pieces of cover.
nlohmann::json Box(const char* name, glm::vec3 position, glm::vec3 scale, const char* palette) {
    return {
        {"name", name},
        {"position", {position.x, position.y, position.z}},
        {"scale", {scale.x, scale.y, scale.z}},
        {"components", {{{"type", "MeshRenderer"}, {"fields", {{"mesh", "Cube"}, {"palette", palette}}}}}}};
}

// The numbers fit together if Cube is one unit wide and centred on its position. The floor then
// spans x -8 to 8 and z -5 to 25, and a wall 0.5 thick centred at 8.25 has its inner face at 8,
// flush with the floor's edge. The side walls are 31 long, not 30, to close the corners: 30 plus
// half a unit at each end.
nlohmann::json Arena() {
    nlohmann::json children = nlohmann::json::array();
    children.push_back(Box("Floor", {0, 0, 10}, {16, 0.2f, 30}, "Floor"));
    children.push_back(Box("Wall West", {-8.25f, 0.75f, 10}, {0.5f, 1.5f, 31}, "Wall"));
    children.push_back(Box("Wall East", {8.25f, 0.75f, 10}, {0.5f, 1.5f, 31}, "Wall"));
    children.push_back(Box("Wall South", {0, 0.75f, -5.25f}, {16, 1.5f, 0.5f}, "Wall"));
    children.push_back(Box("Wall North", {0, 0.75f, 25.25f}, {16, 1.5f, 0.5f}, "Wall"));
    children.push_back(Box("Cover Left", {-4.5f, 0.6f, 15}, {2, 1.2f, 1}, "Wall"));
    children.push_back(Box("Cover Right", {4.5f, 0.6f, 15}, {2, 1.2f, 1}, "Wall"));
    return {{"name", "Arena"}, {"children", children}};
}

// The camera and the sun both show scenes are seen by: the default camera of a level.
nlohmann::json StageCamera() {
    return {{"name", "Main Camera"},
            {"tag", "MainCamera"},
            {"position", {0, 13.5, -4}},
            {"rotation", {54, 0, 0}},
            {"components", {{{"type", "Camera"}, {"fields", {{"fieldOfView", 60}}}}}}};
}

nlohmann::json StageLight() {
    return {
        {"name", "Sun"},
        {"rotation", {50, -30, 0}},
        {"components",
         {{{"type", "DirectionalLight"}, {"fields", {{"color", {1.0, 0.96, 0.88}}, {"intensity", 1.0}}}}}}};
}

// Builds `object` into `scene`; nullptr (logged under `what`) when it cannot be built.
Platform::GameObject* AddTo(Platform::Engine& engine, Platform::Scene& scene, const nlohmann::json& object,
                            const std::string& file, const char* what) {
    std::string error;
    auto root = engine.Content().BuildObject(object, file, error);
    if (!root) {
        Platform::Log::Error("{}: {} cannot be built: {}", what, file, error);
        return nullptr;
    }
    // The pointer is taken before ownership moves to the engine; afterwards root is empty. Callers
    // get a view of the object and must not delete it.
    Platform::GameObject* built = root.get();
    engine.AddLiveTree(std::move(root), &scene, nullptr);
    return built;
}

}  // namespace

// A template read and reduced to what is drawn; null (logged under `what`) when it cannot be read.
nlohmann::json CrowdScene::ReducedTemplate(Platform::ContentLibrary& content, const std::string& name,
                                           const char* what) {
    std::string error;
    auto tree = content.ReadJson("templates/" + name + ".json", error);
    // The error text comes from ReadJson when the template itself is missing, or from Reduce when
    // one nested inside it is. Both end as null, so a single check covers them.
    nlohmann::json reduced = tree ? Reduce(content, *tree, error) : nlohmann::json();
    if (reduced.is_null())
        Platform::Log::Error("{}: template {} cannot be read: {}", what, name, error);
    return reduced;
}

// Works down the tree recursively and returns null on failure, which each level passes up, so one
// unreadable nested template fails the whole object rather than leaving a gap in it.
nlohmann::json CrowdScene::Reduce(Platform::ContentLibrary& content, const nlohmann::json& object,
                                  std::string& error) {
    nlohmann::json out;
    // A reference starts from its reduced template, which may itself be a reference. Components
    // written on the referencing object are not read on this path.
    if (auto t = object.find("template"); t != object.end() && t->is_string()) {
        auto tree = content.ReadJson("templates/" + t->get<std::string>() + ".json", error);
        if (!tree)
            return {};
        out = Reduce(content, *tree, error);
        if (out.is_null())
            return {};
    } else {
        nlohmann::json components = nlohmann::json::array();
        for (const auto& c : object.value("components", nlohmann::json::array()))
            if (IsKept(c))
                components.push_back(c);
        // An object left without components is still kept, since its position, rotation and scale
        // place the children below it.
        if (!components.empty())
            out["components"] = std::move(components);
    }
    // A reference to a template places and names its copy; its own children come after the template's.
    for (const char* key : {"name", "position", "rotation", "scale", "active"})
        if (auto v = object.find(key); v != object.end())
            out[key] = *v;
    // For a reference, out may already hold the template's children, and these are appended to
    // them. Where there are none yet, the first push_back turns the missing entry into an array.
    for (const auto& child : object.value("children", nlohmann::json::array())) {
        nlohmann::json reduced = Reduce(content, child, error);
        if (reduced.is_null())
            return {};
        out["children"].push_back(std::move(reduced));
    }
    return out;
}

// Adds the stage, then the characters, then the shots. On failure it returns at once and does not
// take out what was already added.
bool CrowdScene::Build(Platform::Engine& engine) {
    Platform::ContentLibrary& content = engine.Content();
    Platform::Scene& scene = engine.NewScene("Crowd");
    // Passes on the built object rather than a bool, because the character loop needs it to reach
    // the animators.
    auto add = [&](const nlohmann::json& object, const std::string& file) {
        return AddTo(engine, scene, object, file, "crowd");
    };
    if (!add(StageCamera(), "crowd camera") || !add(StageLight(), "crowd light") ||
        !add(Arena(), "crowd arena"))
        return false;

    // Six across and five deep over the middle of the floor, facing the camera; every other one runs.
    for (int i = 0; i < CharacterCount; ++i) {
        // Thirty characters over ten templates: index 13 takes entry 3, and indices 3, 13 and 23
        // share it.
        const std::string name(characterTemplates[static_cast<std::size_t>(i) % characterTemplates.size()]);
        nlohmann::json reduced = ReducedTemplate(content, name, "crowd");
        if (reduced.is_null())
            return false;
        // Index 13 is column 1, row 2, which gives x = -6.0 + 2.4 = -3.6 and z = 3.0 + 6.4 = 9.4.
        const int column = i % 6, row = i / 6;
        // The index keeps the copies' names apart, as in "Hero 0", "Hero 10" and "Hero 20". From
        // here on the template's own root placement is overwritten.
        reduced["name"] = name + " " + std::to_string(i);
        reduced["position"] = {-6.0 + 2.4 * column, 1.05, 3.0 + 3.2 * row};  // as the hero stands
        reduced["rotation"] = {0, 180, 0};
        // Shows the copy even if its template is stored inactive.
        reduced["active"] = true;
        Platform::GameObject* character = add(reduced, "templates/" + name + ".json");
        if (character == nullptr)
            return false;
        // Ten templates is an even number, so the three copies of a kind share one pose: the hero
        // at 0, 10 and 20 stands, the entry after it at 1, 11 and 21 runs. An odd number of
        // templates would mix poses within a kind.
        const bool runs = i % 2 == 1;
        // Animators may sit on child objects, so the whole tree is searched. Controllers differ in
        // which speed parameter they have, hence the check before each is set.
        for (Platform::Animator* animator : character->GetComponentsInChildren<Platform::Animator>()) {
            for (const char* speed : {"Speed", "MoveSpeed"})
                if (animator->HasParameter(speed))
                    animator->SetFloat(speed, runs ? 1.0f : 0.0f);
        }
    }

    // Shots in a lattice over the whole floor, at the height they fly at.
    for (int i = 0; i < BulletCount; ++i) {
        const std::string name(bulletTemplates[static_cast<std::size_t>(i) % bulletTemplates.size()]);
        nlohmann::json reduced = ReducedTemplate(content, name, "crowd");
        if (reduced.is_null())
            return false;
        // Twenty across and fifteen deep, x from -7.2 to 7.24 and z from 0.5 to 22.9, inside the
        // walls. Index 47 is column 7, row 2: x = -1.88, z = 3.7.
        const int column = i % 20, row = i / 20;
        reduced["name"] = name + " " + std::to_string(i);
        reduced["position"] = {-7.2 + 0.76 * column, 0.9, 0.5 + 1.6 * row};
        reduced["rotation"] = {0, 0, 0};
        reduced["active"] = true;
        if (add(reduced, "templates/" + name + ".json") == nullptr)
            return false;
    }
    return true;
}

// Uses the same stage as the crowd but with the floor alone, so no wall or cover hides a figure.
// No animator parameter is set here.
bool CrowdScene::BuildLineup(Platform::Engine& engine) {
    Platform::ContentLibrary& content = engine.Content();
    Platform::Scene& scene = engine.NewScene("Lineup");
    auto add = [&](const nlohmann::json& object, const std::string& file) {
        return AddTo(engine, scene, object, file, "lineup") != nullptr;
    };
    const nlohmann::json floor = {{"name", "Arena"},
                                  {"children", {Box("Floor", {0, 0, 10}, {16, 0.2f, 30}, "Floor")}}};
    if (!add(StageCamera(), "lineup camera") || !add(StageLight(), "lineup light") ||
        !add(floor, "lineup floor"))
        return false;
    // The enemy kinds follow the hero in the crowd's list; 2.4 apart, across the middle of the view.
    for (std::size_t i = 1; i <= 6; ++i) {
        // The index goes straight into the shared list, so reordering characterTemplates changes
        // who appears here and in what order.
        const std::string name(characterTemplates[i]);
        nlohmann::json reduced = ReducedTemplate(content, name, "lineup");
        if (reduced.is_null())
            return false;
        // Runs from x = -6 for the first to 6 for the sixth, centred on the camera's x of 0. Names
        // stay as the templates give them, since each kind appears once.
        reduced["position"] = {-6.0 + 2.4 * static_cast<double>(i - 1), 1.0, 6.0};
        reduced["rotation"] = {0, 180, 0};
        reduced["active"] = true;
        if (!add(reduced, "templates/" + name + ".json"))
            return false;
    }
    return true;
}

}  // namespace App
