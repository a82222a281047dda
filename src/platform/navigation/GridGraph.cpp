/*
 * Keeps a flat grid of open and blocked cells and answers questions about it: which cell holds a
 * point, which matching cell is nearest, which cells connect, and whether a straight walk stays
 * clear. Bake() and SetWalkable() change the cells and then call Changed(), which raises the
 * version and drops two derived tables, the region labels and the open radii. Const queries
 * rebuild a dropped table when they next need it, so even reading can write shared state and one
 * grid must not be queried from several threads at once.
 */
#include "platform/navigation/GridGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/Log.h"

namespace Platform {

namespace {

// Larger grids would cost more memory and search time than an arena ever needs.
constexpr int kMaxCells = 4096;

// Runs before the cell array is sized, so the rest of the class can divide by the node size and
// multiply the sides: at most 4096 x 4096 = 16,777,216 cells, which fits an int. One bad side
// replaces both, so 0 x 50 becomes 100 x 100.
GridGraphSettings Checked(GridGraphSettings s) {
    const GridGraphSettings defaults;
    if (s.width < 1 || s.width > kMaxCells || s.depth < 1 || s.depth > kMaxCells) {
        Log::Error("grid graph: size {} x {} is outside 1..{}; using {} x {}", s.width, s.depth, kMaxCells,
                   defaults.width, defaults.depth);
        s.width = defaults.width;
        s.depth = defaults.depth;
    }
    // The negated comparison also catches NaN, which fails every ordered comparison; the margin
    // test below does the same.
    if (!(s.nodeSize > 0) || !std::isfinite(s.nodeSize)) {
        Log::Error("grid graph: node size {} must be above 0; using {}", s.nodeSize, defaults.nodeSize);
        s.nodeSize = defaults.nodeSize;
    }
    if (!(s.obstacleMargin >= 0)) {
        Log::Error("grid graph: obstacle margin {} must not be negative; using 0", s.obstacleMargin);
        s.obstacleMargin = 0;
    }
    return s;
}

}  // namespace

// `settings` has to stay declared before `walkable` in the class, because members are initialised
// in declaration order and the cell count is taken from the checked settings. Every cell starts
// open.
GridGraph::GridGraph(const GridGraphSettings& input)
    : settings(Checked(input)), walkable(static_cast<std::size_t>(settings.width * settings.depth), 1) {}

GridNode GridGraph::Node(int x, int z) const {
    if (!IsInside(x, z)) {
        Log::Warning("grid graph: node ({}, {}) is outside the {} x {} grid", x, z, settings.width,
                     settings.depth);
        return {};
    }
    return NodeAt(Index(x, z));
}

// Reverses Index(): with a width of 100, index 205 gives x = 5 and z = 2. An index out of range
// gives an invalid node without a log line, and NearestMatching relies on that when it passes -1
// for "nothing matched".
GridNode GridGraph::NodeAt(int index) const {
    if (index < 0 || index >= NodeCount())
        return {};
    GridNode n;
    n.x = index % settings.width;
    n.z = index / settings.width;
    n.index = index;
    n.walkable = walkable[static_cast<std::size_t>(index)] != 0;
    n.position = WorldPosition(n.x, n.z);
    return n;
}

void GridGraph::SetWalkable(int x, int z, bool value) {
    if (!IsInside(x, z)) {
        Log::Warning("grid graph: cannot change node ({}, {}) outside the {} x {} grid", x, z, settings.width,
                     settings.depth);
        return;
    }
    auto& cell = walkable[Slot(x, z)];
    // Writing the value a cell already has leaves the version and the derived tables alone, so
    // nobody re-plans for nothing.
    if ((cell != 0) == value)
        return;
    cell = value ? 1 : 0;
    Changed();
}

// The 0.5 moves from a cell's low corner to its middle, and half the grid is taken off to centre
// it. With 100 cells of size 1 around 0, cell 0 lies at -49.5 and cell 99 at 49.5.
glm::vec3 GridGraph::WorldPosition(int x, int z) const {
    const float s = settings.nodeSize;
    return {
        settings.center.x + (static_cast<float>(x) + 0.5f - 0.5f * static_cast<float>(settings.width)) * s,
        settings.center.y,
        settings.center.z + (static_cast<float>(z) + 0.5f - 0.5f * static_cast<float>(settings.depth)) * s};
}

bool GridGraph::CellOf(const glm::vec3& world, int& x, int& z) const {
    const float fx =
        (world.x - settings.center.x) / settings.nodeSize + 0.5f * static_cast<float>(settings.width);
    const float fz =
        (world.z - settings.center.z) / settings.nodeSize + 0.5f * static_cast<float>(settings.depth);
    if (!std::isfinite(fx) || !std::isfinite(fz))
        return false;
    // Rounds down, not towards zero: -0.3 becomes -1 and is refused, while a plain cast would put
    // it in cell 0. `x` and `z` are written even when the cell turns out to be outside the grid.
    x = static_cast<int>(std::floor(fx));
    z = static_cast<int>(std::floor(fz));
    return IsInside(x, z);
}

// Shared search behind both nearest-node queries; `accept` gets a cell index that is already known
// to be inside the grid. Distances are measured in cells from the point itself to cell middles.
template <typename Accept>
GridNode GridGraph::NearestMatching(const glm::vec3& world, Accept&& accept) const {
    const float s = settings.nodeSize;
    float fx = (world.x - settings.center.x) / s + 0.5f * static_cast<float>(settings.width);
    float fz = (world.z - settings.center.z) / s + 0.5f * static_cast<float>(settings.depth);
    // Converting NaN or infinity to int is undefined, so such a coordinate is treated as the
    // grid's low edge.
    if (!std::isfinite(fx))
        fx = 0;
    if (!std::isfinite(fz))
        fz = 0;
    // Search rings of cells around the (clamped) cell of the point; a ring r cells out cannot hold
    // anything closer than (r - 1) cells once the point is inside the grid, so stop after that.
    const int cx = std::clamp(static_cast<int>(std::floor(fx)), 0, settings.width - 1);
    const int cz = std::clamp(static_cast<int>(std::floor(fz)), 0, settings.depth - 1);
    const float outside = std::max(
        {0.0f, -fx, fx - static_cast<float>(settings.width), -fz, fz - static_cast<float>(settings.depth)});
    int best = -1;
    float bestD2 = std::numeric_limits<float>::infinity();
    auto consider = [&](int x, int z) {
        if (!IsInside(x, z))
            return;
        const int i = Index(x, z);
        if (!accept(i))
            return;
        const float dx = static_cast<float>(x) + 0.5f - fx;
        const float dz = static_cast<float>(z) + 0.5f - fz;
        const float d2 = dx * dx + dz * dz;
        // Equal distances go to the lower index, which makes the result independent of the order
        // in which a ring is visited.
        if (d2 < bestD2 || (d2 == bestD2 && i < best)) {
            bestD2 = d2;
            best = i;
        }
    };
    // From any start cell, this many rings cover the whole grid, so an accepted cell is found even
    // in the far corner.
    const int maxRing = std::max(settings.width, settings.depth);
    for (int r = 0; r <= maxRing; ++r) {
        if (best >= 0) {
            const float reach = std::max(0.0f, static_cast<float>(r) - 1.0f) + outside;
            if (reach * reach > bestD2)
                break;
        }
        if (r == 0) {
            consider(cx, cz);
            continue;
        }
        for (int x = cx - r; x <= cx + r; ++x) {
            consider(x, cz - r);
            consider(x, cz + r);
        }
        // The two rows above already include the ring's corners, so the columns leave them out.
        for (int z = cz - r + 1; z <= cz + r - 1; ++z) {
            consider(cx - r, z);
            consider(cx + r, z);
        }
    }
    return NodeAt(best);
}

GridNode GridGraph::NearestNode(const glm::vec3& world, bool walkableOnly) const {
    if (!walkableOnly)
        return NearestMatching(world, [](int) { return true; });
    return NearestMatching(world, [this](int i) { return walkable[static_cast<std::size_t>(i)] != 0; });
}

GridNode GridGraph::NearestReachableNode(const glm::vec3& world, int from) const {
    if (!Walkable(from))
        return {};
    const int region = Region(from);
    // Reading `regions` directly is fine here because Region() has just rebuilt it if needed.
    // `from` is walkable, so its label is 0 or more and can't match the -1 of blocked cells.
    return NearestMatching(world,
                           [this, region](int i) { return regions[static_cast<std::size_t>(i)] == region; });
}

// The walkable tests come first for two reasons: they keep bad indices away from Region(), which
// does no range check, and they stop two blocked cells from matching through their shared label of
// -1.
bool GridGraph::AreConnected(int a, int b) const {
    return Walkable(a) && Walkable(b) && Region(a) == Region(b);
}

int GridGraph::Region(int index) const {
    if (!regionsValid)
        BuildRegions();
    return regions[static_cast<std::size_t>(index)];
}

// Flood fill with its own stack instead of recursion, so a large open area can't exhaust the call
// stack. Each unlabelled open cell starts a new region, numbered from 0.
void GridGraph::BuildRegions() const {
    const int count = NodeCount();
    regions.assign(static_cast<std::size_t>(count), -1);
    std::vector<int> stack;
    int next = 0;
    for (int start = 0; start < count; ++start) {
        if (walkable[static_cast<std::size_t>(start)] == 0 || regions[static_cast<std::size_t>(start)] >= 0)
            continue;
        const int label = next++;
        // Cells are labelled when pushed, not when popped, so no cell enters the stack twice.
        regions[static_cast<std::size_t>(start)] = label;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % settings.width;
            const int z = i / settings.width;
            const int around[4][2] = {{x - 1, z}, {x + 1, z}, {x, z - 1}, {x, z + 1}};
            for (const auto& n : around) {
                if (!IsInside(n[0], n[1]))
                    continue;
                const int j = Index(n[0], n[1]);
                if (walkable[static_cast<std::size_t>(j)] == 0 || regions[static_cast<std::size_t>(j)] >= 0)
                    continue;
                regions[static_cast<std::size_t>(j)] = label;
                stack.push_back(j);
            }
        }
    }
    regionsValid = true;
}

