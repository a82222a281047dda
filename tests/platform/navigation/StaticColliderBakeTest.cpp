// Static colliders on the walls layer block the navigation grid under them, and paths go round them;
// colliders that move (rigid bodies, character movers), triggers and other layers do not block.
#include <gtest/gtest.h>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Rigidbody.h"

namespace {

using Platform::Engine;
using Platform::GameObject;
using Platform::GridGraph;
using Platform::NavigationSystem;

// Places box colliders on a small grid and reads back which cells are blocked, to pin down which
// colliders count as walls and how far they reach. The fixture registers the layers, Box builds a
// collider on a chosen layer, and Grid creates a new graph that takes in the colliders present at
// that moment. Most tests therefore place their boxes first. The last one turns the order round
// and expects changes to appear when the graph is next asked for.
constexpr int kWalls = 9;
// Both numbers must match the layers named in the project text that SetUp loads.
constexpr int kProps = 10;

// Text rows, z = 0 first, so expected floors can be written as drawings.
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

class StaticColliderBakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Content().AddFile("project.json", R"({"scenes": [], "layers": {"Walls": 9, "Props": 10}})");
        // The project is read before the scene is made, so the layer names are known by the time
        // anything is placed.
        engine.Content().ReloadProject();
        engine.NewScene("yard");
    }
    NavigationSystem& Nav() { return engine.GetSystem<NavigationSystem>(); }
    // A 7 x 5 grid of unit cells; cell (x, z) has its middle at (x + 0.5, 0, z + 0.5).
    GridGraph& Grid() {
        Platform::GridGraphSettings s;
        s.width = 7;
        s.depth = 5;
        s.center = {3.5f, 0, 2.5f};
        return Nav().CreateGraph(s);
    }
    GameObject& Box(const glm::vec3& position, const glm::vec3& size, int layer) {
        GameObject& go = engine.CreateObject("box");
        // The layer is set before the collider is added, so the collider starts on its final
        // layer; changing it later is a case of its own in the last test.
        go.SetLayer(layer);
        go.transform().SetPosition(position);
        go.AddComponent<Platform::BoxCollider>().SetSize(size);
        return go;
    }
    Engine engine;
};

TEST_F(StaticColliderBakeTest, AStaticBoxOnTheWallsLayerBlocksTheCellsUnderItAndPathsGoRoundIt) {
    // A wall across x = 3, from the bottom edge up to z = 4, drawn exactly on cell borders.
    Box({3.5f, 1, 2}, {1, 2, 4}, kWalls);
    GridGraph& g = Grid();
    // The box spans x 3 to 4 and z 0 to 4. Its faces lie on the borders of columns 2 and 4 and of
    // row 4, and touching a border is not enough to block.
    EXPECT_EQ(Draw(g), (std::vector<std::string>{"...#...", "...#...", "...#...", "...#...", "......."}))
        << "the wall blocks its own column only, not the cells its faces touch";

    std::vector<glm::vec3> points;
    ASSERT_EQ(Nav().FindPath({1.5f, 0, 0.5f}, {5.5f, 0, 0.5f}, 0, points), Platform::PathStatus::Complete);
    ASSERT_GE(points.size(), 3u) << "the path must bend round the wall's end";
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_TRUE(g.IsClearLine(points[i - 1], points[i])) << "segment " << i << " crosses the wall";
    // One point beyond z = 4 is enough: it shows that the path itself enters the open row.
    bool aroundTheEnd = false;
    for (const glm::vec3& p : points)
        aroundTheEnd = aroundTheEnd || p.z > 4.0f;
    EXPECT_TRUE(aroundTheEnd) << "the only way past is the open row at z = 4";
}

