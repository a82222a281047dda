#pragma once
// A scene: the root objects loaded from one scene file (or made at run time) that live and die together.
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name(std::move(name)), buildIndex(buildIndex) {}
    ~Scene();

    const std::string& Name() const { return name; }
    /// Position in the project's build list; -1 for scenes made at run time.
    int BuildIndex() const { return buildIndex; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }

private:
    friend class Engine;
    std::string name;
    int buildIndex;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace Platform