void GridGraph::BuildOpenRadius() const {
    // Chessboard distance to the nearest unwalkable cell or to the outside of the grid, in two
    // passes (each cell takes the best of the neighbours already visited, plus one).
    const int w = settings.width;
    const int d = settings.depth;
    std::vector<int> dist(static_cast<std::size_t>(NodeCount()), 0);
    // Starts open cells at their distance to the outside and leaves blocked ones at 0. In an open
    // 5 x 5 grid the middle cell gets 3 and an edge cell 1.
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x)
            if (walkable[Slot(x, z)] != 0)
                dist[Slot(x, z)] = std::min({x + 1, z + 1, w - x, d - z});
    auto relax = [&](int x, int z, int nx, int nz) {
        if (IsInside(nx, nz))
            dist[Slot(x, z)] = std::min(dist[Slot(x, z)], dist[Slot(nx, nz)] + 1);
    };
    // The first pass uses the neighbours before a cell in row order, the second those after it, in
    // reverse. Both orders matter, since each cell builds on values already settled in the same
    // pass.
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x) {
            relax(x, z, x - 1, z);
            relax(x, z, x - 1, z - 1);
            relax(x, z, x, z - 1);
            relax(x, z, x + 1, z - 1);
        }
    for (int z = d - 1; z >= 0; --z)
        for (int x = w - 1; x >= 0; --x) {
            relax(x, z, x + 1, z);
            relax(x, z, x + 1, z + 1);
            relax(x, z, x, z + 1);
            relax(x, z, x - 1, z + 1);
        }
    openRadius.resize(dist.size());
    // A distance of 3 means the square reaching 2 cells out is open, hence the minus one. Capping
    // at 128 first keeps the result at 127, the largest value an int8 holds.
    for (std::size_t i = 0; i < dist.size(); ++i)
        openRadius[i] = static_cast<std::int8_t>(std::min(dist[i], 128) - 1);
    openRadiusValid = true;
}

