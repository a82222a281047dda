#pragma once
// A* over a grid graph with eight neighbours. Straight steps cost 1 cell, diagonal steps sqrt(2);
// a diagonal step is allowed only when both cells beside it are walkable, so paths never cut a wall
// corner. The octile distance is the heuristic: exact on an open grid, never an overestimate, so
// found paths are shortest. Buffers are kept between searches and reset by a generation counter,
// so a search costs only the nodes it touches.
#include <cstdint>
#include <vector>

namespace Platform {

class GridGraph;

enum class PathStatus {
    Complete,  ///< the path ends at the goal
    Partial,   ///< the goal cannot be reached: the path ends at the reachable node nearest to it
    Failed,    ///< no path at all (start outside the grid or not walkable)
};

class PathFinder {
public:
    /// Finds a shortest path between two node indices; `outNodes` gets the nodes from start to end
    /// (just the start when start == goal) and is emptied on failure.
    PathStatus Search(const GridGraph& graph, int start, int goal, std::vector<int>& outNodes);
    /// Length of the last path found, in cells (multiply by the node size for metres).
    float LastLength() const { return lastLength; }
    /// Nodes taken off the open list by the last search (a measure of its cost).
    int LastExpanded() const { return lastExpanded; }

private:
    struct Open {
        std::uint64_t key;  // f, then the higher g first, packed so one compare orders them
        int node;
    };
    void Prepare(int nodeCount);
    bool Run(const GridGraph& graph, int start, int goal);

    std::vector<float> g;
    std::vector<int> parent;
    std::vector<std::uint32_t> seen;    // generation in which g/parent were written
    std::vector<std::uint32_t> closed;  // generation in which the node was expanded
    std::vector<Open> heap;
    std::uint32_t generation = 0;
    float lastLength = 0;
    int lastExpanded = 0;
};

}  // namespace Platform
