/*
 * Owns the single navigation grid, keeps it in step with obstacles and static wall colliders, and
 * finds straightened paths on it. Obstacle changes only mark the grid stale; the next call to
 * Graph() does the bake, so many changes cost one bake. A grid comes either from a component,
 * remembered in `source`, or from code, in which case it belongs to a scene.
 */
#include "platform/navigation/NavigationSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/navigation/GridGraphComponent.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {

NavigationSystem::NavigationSystem(Engine& engine) : engine(engine) {
    // The lambda keeps `this`, so it is only valid while this object stays at the same address.
    extraTest = [this](const glm::vec3& centre, const glm::vec3& half) {
        return WallColliderBlocks(centre, half);
    };
}

NavigationSystem::~NavigationSystem() = default;

// May bake before returning, and gives null when there is no grid. The pointer lasts only until
// the grid is replaced.
GridGraph* NavigationSystem::Graph() {
    if (graph && (stale || StaticCollidersChanged()))
        BakeNow();
    return graph.get();
}

bool NavigationSystem::StaticCollidersChanged() {
    if (physics == nullptr)
        physics = engine.FindSystem<PhysicsWorld>();
    return physics != nullptr && physics->StaticVersion(WallsMask()) != bakedStaticVersion;
}

// Looked up once and kept. The separate flag lets a mask of 0 count as a known answer too.
std::uint32_t NavigationSystem::WallsMask() {
    if (!wallsMaskKnown) {
        wallsMask = PhysicsWorld::LayerBit(engine.Project().LayerFromName(WallsLayerName));
        wallsMaskKnown = true;
    }
    return wallsMask;
}

// Answers only during BakeNow(), which sets `bakePhysics` and clears it afterwards; at other times
// it returns false.
bool NavigationSystem::WallColliderBlocks(const glm::vec3& cellCentre, const glm::vec3& halfExtents) const {
    return bakePhysics != nullptr && bakeWallMask != 0 &&
           bakePhysics->StaticColliderOverlapsBox(cellCentre, halfExtents, bakeWallMask);
}

GridGraph& NavigationSystem::CreateGraph(const GridGraphSettings& settings) {
    ReplaceGraph(std::make_unique<GridGraph>(settings), &engine.ActiveScene());
    // With no source, a component whose grid was just replaced can't remove this one when it
    // detaches.
    source = nullptr;
    BakeNow();
    return *graph;
}

void NavigationSystem::Rebake() {
    if (graph)
        BakeNow();
}

// Replaces the wall collider test set up in the constructor; an empty function leaves only the
// obstacle boxes.
void NavigationSystem::SetExtraBlockedTest(CellBlockedTest test) {
    extraTest = std::move(test);
    stale = true;
}

// A new grid counts its versions from 1 again, so the number of replacements goes into the bits
// from 40 up. Two grids that are both at version 2 thus still give different values. Graph() runs
// first so that a bake that is due is included.
std::uint64_t NavigationSystem::GraphVersion() {
    GridGraph* g = Graph();
    return (replacements << 40) ^ (g != nullptr ? g->Version() : 0);
}

// Leaves `source` to the caller and clears `stale`, so a caller that passes a new grid has to bake
// it straight away.
void NavigationSystem::ReplaceGraph(std::unique_ptr<GridGraph> next, Scene* scene) {
    graph = std::move(next);
    graphScene = scene;
    ++replacements;
    stale = false;
}

// Needs a grid to exist. It reads every registered obstacle through its raw pointer, so an
// obstacle must be removed before it is destroyed.
void NavigationSystem::BakeNow() {
    std::vector<NavBox> boxes;
    boxes.reserve(obstacles.size());
    for (const NavObstacle* o : obstacles)
        boxes.push_back(o->WorldBounds());
    bakePhysics = engine.FindSystem<PhysicsWorld>();
    bakeWallMask = 0;
    if (bakePhysics != nullptr) {
        // One sync for the whole bake: the per-cell test then reads the colliders as they stand.
        bakePhysics->SyncTransforms();
        bakeWallMask = WallsMask();
        // Recorded after the sync and with the same mask that StaticCollidersChanged() uses;
        // otherwise the next Graph() call could bake again without need.
        bakedStaticVersion = bakePhysics->StaticVersion(bakeWallMask);
    }
    graph->Bake(boxes, extraTest);
    bakePhysics = nullptr;
    stale = false;
}