// Agents are wider than a line: the obstacle margin keeps paths that far from a collider, exactly as
// from an obstacle box.
TEST_F(StaticColliderBakeTest, TheObstacleMarginKeepsPathsAwayFromWallColliders) {
    // The margin widens the wall's x range of 3 to 4, and a cell is blocked as soon as the widened
    // box reaches into it. At 0.4 it covers 2.6 to 4.4 and takes columns 2 to 4, although the
    // middle of column 2 lies outside; at 1.2 it covers 1.8 to 5.2 and takes columns 1 to 5. In z
    // both pass 4 and close the last row.
    struct Case {
        float margin;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {0.0f, {"...#...", "...#...", "...#...", "...#...", "......."}},
        {0.4f, {"..###..", "..###..", "..###..", "..###..", "..###.."}},
        {1.2f, {".#####.", ".#####.", ".#####.", ".#####.", ".#####."}},
    };
    // The wall stays while the graph is made anew for each margin, so blocks from a wider margin
    // must not carry over.
    Box({3.5f, 1, 2}, {1, 2, 4}, kWalls);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        Platform::GridGraphSettings s;
        s.width = 7;
        s.depth = 5;
        s.center = {3.5f, 0, 2.5f};
        s.obstacleMargin = c.margin;
        EXPECT_EQ(Draw(Nav().CreateGraph(s)), c.rows);
    }
}

TEST_F(StaticColliderBakeTest, OnlyStaticSolidCollidersOnTheWallsLayerBlock) {
    // Each case after the first differs from the static wall in one property, so a failure points
    // at the rule that broke.
    struct Case {
        const char* what;
        int layer;
        bool trigger;
        bool rigidbody;
        bool blocks;
    };
    const Case cases[] = {
        {"a static wall", kWalls, false, false, true},
        {"a box on another layer", kProps, false, false, false},
        {"a trigger on the walls layer", kWalls, true, false, false},
        {"a kinematic body on the walls layer", kWalls, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A unit box centred on (2.5, 2.5) fills exactly cell (2, 2), the one cell checked.
        GameObject& go = Box({2.5f, 0.5f, 2.5f}, glm::vec3(1), c.layer);
        // Trigger and body are set before Grid() is called, so the bake sees the finished object.
        go.GetComponent<Platform::BoxCollider>()->SetIsTrigger(c.trigger);
        if (c.rigidbody)
            go.AddComponent<Platform::Rigidbody>().SetIsKinematic(true);
        GridGraph& g = Grid();
        EXPECT_EQ(!g.Walkable(2, 2), c.blocks);
        // Removed at once, because a box left over from this case would decide the same cell in
        // the next.
        engine.DestroyImmediate(go);
    }
    GameObject& mover = engine.CreateObject("walker");
    mover.SetLayer(kWalls);
    mover.transform().SetPosition({2.5f, 1, 2.5f});
    mover.AddComponent<Platform::CharacterMover>();
    // The cell is free only if the boxes of the loop are gone too.
    EXPECT_TRUE(Grid().Walkable(2, 2)) << "a character mover is not level geometry";
}

TEST_F(StaticColliderBakeTest, AWallColliderThatComesGoesOrChangesLayerAfterTheBakeIsSeenAtTheNextUse) {
    Grid();
    // Taken after the empty bake, as the mark that the wall's arrival must change.
    const auto version = Nav().GraphVersion();
    GameObject& wall = Box({4.5f, 1, 1.5f}, {1, 2, 1}, kWalls);
    EXPECT_FALSE(Nav().Graph()->Walkable(4, 1));
    EXPECT_NE(Nav().GraphVersion(), version) << "agents see that the floor changed";
    wall.SetActive(false);
    EXPECT_TRUE(Nav().Graph()->Walkable(4, 1));

    GameObject& crate = Box({1.5f, 0.5f, 3.5f}, glm::vec3(1), kProps);
    // The crate starts on the other layer and leaves its cell open, so the block seen at the end
    // comes from the layer change alone.
    EXPECT_TRUE(Nav().Graph()->Walkable(1, 3));
    crate.SetLayer(kWalls);
    engine.Step();  // the physics world reads layers at its step
    EXPECT_FALSE(Nav().Graph()->Walkable(1, 3)) << "moved onto the walls layer";
}

}  // namespace