// Quick acceptance for IsClearLine, in cell units. False only means "not proven", and the caller
// then walks the line. The negated range test also turns away NaN before the casts below.
bool GridGraph::InsideOpenSquare(const glm::vec2& from, const glm::vec2& to, float clearanceCells) const {
    const float fx = std::floor(from.x);
    const float fz = std::floor(from.y);
    if (!(fx >= 0 && fz >= 0 && fx < static_cast<float>(settings.width) &&
          fz < static_cast<float>(settings.depth)))
        return false;
    if (!openRadiusValid)
        BuildOpenRadius();
    const int r = openRadius[Slot(static_cast<int>(fx), static_cast<int>(fz))];
    // The walks below visit only cells between the floored ends of the three lines (the middle one
    // and the two offset by the clearance), and when rounding misses the end cell they step at most
    // two cells past it: all within this many cells of the start cell.
    const float reach = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) + clearanceCells + 3.0f;
    return static_cast<float>(r) >= std::ceil(reach);
}

bool GridGraph::IsClearLine(const glm::vec3& a, const glm::vec3& b, float clearance) const {
    // Cell coordinates with the grid's corner at 0.
    const float s = settings.nodeSize;
    auto toCells = [&](const glm::vec3& p) {
        return glm::vec2((p.x - settings.center.x) / s + 0.5f * static_cast<float>(settings.width),
                         (p.z - settings.center.z) / s + 0.5f * static_cast<float>(settings.depth));
    };
    const glm::vec2 from = toCells(a);
    const glm::vec2 to = toCells(b);
    if (InsideOpenSquare(from, to, std::max(clearance, 0.0f) / s))
        return true;
    // Visits the cells under the line in order. `maxX` and `maxZ` hold the fraction of the line at
    // which the next x or z border is crossed, and the smaller one decides the next step.
    auto walk = [&](glm::vec2 p0, glm::vec2 p1) {
        int x = static_cast<int>(std::floor(p0.x));
        int z = static_cast<int>(std::floor(p0.y));
        const int endX = static_cast<int>(std::floor(p1.x));
        const int endZ = static_cast<int>(std::floor(p1.y));
        if (!Walkable(x, z))
            return false;
        const float dx = p1.x - p0.x;
        const float dz = p1.y - p0.y;
        const int stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
        const int stepZ = dz > 0 ? 1 : (dz < 0 ? -1 : 0);
        const float inf = std::numeric_limits<float>::infinity();
        const float deltaX = stepX != 0 ? 1.0f / std::abs(dx) : inf;
        const float deltaZ = stepZ != 0 ? 1.0f / std::abs(dz) : inf;
        // Going from x = 2.25 to 4.25, `deltaX` is 0.5 and the first border, at 3, is met at
        // 0.375; the next follows at 0.875. An axis without movement stays at infinity and is
        // never stepped.
        float maxX = stepX > 0   ? (static_cast<float>(x) + 1 - p0.x) * deltaX
                     : stepX < 0 ? (p0.x - static_cast<float>(x)) * deltaX
                                 : inf;
        float maxZ = stepZ > 0   ? (static_cast<float>(z) + 1 - p0.y) * deltaZ
                     : stepZ < 0 ? (p0.y - static_cast<float>(z)) * deltaZ
                                 : inf;
        // Bounds the loop in case rounding makes the walk miss its end cell.
        int steps = std::abs(endX - x) + std::abs(endZ - z) + 2;
        while ((x != endX || z != endZ) && steps-- > 0) {
            if (std::abs(maxX - maxZ) < 1e-6f) {
                // Through a corner point: both cells beside it must be open, as for a diagonal step.
                if (!Walkable(x + stepX, z) || !Walkable(x, z + stepZ))
                    return false;
                x += stepX;
                z += stepZ;
                maxX += deltaX;
                maxZ += deltaZ;
            } else if (maxX < maxZ) {
                x += stepX;
                maxX += deltaX;
            } else {
                z += stepZ;
                maxZ += deltaZ;
            }
            if (maxX > 1.0f + 1e-6f && maxZ > 1.0f + 1e-6f && (x != endX || z != endZ)) {
                // Rounding walked past the end cell; the cells passed were all open.
                return Walkable(x, z);
            }
            if (!Walkable(x, z))
                return false;
        }
        return true;
    };
    if (!walk(from, to))
        return false;
    if (clearance <= 0)
        return true;
    const glm::vec2 d = to - from;
    const float len = glm::length(d);
    // Without a direction there is no sideways offset, and the division below would be by zero.
    if (len < 1e-6f)
        return true;
    // A unit vector at right angles to the line, scaled to the clearance in cells. Only the two
    // edge lines and the middle one are walked, not the strip between them.
    const glm::vec2 side = glm::vec2(-d.y, d.x) / len * (clearance / s);
    return walk(from + side, to + side) && walk(from - side, to - side);
}

