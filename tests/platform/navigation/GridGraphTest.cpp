// Grid layout, nearest-node queries, baking from boxes and straight-line checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NavTestMaps.h"
#include "platform/navigation/GridGraph.h"

namespace {

using NavTest::Map;
using Platform::GridGraph;
using Platform::GridGraphSettings;
using Platform::GridNode;
using Platform::NavBox;

// The walkable state of every cell, drawn like the maps ('#' blocked).
std::vector<std::string> Draw(const GridGraph& g) {
    // One string per z and one character per x, so rows[z][x] is cell (x, z) and a failed
    // comparison prints as a picture of the grid.
    std::vector<std::string> rows;
    for (int z = 0; z < g.Depth(); ++z) {
        std::string row;
        for (int x = 0; x < g.Width(); ++x)
            row += g.Walkable(x, z) ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

TEST(GridGraphTest, NodesSitInTheMiddleOfTheirCellsAroundTheCentre) {
    GridGraphSettings s;
    s.width = 4;
    s.depth = 2;
    s.nodeSize = 2;
    // 4 x 2 cells of size 2 around (10, -5) cover x 6 to 14 and z -7 to -3. The first node is half
    // a cell in, at (7, -6), and takes its height from the centre.
    s.center = {10, 1, -5};
    const GridGraph g(s);
    EXPECT_EQ(g.Node(0, 0).position, glm::vec3(7, 1, -6));
    EXPECT_EQ(g.Node(3, 1).position, glm::vec3(13, 1, -4));
    // Nodes are numbered row by row: z * width + x is 1 * 4 + 3 = 7.
    EXPECT_EQ(g.Node(3, 1).index, 7);
    int x = -1, z = -1;
    // The height of 50 plays no part; x 7.9 and z -6.9 are both within the first cell, which ends
    // at x 8 and z -5.
    ASSERT_TRUE(g.CellOf({7.9f, 50, -6.9f}, x, z));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(z, 0);
    ASSERT_TRUE(g.CellOf({13.9f, 0, -3.1f}, x, z));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(z, 1);
    EXPECT_FALSE(g.CellOf({14.1f, 0, -4}, x, z));
    // A cell outside the grid gives an invalid node that also counts as blocked, so asking past
    // the edge is allowed.
    EXPECT_FALSE(g.Node(4, 0).IsValid());
    EXPECT_FALSE(g.Node(4, 0).walkable);
}

TEST(GridGraphTest, BadSettingsFallBackToTheDefaults) {
    GridGraphSettings s;
    s.width = 0;
    s.nodeSize = -1;
    const GridGraph g(s);
    EXPECT_EQ(g.Width(), GridGraphSettings{}.width);
    EXPECT_EQ(g.Depth(), GridGraphSettings{}.depth);
    EXPECT_EQ(g.NodeSize(), GridGraphSettings{}.nodeSize);
}

TEST(GridGraphTest, NearestNodeSkipsBlockedCellsWhenAskedAndTakesPointsFromOutside) {
    GridGraph g = Map{{".....", ".###.", "....."}}.Build();
    const GridNode inWall = g.NearestNode({2.5f, 0, 1.5f}, false);
    EXPECT_EQ(inWall.x, 2);
    EXPECT_EQ(inWall.z, 1);
    // From z 1.6 the open cell centres at z 2.5 and 0.5 are 0.9 and 1.1 away, so row 2 wins. The
    // wall cells to either side are skipped.
    const GridNode open = g.NearestNode({2.5f, 0, 1.6f}, true);
    EXPECT_EQ(open.x, 2);
    EXPECT_EQ(open.z, 2) << "the closer of the two open cells beside the wall";
    const GridNode outside = g.NearestNode({-3, 0, 0.5f}, true);
    EXPECT_EQ(outside.x, 0);
    EXPECT_EQ(outside.z, 0);
    for (int z = 0; z < g.Depth(); ++z)
        for (int x = 0; x < g.Width(); ++x)
            g.SetWalkable(x, z, false);
    // With nothing open left, the result is an invalid node and not the nearest blocked one.
    EXPECT_FALSE(g.NearestNode({1, 0, 1}, true).IsValid());
}

struct BakeCase {
    const char* what;
    NavBox box;
    float margin;
    std::vector<std::string> expected;
};

class GridGraphBake : public ::testing::TestWithParam<BakeCase> {};

TEST_P(GridGraphBake, BlocksTheCellsABoxOverlapsButNotThoseItOnlyTouches) {
    const BakeCase& c = GetParam();
    GridGraphSettings s;
    s.width = 6;
    s.depth = 4;
    s.center = {3, 0, 2};  // cell (x, z) covers [x, x + 1] x [z, z + 1]
    s.obstacleMargin = c.margin;
    GridGraph g(s);
    // The version must change with each bake, even in the cases where no box reaches a cell and
    // the grid looks the same afterwards.
    const auto before = g.Version();
    g.Bake({c.box});
    EXPECT_EQ(Draw(g), c.expected);
    EXPECT_NE(g.Version(), before);
}

// With a margin of 0.5 the box from (1, 1) to (3, 2) becomes (0.5, 0.5) to (3.5, 2.5), which
// overlaps columns 0 to 3 and rows 0 to 2. Without a margin its edges lie on cell borders, and the
// neighbours it merely touches stay open.
INSTANTIATE_TEST_SUITE_P(
    Boxes, GridGraphBake,
    ::testing::Values(
        BakeCase{"box on cell borders", {{1, 0, 1}, {3, 1, 2}}, 0, {"......", ".##...", "......", "......"}},
        BakeCase{"margin grows it", {{1, 0, 1}, {3, 1, 2}}, 0.5f, {"####..", "####..", "####..", "......"}},
        BakeCase{"thin wall inside a column",
                 {{2.4f, 0, -1}, {2.6f, 3, 9}},
                 0,
                 {"..#...", "..#...", "..#...", "..#..."}},
        BakeCase{"above the collision height",
                 {{1, 2.5f, 1}, {3, 4, 2}},
                 0,
                 {"......", "......", "......", "......"}},
        BakeCase{"below the floor", {{1, -3, 1}, {3, -1, 2}}, 0, {"......", "......", "......", "......"}},
        BakeCase{"partly outside the grid",
                 {{-5, 0, 3.5f}, {1.5f, 1, 9}},
                 0,
                 {"......", "......", "......", "##...."}}),
    [](const ::testing::TestParamInfo<BakeCase>& info) {
        // Test names may not contain spaces, so other characters become underscores; two
        // descriptions must not turn into the same name. The cast matters because isalnum is
        // undefined for negative char values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(GridGraphTest, ABakeStartsOverAndAsksTheExtraTestForEveryOpenCell) {
    GridGraph g = Map{{"#....."}}.Build();
    int asked = 0;
    // Returning true blocks the cell. Centres lie at 0.5, 1.5 and so on, so "greater than 4"
    // blocks the last two.
    g.Bake({}, [&](const glm::vec3& centre, const glm::vec3& half) {
        ++asked;
        EXPECT_FLOAT_EQ(half.x, 0.5f);
        EXPECT_FLOAT_EQ(centre.y, 1.0f) << "the middle of the collision height";
        return centre.x > 4.0f;
    });
    EXPECT_EQ(Draw(g), (std::vector<std::string>{"....##"})) << "the cell blocked by hand is open again";
    // All six cells are asked, including the one that was blocked before, because the bake opens
    // everything first.
    EXPECT_EQ(asked, 6);
}

struct LineCase {
    const char* what;
    glm::vec3 a, b;
    float clearance;
    bool clear;
};

TEST(GridGraphTest, AClearLineStaysOnOpenCellsAndNeverSqueezesPastAWallCorner) {
    // Blocked cells are (1, 0) and (0, 1), which meet at a corner, and (4, 3) and (5, 3) on the
    // last row.
    const GridGraph g = Map{{".#....", "#.....", "......", "....##"}}.Build();
    // Touching a corner is enough to block a line, even with clearance 0: (1.5, 1.5) to (2.5, 0.5)
    // passes through (2, 1), a corner of cell (1, 0). At z 2.6 the wall starting at z 3 is 0.4
    // away, so a clearance of 0.3 fits and 0.5 does not.
    const LineCase cases[] = {
        {"along an open row", {2.5f, 0, 1.5f}, {5.5f, 0, 1.5f}, 0, true},
        {"across a blocked cell", {0.5f, 0, 0.5f}, {2.5f, 0, 0.5f}, 0, false},
        {"through a corner of one blocked cell", {1.5f, 0, 1.5f}, {2.5f, 0, 0.5f}, 0, false},
        {"through the corner between two blocked cells", {0.5f, 0, 0.5f}, {1.5f, 0, 1.5f}, 0, false},
        {"diagonal over open cells", {1.5f, 0, 1.5f}, {3.5f, 0, 3.5f}, 0, true},
        {"beside a wall, room to spare", {1.5f, 0, 2.6f}, {5.5f, 0, 2.6f}, 0.3f, true},
        {"beside a wall, too close for its width", {1.5f, 0, 2.6f}, {5.5f, 0, 2.6f}, 0.5f, false},
        {"ending outside the grid", {2.5f, 0, 1.5f}, {9.5f, 0, 1.5f}, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.IsClearLine(c.a, c.b, c.clearance), c.clear) << c.what;
}

// Lines in wide open floor are answered from what the grid knows about its open areas; that
// knowledge must follow every change of the cells.
TEST(GridGraphTest, AClearLineInTheOpenSeesEveryChangeOfTheGrid) {
    GridGraph g = Map{std::vector<std::string>(40, std::string(40, '.'))}.Build();
    const glm::vec3 a{20.5f, 0, 20.5f};
    const glm::vec3 b{22.5f, 0, 20.5f};
    // Asked before any change, so that whatever the grid remembers about its open areas is already
    // in place and would show up as stale below.
    EXPECT_TRUE(g.IsClearLine(a, b, 0.6f));
    g.SetWalkable(22, 20, false);
    EXPECT_FALSE(g.IsClearLine(a, b, 0)) << "a cell blocked by hand on the line";
    g.SetWalkable(22, 20, true);
    // Cell (21, 21) begins at z 21 and the line runs at z 20.5, a gap of 0.5: more than 0.3 but
    // less than 0.6.
    g.SetWalkable(21, 21, false);
    EXPECT_TRUE(g.IsClearLine(a, b, 0.3f)) << "the blocked cell is beside the line, out of reach";
    EXPECT_FALSE(g.IsClearLine(a, b, 0.6f)) << "the blocked cell is within the line's clearance";
    g.Bake({});
    EXPECT_TRUE(g.IsClearLine(a, b, 0.6f)) << "a bake opens every cell again";
    // The wall starts at x 29.5, 7 units past b, so the short line stays clear while the one to x
    // 35.5 has to cross it.
    g.Bake({{{29.5f, 0, 10}, {30.5f, 1, 30}}});
    EXPECT_TRUE(g.IsClearLine(a, b, 0.6f));
    EXPECT_FALSE(g.IsClearLine(a, {35.5f, 0, 20.5f}, 0)) << "a baked wall across the way";
}

}  // namespace
