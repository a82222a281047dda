#pragma once
// Small grids drawn as text for the navigation tests: one string per row of cells, row 0 first
// (z = 0), column = x. '#' and 'X' are blocked; every other character is walkable and may mark a cell.
#include <string>
#include <vector>

#include "platform/navigation/GridGraph.h"

namespace NavTest {

struct Map {
    std::vector<std::string> rows;

    int Width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int Depth() const { return static_cast<int>(rows.size()); }
    /// Index of the first cell holding `mark` (row by row), -1 when none.
    int Find(char mark) const {
        for (int z = 0; z < Depth(); ++z)
            for (int x = 0; x < Width(); ++x)
                if (rows[static_cast<std::size_t>(z)][static_cast<std::size_t>(x)] == mark)
                    return z * Width() + x;
        return -1;
    }
    /// A unit grid centred so that cell (x, z) has its middle at (x + 0.5, 0, z + 0.5).
    Platform::GridGraph Build() const {
        Platform::GridGraphSettings s;
        s.width = Width();
        s.depth = Depth();
        s.nodeSize = 1;
        s.center = glm::vec3(0.5f * static_cast<float>(Width()), 0, 0.5f * static_cast<float>(Depth()));
        Platform::GridGraph g(s);
        for (int z = 0; z < Depth(); ++z) {
            for (int x = 0; x < Width(); ++x) {
                const char c = rows[static_cast<std::size_t>(z)][static_cast<std::size_t>(x)];
                if (c == '#' || c == 'X')
                    g.SetWalkable(x, z, false);
            }
        }
        return g;
    }
};

}  // namespace NavTest