void GridGraph::Bake(const std::vector<NavBox>& boxes, const CellBlockedTest& test) {
    std::fill(walkable.begin(), walkable.end(), std::uint8_t{1});
    const float s = settings.nodeSize;
    const float margin = settings.obstacleMargin;
    const float bottom = settings.center.y;
    const float top = settings.center.y + settings.collisionHeight;
    // A cell is blocked when the box overlaps its square by more than this: boxes drawn exactly on
    // cell borders (the usual way walls are laid out) then leave their neighbours open.
    constexpr float kTouch = 1e-4f;
    const float cornerX = settings.center.x - 0.5f * static_cast<float>(settings.width) * s;
    const float cornerZ = settings.center.z - 0.5f * static_cast<float>(settings.depth) * s;
    for (const NavBox& box : boxes) {
        // Heights compare inclusively: a box that just touches the bottom or top of the range
        // still counts.
        if (box.max.y < bottom || box.min.y > top)
            continue;
        const float minX = box.min.x - margin, maxX = box.max.x + margin;
        const float minZ = box.min.z - margin, maxZ = box.max.z + margin;
        // Drops boxes with no area once grown. A wall of zero thickness blocks nothing at margin
        // 0, but with a margin of 0.5 it is one metre thick.
        if (!(maxX > minX) || !(maxZ > minZ))
            continue;
        // First and last cells covered, clipped to the grid. With ten cells of size 1 around 0 the
        // corner is at -5, so a box from 1 to 2 blocks only cell 6; a margin of 0.5 widens that to
        // cells 5 to 7.
        const int x0 = std::max(0, static_cast<int>(std::floor((minX - cornerX) / s + kTouch)));
        const int x1 =
            std::min(settings.width - 1, static_cast<int>(std::ceil((maxX - cornerX) / s - kTouch)) - 1);
        const int z0 = std::max(0, static_cast<int>(std::floor((minZ - cornerZ) / s + kTouch)));
        const int z1 =
            std::min(settings.depth - 1, static_cast<int>(std::ceil((maxZ - cornerZ) / s - kTouch)) - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                walkable[Slot(x, z)] = 0;
    }
    if (test) {
        // The cell grown by the margin, as the boxes above are: a collider blocks every cell whose
        // middle is within half a cell plus the margin of it, so agents keep that far from walls
        // whether the walls come as boxes or as colliders (a collider that only touches the grown
        // square does not block, as the overlap query leaves out mere touching).
        const float grown = 0.5f * s + margin;
        const glm::vec3 half(grown, 0.5f * settings.collisionHeight, grown);
        for (int z = 0; z < settings.depth; ++z) {
            for (int x = 0; x < settings.width; ++x) {
                auto& cell = walkable[Slot(x, z)];
                // Boxes have already blocked this cell, so the test, which may be costly, is not
                // asked.
                if (cell == 0)
                    continue;
                const glm::vec3 p = WorldPosition(x, z);
                // The middle is raised by half the collision height, so the tested box stands on
                // the grid's plane: with a height of 2 it spans 0 to 2 above it.
                if (test(glm::vec3(p.x, p.y + half.y, p.z), half))
                    cell = 0;
            }
        }
    }
    Changed();
}

// Must run after the cells are written. A bake calls it even when the outcome is the same as
// before, so the version counts bakes as well as real changes.
void GridGraph::Changed() {
    ++version;
    regionsValid = false;
    openRadiusValid = false;
}

}  // namespace Platform
