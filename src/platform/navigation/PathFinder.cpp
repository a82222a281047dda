#include "platform/navigation/PathFinder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/navigation/GridGraph.h"

namespace Platform {

namespace {

constexpr float kDiagonal = 1.41421356f;

float Octile(int ax, int az, int bx, int bz) {
    const int dx = std::abs(ax - bx);
    const int dz = std::abs(az - bz);
    return static_cast<float>(std::max(dx, dz)) + (kDiagonal - 1.0f) * static_cast<float>(std::min(dx, dz));
}

// Lower f first; on equal f the deeper node (higher g) first, which walks straight at the goal
// instead of widening over every equally good node on an open floor. Costs are never negative, and
// the bits of non-negative floats order like the floats, so both go into one integer key.
std::uint64_t Key(float f, float g) {
    std::uint32_t fb = 0, gb = 0;
    std::memcpy(&fb, &f, sizeof fb);
    std::memcpy(&gb, &g, sizeof gb);
    return (std::uint64_t(fb) << 32) | std::uint64_t(~gb);
}

struct Later {
    template <typename T>
    bool operator()(const T& a, const T& b) const {
        return a.key > b.key;
    }
};

}  // namespace

void PathFinder::Prepare(int nodeCount) {
    const auto n = static_cast<std::size_t>(nodeCount);
    if (g.size() != n) {
        g.assign(n, 0.0f);
        parent.assign(n, -1);
        seen.assign(n, 0);
        closed.assign(n, 0);
        generation = 0;
    }
    if (++generation == 0) {
        // Wrapped after four billion searches: old stamps could now look current.
        std::fill(seen.begin(), seen.end(), 0u);
        std::fill(closed.begin(), closed.end(), 0u);
        generation = 1;
    }
    heap.clear();
}

PathStatus PathFinder::Search(const GridGraph& graph, int start, int goal, std::vector<int>& outNodes) {
    outNodes.clear();
    lastLength = 0;
    lastExpanded = 0;
    if (!graph.Walkable(start))
        return PathStatus::Failed;
    PathStatus status = PathStatus::Complete;
    if (!graph.AreConnected(start, goal)) {
        // Aim at the nearest node that can be reached instead; the search then never floods the
        // whole reachable area looking for a goal it cannot get to.
        const GridNode target = graph.NodeAt(goal).IsValid() ? graph.NodeAt(goal) : graph.NodeAt(start);
        goal = graph.NearestReachableNode(target.position, start).index;
        status = PathStatus::Partial;
    }
    Prepare(graph.NodeCount());
    if (!Run(graph, start, goal))
        return PathStatus::Failed;  // cannot happen for connected nodes
    for (int n = goal; n != -1; n = parent[static_cast<std::size_t>(n)])
        outNodes.push_back(n);
    std::reverse(outNodes.begin(), outNodes.end());
    lastLength = g[static_cast<std::size_t>(goal)];
    return status;
}

bool PathFinder::Run(const GridGraph& graph, int start, int goal) {
    const int width = graph.Width();
    const int gx = goal % width;
    const int gz = goal / width;
    const auto s = static_cast<std::size_t>(start);
    g[s] = 0;
    parent[s] = -1;
    seen[s] = generation;
    heap.push_back({Key(Octile(start % width, start / width, gx, gz), 0.0f), start});

    // Neighbour order: the four straight steps first, then the diagonals, each diagonal listing the
    // two straight steps it squeezes between.
    static constexpr int kStep[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), Later{});
        const Open top = heap.back();
        heap.pop_back();
        const auto ti = static_cast<std::size_t>(top.node);
        if (closed[ti] == generation)
            continue;  // a stale copy: the node was reached more cheaply and expanded already
        const float topG = g[ti];
        closed[ti] = generation;
        ++lastExpanded;
        if (top.node == goal)
            return true;
        const int x = top.node % width;
        const int z = top.node / width;
        bool open[4] = {false, false, false, false};
        for (int k = 0; k < 8; ++k) {
            const int nx = x + kStep[k][0];
            const int nz = z + kStep[k][1];
            if (k < 4) {
                open[k] = graph.Walkable(nx, nz);
                if (!open[k])
                    continue;
            } else {
                // Diagonal (sx, sz): needs the straight step along x (index 0/1) and along z (2/3).
                const bool alongX = open[kStep[k][0] > 0 ? 0 : 1];
                const bool alongZ = open[kStep[k][1] > 0 ? 2 : 3];
                if (!alongX || !alongZ || !graph.Walkable(nx, nz))
                    continue;
            }
            const int ni = graph.Index(nx, nz);
            const auto nu = static_cast<std::size_t>(ni);
            if (closed[nu] == generation)
                continue;
            const float cost = topG + (k < 4 ? 1.0f : kDiagonal);
            if (seen[nu] == generation && cost >= g[nu])
                continue;
            seen[nu] = generation;
            g[nu] = cost;
            parent[nu] = top.node;
            heap.push_back({Key(cost + Octile(nx, nz, gx, gz), cost), ni});
            std::push_heap(heap.begin(), heap.end(), Later{});
        }
    }
    return false;
}

}  // namespace Platform
