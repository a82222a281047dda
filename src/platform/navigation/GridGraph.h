#pragma once
// A flat grid of square cells ("nodes") lying in the horizontal plane at the height of its centre.
// Cell (x, z) covers [corner + x * nodeSize, corner + (x + 1) * nodeSize) on each axis, where the
// corner is `center` minus half the grid; its node sits at the cell's middle. A node is walkable or
// not; walkability comes from a bake (blocked boxes and an optional per-cell test) and may be changed
// by hand afterwards. Agents move between nodes with eight neighbours, never across a wall corner:
// a diagonal step needs both cells beside it walkable.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace Platform {

/// What a grid is made from. Bad values (sizes below 1, a node size that is not positive) are
/// replaced by the defaults with a log line.
struct GridGraphSettings {
    int width = 100;            ///< cells along x
    int depth = 100;            ///< cells along z
    float nodeSize = 1;         ///< metres per cell side
    glm::vec3 center{0};        ///< world position of the grid's middle; nodes lie at its height
    float obstacleMargin = 0;   ///< metres added around every blocked box in x and z (an agent's radius)
    float collisionHeight = 2;  ///< boxes count only when they reach into [center.y, center.y + this]
};

/// An axis-aligned box in world space, as the bake sees a wall or an obstacle.
struct NavBox {
    glm::vec3 min{0};
    glm::vec3 max{0};
};

/// One node as seen from outside: its cell, its index, whether it can be walked on, where it is.
/// `index` is -1 for a node outside the grid (never walkable).
struct GridNode {
    int x = -1;
    int z = -1;
    int index = -1;
    bool walkable = false;
    glm::vec3 position{0};
    bool IsValid() const { return index >= 0; }
};

/// Extra blocking asked per cell during a bake: the cell's middle (at the grid's height) and the
/// half extents of its box up to the collision height. True blocks the cell.
using CellBlockedTest = std::function<bool(const glm::vec3& cellCentre, const glm::vec3& halfExtents)>;

class GridGraph {
public:
    explicit GridGraph(const GridGraphSettings& settings);

    const GridGraphSettings& Settings() const { return settings; }
    int Width() const { return settings.width; }
    int Depth() const { return settings.depth; }
    float NodeSize() const { return settings.nodeSize; }
    glm::vec3 Center() const { return settings.center; }
    int NodeCount() const { return settings.width * settings.depth; }

    /// True when (x, z) is a cell of the grid.
    bool IsInside(int x, int z) const { return x >= 0 && z >= 0 && x < settings.width && z < settings.depth; }
    /// The node of a cell; an invalid node (and a log line) when the cell is outside the grid.
    GridNode Node(int x, int z) const;
    /// The node with this index (0..NodeCount()-1); invalid when out of range.
    GridNode NodeAt(int index) const;
    /// Fast walkability by index; false out of range.
    bool Walkable(int index) const {
        return index >= 0 && index < NodeCount() && walkable[static_cast<std::size_t>(index)] != 0;
    }
    /// Fast walkability by cell; false outside the grid.
    bool Walkable(int x, int z) const { return IsInside(x, z) && walkable[Slot(x, z)] != 0; }
    /// Changes one cell by hand (ignored with a log line outside the grid). A later bake redoes it.
    void SetWalkable(int x, int z, bool value);
    int Index(int x, int z) const { return z * settings.width + x; }

    /// World position of a node (the middle of its cell, at the grid's height).
    glm::vec3 WorldPosition(int x, int z) const;
    glm::vec3 WorldPosition(const GridNode& node) const { return WorldPosition(node.x, node.z); }
    /// The cell holding a world point (height ignored); false when the point is outside the grid.
    bool CellOf(const glm::vec3& world, int& x, int& z) const;
    /// The node closest to a world point (horizontal distance); with `walkableOnly` the closest
    /// walkable one. Invalid only when `walkableOnly` and nothing is walkable.
    GridNode NearestNode(const glm::vec3& world, bool walkableOnly) const;
    /// The walkable node closest to a world point among those reachable from `from` (an index);
    /// invalid when `from` is not walkable.
    GridNode NearestReachableNode(const glm::vec3& world, int from) const;
    /// True when both nodes are walkable and connected by walkable steps.
    bool AreConnected(int a, int b) const;

    /// True when a straight walk from `a` to `b` stays on walkable cells and passes no wall corner,
    /// keeping `clearance` metres to each side. Both points must be on the grid.
    bool IsClearLine(const glm::vec3& a, const glm::vec3& b, float clearance = 0) const;

    /// Makes every cell walkable, then blocks the cells that a box (grown by the obstacle margin)
    /// overlaps and those `test` blocks. Cells that only touch a box's side stay walkable.
    void Bake(const std::vector<NavBox>& boxes, const CellBlockedTest& test = {});
    /// Changes whenever walkability changes (bake or by hand): agents re-plan when it moves on.
    std::uint64_t Version() const { return version; }

private:
    /// Index() as a vector position, for cells inside the grid (whose index is never negative).
    std::size_t Slot(int x, int z) const { return static_cast<std::size_t>(Index(x, z)); }
    void Changed();
    void BuildRegions() const;
    void BuildOpenRadius() const;
    bool InsideOpenSquare(const glm::vec2& from, const glm::vec2& to, float clearanceCells) const;
    int Region(int index) const;
    template <typename Accept>
    GridNode NearestMatching(const glm::vec3& world, Accept&& accept) const;

    GridGraphSettings settings;
    std::vector<std::uint8_t> walkable;  // one per node, row by row (z major)
    std::uint64_t version = 1;
    // Connected areas, labelled lazily for the reachability queries; -1 on unwalkable nodes.
    // Four-neighbour labelling is exact here: a diagonal step needs both side cells walkable.
    mutable std::vector<int> regions;
    mutable bool regionsValid = false;
    // Per node, the largest r such that every cell within r cells of it (a square of side 2r + 1)
    // is on the grid and walkable; -1 on unwalkable nodes, capped at 127. Built lazily for the
    // clear-line tests, which then accept a short line in the open without walking it.
    mutable std::vector<std::int8_t> openRadius;
    mutable bool openRadiusValid = false;
};

}  // namespace Platform
