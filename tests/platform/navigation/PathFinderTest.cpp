// A* on grids drawn as text: shortest lengths, no corner cutting, blocked and unreachable targets,
// and agreement with an exhaustive search on random floors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>

#include "NavTestMaps.h"
#include "platform/core/Random.h"
#include "platform/navigation/PathFinder.h"

namespace {

using NavTest::Map;
using Platform::GridGraph;
using Platform::PathFinder;
using Platform::PathStatus;

// Checks the path search in two ways: against small drawn maps with known answers, and against a
// plain exhaustive search on random floors. CheckSteps walks a returned path and adds up its
// length independently, so the finder's moves are verified along with the total it reports.
// AllDistances uses the same move rules, a straight step costing 1 and a diagonal this constant,
// and supplies the exact lengths. If the rules for legal moves change, both helpers must change
// with the finder.
const float kSqrt2 = std::sqrt(2.0f);

// Every step of a path must be a legal move: to one of the eight neighbours, onto a walkable cell,
// and a diagonal only with both side cells open. Returns the path's length in cells.
float CheckSteps(const GridGraph& g, const std::vector<int>& nodes) {
    float length = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_TRUE(g.Walkable(nodes[i])) << "step " << i << " is on a blocked cell";
        if (i == 0)
            continue;
        // An index is z * width + x, so with width 5 index 13 is cell (3, 2).
        const int ax = nodes[i - 1] % g.Width(), az = nodes[i - 1] / g.Width();
        const int bx = nodes[i] % g.Width(), bz = nodes[i] / g.Width();
        const int dx = bx - ax, dz = bz - az;
        // Checked in cells, not in index differences: with width 5, going from index 4 to 5 looks
        // like one step but is a jump from the end of one row to the start of the next, dx = -4.
        EXPECT_TRUE(std::abs(dx) <= 1 && std::abs(dz) <= 1 && (dx != 0 || dz != 0))
            << "step " << i << " jumps";
        if (dx != 0 && dz != 0) {
            EXPECT_TRUE(g.Walkable(ax + dx, az) && g.Walkable(ax, az + dz))
                << "step " << i << " cuts a wall corner";
            length += kSqrt2;
        } else {
            length += 1;
        }
    }
    return length;
}

// One drawn map with its expected result; length is counted in cells along the path found, so for
// a partial path it ends at E, not at the goal.
struct SearchCase {
    const char* what;
    std::vector<std::string>
        rows;  // S start, G goal (X: a goal on a blocked cell), E where a partial path ends
    PathStatus status;
    float length;
};

class PathFinderCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P(PathFinderCases, FindsTheShortestLegalPathOrTheNearestReachableEnd) {
    const SearchCase& c = GetParam();
    const Map map{c.rows};
    const GridGraph g = map.Build();
    PathFinder finder;
    std::vector<int> nodes;
    const int start = map.Find('S');
    // A map without G and X uses the start as its goal, which is how the case with length 0 is
    // drawn.
    const int goal = map.Find('G') >= 0 ? map.Find('G') : (map.Find('X') >= 0 ? map.Find('X') : start);
    const PathStatus status = finder.Search(g, start, goal, nodes);
    EXPECT_EQ(status, c.status);
    // A failed search must also clear the output, so that no caller walks an old path.
    if (status == PathStatus::Failed) {
        EXPECT_TRUE(nodes.empty());
        return;
    }
    // Stops the test here if the list is empty, since front() and back() below need an element.
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes.front(), start);
    // A partial path ends at E when the map has one; without E the start itself is the nearest
    // reachable cell, as when two corners touch.
    EXPECT_EQ(nodes.back(),
              status == PathStatus::Complete ? goal : (map.Find('E') >= 0 ? map.Find('E') : start));
    const float walked = CheckSteps(g, nodes);
    EXPECT_NEAR(walked, c.length, 1e-4f);
    // The finder's own total must match the length measured from the steps.
    EXPECT_NEAR(finder.LastLength(), c.length, 1e-4f);
}

