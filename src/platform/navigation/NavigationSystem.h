#pragma once
// The navigation of the active scene: its grid (from a GridGraphComponent in the scene, or made in
// code), the obstacles the grid is baked from, and the path search that agents share.
//
// Baking: the grid is baked when it is made; obstacles enabled or disabled afterwards (a scene's
// walls wake up after its grid, in file order) mark it stale, and the next use of Graph() bakes it
// again. A bake starts from an all-walkable grid, so cells changed by hand are lost by it.
//
// Static colliders (no rigid body, not a character mover) on the project's "Walls" layer block the
// cells they overlap, through the extra blocked test that the system installs when it is made; a
// static collider coming, going or changing makes the grid stale like an obstacle does.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/GridGraph.h"
#include "platform/navigation/PathFinder.h"

namespace Platform {

class GridGraphComponent;
class NavObstacle;
class PhysicsWorld;

class NavigationSystem : public EngineSystem {
public:
    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem() override;

    /// The scene's grid, baked and current; nullptr when the scene has none.
    GridGraph* Graph();
    /// Makes a grid in code for the active scene, replacing any other, and bakes it at once. It is
    /// dropped when that scene unloads.
    GridGraph& CreateGraph(const GridGraphSettings& settings);
    /// Bakes the grid again now.
    void Rebake();
    /// The name of the layer whose static colliders block the grid.
    static constexpr const char* WallsLayerName = "Walls";

    /// A further per-cell test asked at every bake, replacing the one that asks the physics world
    /// for static colliders on the walls layer; an empty function removes it. Marks the grid stale.
    void SetExtraBlockedTest(CellBlockedTest test);
    /// Changes whenever the grid is replaced or its walkability changes (agents re-plan on it).
    std::uint64_t GraphVersion();

    /// A path over the grid between two world points, as corner points from `from` to its end,
    /// straightened wherever a straight walk keeps `clearance` metres from blocked cells. A start
    /// off the walkable floor begins at the nearest walkable node; an unreachable or unwalkable
    /// target ends at the reachable node nearest to it (Partial). Failed, with no points, when
    /// there is no grid or nothing walkable.
    PathStatus FindPath(const glm::vec3& from, const glm::vec3& to, float clearance,
                        std::vector<glm::vec3>& outPoints);
    /// The shared A* (its buffers fit the current grid).
    PathFinder& Finder() { return finder; }

    // ---- used by the navigation components ----
    void AttachGraph(GridGraphComponent& component);
    void DetachGraph(GridGraphComponent& component);
    void AddObstacle(NavObstacle& obstacle);
    void RemoveObstacle(NavObstacle& obstacle);
    void BeforeSceneUnload(Scene& scene) override;

private:
    void ReplaceGraph(std::unique_ptr<GridGraph> next, Scene* scene);
    void BakeNow();
    bool StaticCollidersChanged();
    std::uint32_t WallsMask();
    bool WallColliderBlocks(const glm::vec3& cellCentre, const glm::vec3& halfExtents) const;

    Engine& engine;
    std::unique_ptr<GridGraph> graph;
    Scene* graphScene = nullptr;           // the scene the grid belongs to
    GridGraphComponent* source = nullptr;  // the component that made it; nullptr when made in code
    std::vector<NavObstacle*> obstacles;   // enabled obstacles, in the order they were enabled
    CellBlockedTest extraTest;
    bool stale = false;
    std::uint64_t bakedStaticVersion = 0;  // the physics world's static colliders the grid saw
    PhysicsWorld* bakePhysics = nullptr;   // set only while a bake runs
    std::uint32_t bakeWallMask = 0;
    // Asked before every path search: the physics world once it exists (systems live as long as the
    // engine) and the Walls layer's mask (the project's layer table is read once, at start).
    PhysicsWorld* physics = nullptr;
    std::uint32_t wallsMask = 0;
    bool wallsMaskKnown = false;
    std::uint64_t replacements = 0;
    PathFinder finder;
    std::vector<int> scratchNodes;
    std::vector<glm::vec3> scratchPoints;
};

}  // namespace Platform