void NavigationSystem::AttachGraph(GridGraphComponent& component) {
    if (graph && source != &component) {
        Log::Warning("navigation: '{}' replaces the grid already in use; a scene has one grid",
                     component.gameObject().Name());
    }
    ReplaceGraph(std::make_unique<GridGraph>(component.Settings()), component.gameObject().GetScene());
    source = &component;
    BakeNow();
}

void NavigationSystem::DetachGraph(GridGraphComponent& component) {
    // A component whose grid was replaced earlier must not take down its successor.
    if (source != &component)
        return;
    ReplaceGraph(nullptr, nullptr);
    source = nullptr;
}

void NavigationSystem::AddObstacle(NavObstacle& obstacle) {
    obstacles.push_back(&obstacle);
    stale = true;
}

void NavigationSystem::RemoveObstacle(NavObstacle& obstacle) {
    std::erase(obstacles, &obstacle);
    stale = true;
}

void NavigationSystem::BeforeSceneUnload(Scene& scene) {
    // A grid made by a component goes with the component; one made in code goes with its scene.
    if (graph && source == nullptr && graphScene == &scene)
        ReplaceGraph(nullptr, nullptr);
}

PathStatus NavigationSystem::FindPath(const glm::vec3& from, const glm::vec3& to, float clearance,
                                      std::vector<glm::vec3>& outPoints) {
    outPoints.clear();
    GridGraph* g = Graph();
    if (g == nullptr)
        return PathStatus::Failed;

    int x = 0, z = 0;
    int start = -1;
    // Uses the cell under `from` when it is open, else the nearest open one; a negative index
    // means that nothing is walkable.
    if (g->CellOf(from, x, z) && g->Walkable(x, z))
        start = g->Index(x, z);
    else
        start = g->NearestNode(from, true).index;
    if (start < 0)
        return PathStatus::Failed;

    int goal = -1;
    bool exactEnd = false;
    if (g->CellOf(to, x, z) && g->AreConnected(start, g->Index(x, z))) {
        goal = g->Index(x, z);
        exactEnd = true;
    } else {
        // `start` is walkable and reaches itself, so there is a goal even when `to` is cut off.
        goal = g->NearestReachableNode(to, start).index;
    }
    const PathStatus found = finder.Search(*g, start, goal, scratchNodes);
    if (found == PathStatus::Failed)
        return found;
    // Ending anywhere but at `to` is reported as partial, even if the search reached its goal
    // node.
    const PathStatus status = exactEnd ? found : PathStatus::Partial;

    auto& pts = scratchPoints;
    pts.clear();
    pts.push_back(from);
    for (int n : scratchNodes)
        pts.push_back(g->NodeAt(n).position);
    if (exactEnd)
        pts.push_back(glm::vec3(to.x, g->Center().y, to.z));

    // Greedy straightening: from each kept corner, skip every point that can be reached in a
    // straight, clear line. The kept corners are node middles, so a failed shortcut always falls
    // back to the grid path itself.
    outPoints.push_back(pts[0]);
    std::size_t anchor = 0;
    // If point 0 sees 2 but not 3, point 2 is kept and becomes the anchor for testing 4. When
    // `from` lies in a blocked cell, no line from it is clear, so the first node is kept.
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        if (g->IsClearLine(pts[anchor], pts[i + 1], clearance))
            continue;
        outPoints.push_back(pts[i]);
        anchor = i;
    }
    outPoints.push_back(pts.back());
    return status;
}

}  // namespace Platform
