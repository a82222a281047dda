// The scene's grid: made from content or in code, baked from obstacle components, kept current as
// obstacles come and go, and dropped with its scene.
#include <gtest/gtest.h>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/navigation/GridGraphComponent.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/navigation/NavigationSystem.h"

namespace {

using Platform::Engine;
using Platform::GameObject;
using Platform::GridGraph;
using Platform::NavigationSystem;
using Platform::NavObstacle;

// Checks the scene's grid from outside: a scene is filled with obstacles, the navigation system is
// asked for its grid, and the answer is compared as text. Draw gives one string per row, z = 0
// first, so a failed comparison shows the whole floor. No test calls for a bake itself: a scene
// load, a component or CreateGraph supplies the grid, and a later Graph() must already reflect
// obstacles that came or went. The last test blocks cells by hand and looks at the points FindPath
// returns.
std::vector<std::string> Draw(const GridGraph& g) {
    std::vector<std::string> rows;
    for (int z = 0; z < g.Depth(); ++z) {
        std::string row;
        for (int x = 0; x < g.Width(); ++x)
            row += g.Walkable(x, z) ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

class NavigationSystemTest : public ::testing::Test {
protected:
    void SetUp() override { engine.NewScene("test"); }
    NavigationSystem& Nav() { return engine.GetSystem<NavigationSystem>(); }
    // The size is written after the component is attached, so the box counts at its real size only
    // because the tests ask for the grid afterwards.
    GameObject& Obstacle(const char* name, glm::vec3 position, glm::vec3 size) {
        GameObject& go = engine.CreateObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<NavObstacle>().size = size;
        return go;
    }
    Engine engine;
};

// An 8 x 6 grid centred on the origin puts the middle of cell (x, z) at (x - 3.5, z - 2.5). The
// wall at x = -2.5 therefore falls in column 1, rows 1 to 4, and the crate in columns 5 and 6,
// rows 3 and 4.
TEST_F(NavigationSystemTest, AGridFromContentIsBakedFromTheObstaclesOfItsScene) {
    auto& c = engine.Content();
    c.AddFile("project.json", R"({"scenes": ["Yard"]})");
    // The grid's object comes first in the file: the walls wake up after it and are baked in anyway.
    c.AddFile("scenes/Yard.json", R"({"objects": [
        {"name": "Navigation", "components": [{"type": "GridGraphComponent",
            "fields": {"width": 8, "depth": 6, "nodeSize": 1, "center": [0, 0, 0]}}]},
        {"name": "Wall", "position": [-2.5, 0.5, 0], "scale": [1, 1, 4],
            "components": [{"type": "NavObstacle", "fields": {"size": [0.5, 1, 1]}}]},
        {"name": "Crate", "position": [2, 0.5, 1], "rotation": [0, 45, 0],
            "components": [{"type": "NavObstacle"}]},
        {"name": "Lamp", "position": [3, 5, -2], "components": [{"type": "NavObstacle"}]}
    ]})");
    c.ReloadProject();
    ASSERT_TRUE(engine.LoadScene(0));
    GridGraph* g = Nav().Graph();
    ASSERT_NE(g, nullptr);
    // The wall spans x -2.75..-2.25 and z -2..2; the turned crate's box is about 1.41 wide around (2, 1);
    // the lamp hangs above the collision height.
    EXPECT_EQ(Draw(*g), (std::vector<std::string>{"........", ".#......", ".#......", ".#...##.", ".#...##.",
                                                  "........"}));
}

TEST_F(NavigationSystemTest, ObstaclesThatComeOrGoAfterABakeAreBakedAtTheNextUse) {
    Platform::GridGraphSettings s;
    s.width = 4;
    s.depth = 1;
    s.center = {2, 0, 0.5f};
    Nav().CreateGraph(s);
    // Read before the box exists; the comparison below comes after Graph() has taken the box in.
    const auto version = Nav().GraphVersion();
    GameObject& box = Obstacle("box", {1.5f, 0.5f, 0.5f}, glm::vec3(1));
    EXPECT_EQ(Draw(*Nav().Graph()), (std::vector<std::string>{".#.."}));
    EXPECT_NE(Nav().GraphVersion(), version) << "agents see that the floor changed";
    // Switching an obstacle off must reopen its cell, so a new bake may not simply add blocks to
    // the old ones.
    box.SetActive(false);
    EXPECT_EQ(Draw(*Nav().Graph()), (std::vector<std::string>{"...."}));
}

TEST_F(NavigationSystemTest, AGridGoesAwayWithItsSceneOrItsComponent) {
    Platform::GridGraphSettings s;
    Nav().CreateGraph(s);
    ASSERT_NE(Nav().Graph(), nullptr);
    engine.NewScene("next");
    EXPECT_EQ(Nav().Graph(), nullptr) << "a grid made in code belongs to the scene it was made in";

    GameObject& holder = engine.CreateObject("navigation");
    // Adding the component enables it at once, so its grid is built from the default width of 100
    // before the next line runs.
    auto& grid = holder.AddComponent<Platform::GridGraphComponent>();
    grid.width = 3;  // read when the component is next enabled
    ASSERT_NE(Nav().Graph(), nullptr);
    EXPECT_EQ(Nav().Graph()->Width(), 100);
    grid.SetEnabled(false);
    EXPECT_EQ(Nav().Graph(), nullptr);
    grid.SetEnabled(true);
    EXPECT_EQ(Nav().Graph()->Width(), 3);
    engine.Destroy(holder);
    // The grid must be gone once a frame has run after Destroy; nothing is required of the moment
    // between.
    engine.Step();
    EXPECT_EQ(Nav().Graph(), nullptr);
}

TEST_F(NavigationSystemTest, PathsAreStraightenedWhereTheFloorAllowsButKeepTheirCorners) {
    // A wall at x = 2 from z = 0 to z = 2: the path must bend round its end.
    Platform::GridGraphSettings s;
    s.width = 6;
    s.depth = 5;
    s.center = {3, 0, 2.5f};
    GridGraph& g = Nav().CreateGraph(s);
    for (int z = 0; z <= 2; ++z)
        g.SetWalkable(2, z, false);
    std::vector<glm::vec3> points;
    ASSERT_EQ(Nav().FindPath({0.5f, 0, 0.5f}, {4.5f, 0, 0.5f}, 0, points), Platform::PathStatus::Complete);
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.front(), glm::vec3(0.5f, 0, 0.5f));
    EXPECT_EQ(points.back(), glm::vec3(4.5f, 0, 0.5f));
    // Cell by cell the way round takes 9 points. Corners may not be cut, so it passes (1, 3) and
    // (3, 3), which leaves start, two bends and end: 4 points.
    EXPECT_LE(points.size(), 4u) << "the grid path's zig-zags are gone";
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_TRUE(g.IsClearLine(points[i - 1], points[i])) << "segment " << i << " crosses the wall";
}

}  // namespace