// The lengths follow from the corner rule. In the detour case S (0, 0) reaches (1, 3) with one
// diagonal and two straight steps, crosses the gap in two, and takes a last diagonal to (4, 2): 4
// + 2 * sqrt(2). In the closed room E (3, 5) can only be entered from (2, 5), because (3, 4)
// beside the diagonal is blocked, which again gives 4 + 2 * sqrt(2).
INSTANTIATE_TEST_SUITE_P(
    Grids, PathFinderCases,
    ::testing::Values(
        SearchCase{"open floor, corner to corner",
                   {"S....", ".....", ".....", ".....", "....G"},
                   PathStatus::Complete,
                   4 * kSqrt2},
        SearchCase{"open row", {"S...G"}, PathStatus::Complete, 4},
        SearchCase{"start is the goal", {"..", ".S"}, PathStatus::Complete, 0},
        SearchCase{"a wall with a gap makes a detour",
                   {"S.#..", "..#..", "..#.G", ".....", "....."},
                   PathStatus::Complete,
                   4 + 2 * kSqrt2},
        SearchCase{
            "a single block is walked around, not cut past", {"S#G", "...", "..."}, PathStatus::Complete, 4},
        SearchCase{"two corners touching diagonally are no passage", {"S#", "#G"}, PathStatus::Partial, 0},
        SearchCase{
            "a goal on a blocked cell ends at the nearest open cell", {"S..EX"}, PathStatus::Partial, 3},
        SearchCase{"a walled-in goal ends at the nearest cell outside", {"S...E#G#"}, PathStatus::Partial, 4},
        SearchCase{"a goal in a closed room ends next to the room",
                   {"S.....", "......", "......", "...###", "...###", "...E#G"},
                   PathStatus::Partial,
                   4 + 2 * kSqrt2},
        SearchCase{"a blocked start finds nothing", {"#..G"}, PathStatus::Failed, 0}),
    [](const ::testing::TestParamInfo<SearchCase>& info) {
        // GoogleTest needs a distinct name for each case, without spaces or punctuation, so two
        // descriptions may not differ in such characters alone.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The answer of an exhaustive search with the same moves (Dijkstra over every node).
std::vector<float> AllDistances(const GridGraph& g, int start) {
    const float inf = std::numeric_limits<float>::infinity();
    // Infinity marks a node that was not reached, which the random test later uses to tell open
    // goals from closed ones.
    std::vector<float> d(static_cast<std::size_t>(g.NodeCount()), inf);
    using Item = std::pair<float, int>;
    // std::greater turns the queue round so that the smallest distance comes out first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    d[static_cast<std::size_t>(start)] = 0;
    open.push({0.0f, start});
    while (!open.empty()) {
        const auto [dist, n] = open.top();
        open.pop();
        // Improved nodes are pushed again instead of being changed in the queue. A node pushed at
        // 2 and later at 1.41 is handled at 1.41, and the older entry is dropped here.
        if (dist > d[static_cast<std::size_t>(n)])
            continue;
        const int x = n % g.Width(), z = n / g.Width();
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                // At the rim x + dx or z + dz lies outside the grid; this relies on Walkable
                // answering false there, before Index is used.
                if ((dx == 0 && dz == 0) || !g.Walkable(x + dx, z + dz))
                    continue;
                // The same corner rule as in CheckSteps; without it these distances would be
                // shorter than any path the finder may return.
                if (dx != 0 && dz != 0 && (!g.Walkable(x + dx, z) || !g.Walkable(x, z + dz)))
                    continue;
                const float nd = dist + ((dx != 0 && dz != 0) ? kSqrt2 : 1.0f);
                const auto m = static_cast<std::size_t>(g.Index(x + dx, z + dz));
                if (nd < d[m]) {
                    d[m] = nd;
                    open.push({nd, g.Index(x + dx, z + dz)});
                }
            }
        }
    }
    return d;
}

TEST(PathFinderTest, AgreesWithAnExhaustiveSearchOnRandomFloorsWhileReusingItsBuffers) {
    // A fixed seed, so a failing floor comes back on the next run.
    Platform::Random random(7);
    PathFinder finder;  // one finder for grids of changing sizes, as the game reuses it across scenes
    std::vector<int> nodes;
    int complete = 0, partial = 0;
    for (int round = 0; round < 40; ++round) {
        Platform::GridGraphSettings s;
        s.width = random.RangeInclusive(5, 30);
        s.depth = random.RangeInclusive(5, 30);
        GridGraph g(s);
        for (int z = 0; z < s.depth; ++z)
            for (int x = 0; x < s.width; ++x)
                if (random.Value() < 0.3f)
                    g.SetWalkable(x, z, false);
        for (int pair = 0; pair < 10; ++pair) {
            const int start = random.Range(0, g.NodeCount());
            const int goal = random.Range(0, g.NodeCount());
            // A blocked start is skipped, a blocked goal is kept: it supplies some of the partial
            // cases.
            if (!g.Walkable(start))
                continue;
            const std::vector<float> exact = AllDistances(g, start);
            const PathStatus status = finder.Search(g, start, goal, nodes);
            // From a walkable start the search can at least end where it began, so it must not
            // fail.
            ASSERT_NE(status, PathStatus::Failed);
            ASSERT_EQ(nodes.front(), start);
            const float walked = CheckSteps(g, nodes);
            // Compared at the node where the path ends, not at the goal, so one check covers
            // complete and partial paths alike.
            EXPECT_NEAR(walked, exact[static_cast<std::size_t>(nodes.back())], 1e-3f)
                << "not a shortest path";
            if (std::isfinite(exact[static_cast<std::size_t>(goal)]) && g.Walkable(goal)) {
                ++complete;
                EXPECT_EQ(status, PathStatus::Complete);
                EXPECT_EQ(nodes.back(), goal);
            } else {
                ++partial;
                EXPECT_EQ(status, PathStatus::Partial);
                // No reachable node lies closer to the goal than the end chosen.
                const auto dist2 = [&](int n) {
                    const float dx = static_cast<float>(n % g.Width() - goal % g.Width());
                    const float dz = static_cast<float>(n / g.Width() - goal / g.Width());
                    // Whole numbers of at most 29 * 29 * 2 = 1682, which a float holds exactly, so
                    // the comparison below needs no tolerance.
                    return dx * dx + dz * dz;
                };
                for (int n = 0; n < g.NodeCount(); ++n) {
                    if (std::isfinite(exact[static_cast<std::size_t>(n)])) {
                        // Equal distances pass: which of several equally near nodes is taken is
                        // left open here.
                        EXPECT_GE(dist2(n), dist2(nodes.back()));
                    }
                }
            }
        }
    }
    // Guards the test itself: floors that gave hardly any pairs of one kind would let its checks
    // pass without testing much.
    EXPECT_GT(complete, 50);
    EXPECT_GT(partial, 10) << "the random floors should also hold unreachable goals";
}

}  // namespace
