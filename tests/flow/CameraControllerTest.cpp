// The two follow cameras: where they stand for a given hero position, and what they do without one;
// and the play camera as the game sets it up, framing every arena.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "flow/CameraController.h"
#include "flow/PlayerCamera.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"

namespace {

using Platform::GameObject;

// Compares each axis on its own with a tolerance of 0.0001, so a failure shows which coordinate is
// off; where names the case.
void ExpectNear(const glm::vec3& expected, const glm::vec3& actual, const std::string& where) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << where;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << where;
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << where;
}

// Gives each test a fresh engine with a hero and a camera at startPos, pitched 50 degrees. The
// camera has no follow component until a test adds one, so the two kinds never move the same
// camera.
class FollowCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("arena");
        hero = &engine.CreateObject("Hero");
        camera = &engine.CreateObject("Main Camera");
        camera->transform().SetPosition(startPos);
        camera->transform().SetEulerAngles({50, 0, 0});
    }
    CameraController& AddController() {
        CameraController& controller = camera->AddComponent<CameraController>();
        controller.SetTarget(&hero->transform());
        return controller;
    }
    PlayerCamera& AddPlayerCamera() {
        PlayerCamera& follow = camera->AddComponent<PlayerCamera>();
        follow.SetFollowTarget(hero);
        return follow;
    }
    glm::vec3 CameraPos() const { return camera->transform().Position(); }

    // A default member initialiser, so the value is already there when SetUp places the camera
    // with it.
    const glm::vec3 startPos{0, 10, -8};
    Platform::Engine engine;
    // The engine creates both objects and hands out references, so these pointers are never
    // deleted here. The hero's must not be used after a test destroys him and a frame has run.
    GameObject* hero = nullptr;
    GameObject* camera = nullptr;
};

TEST_F(FollowCameraTest, TheControllerFollowsSidewaysOneToOneAndForwardAtThreeQuartersAboveTheNearEdge) {
    AddController();
    // The expected depth is -7.07 + 0.75 * (hero z + 1), with the hero's z counted as at least -1.
    // At z = 5 that gives -7.07 + 4.5 = -2.57; at z = -3 it stays at -7.07. The camera's x equals
    // the hero's, and its height stays 10 even when he jumps.
    struct Case {
        const char* name;
        glm::vec3 hero;
        glm::vec3 camera;
    };
    const std::vector<Case> cases{
        {"five units in", {0, 1.05f, 5}, {0, 10, -2.57f}},
        {"behind the near edge", {0, 1.05f, -3}, {0, 10, -7.07f}},
        {"on the near edge", {0, 1.05f, -1}, {0, 10, -7.07f}},
        {"just past the near edge", {0, 1.05f, -0.94f}, {0, 10, -7.07f + 0.045f}},
        {"off to the left, far in", {-4.5f, 1.05f, 23}, {-4.5f, 10, 10.93f}},
        {"to the right, jumping", {2.25f, 3, 11}, {2.25f, 10, 1.93f}},
    };
    for (const Case& c : cases) {
        hero->transform().SetPosition(c.hero);
        // One frame per case is enough because the controller goes straight to its place; nothing
        // is left over from the previous case.
        engine.RunFrames(1);
        ExpectNear(c.camera, CameraPos(), c.name);
    }
}

TEST_F(FollowCameraTest, ResettingPutsTheCameraAtItsStartBeforeTheNextFrameMovesIt) {
    CameraController& controller = AddController();
    hero->transform().SetPosition({3, 1.05f, 11});
    engine.RunFrames(2);
    // Without this the check after the reset would also pass if the camera had never moved.
    ASSERT_NE(CameraPos(), startPos);

    // The reset acts at once, without a frame, but keeps the target, so the next frame follows the
    // hero again: x = 3 and z = -7.07 + 0.75 * 12 = 1.93.
    controller.ResetCameraPos();
    ExpectNear(startPos, CameraPos(), "right after the reset");
    engine.RunFrames(1);
    ExpectNear({3, 10, 1.93f}, CameraPos(), "the frame after");
}

TEST_F(FollowCameraTest, TheControllerStaysWhereItIsWithoutATargetOrWhenSwitchedOff) {
    CameraController& controller = AddController();
    hero->transform().SetPosition({2, 1, 5});
    // Switched off before any frame has run, so not even a first update may move the camera.
    controller.SetEnabled(false);
    engine.RunFrames(2);
    ExpectNear(startPos, CameraPos(), "switched off");

    controller.SetEnabled(true);
    // Enabled again but with a null target: the controller has to skip the frame and leave the
    // camera alone.
    controller.SetTarget(nullptr);
    engine.RunFrames(2);
    ExpectNear(startPos, CameraPos(), "no target");

    // The hero goes at the end of the frame, so that frame still follows him; after it the camera
    // stays where he left it.
    controller.SetTarget(&hero->transform());
    engine.Destroy(*hero);
    engine.RunFrames(1);
    const glm::vec3 last = CameraPos();
    ExpectNear({2, 10, -2.57f}, last, "the hero's last frame");
    engine.RunFrames(3);
    ExpectNear(last, CameraPos(), "target destroyed");
}

TEST_F(FollowCameraTest, ThePlayerCameraFramesSixtyFivePercentSidewaysAndAParabolaForward) {
    PlayerCamera& follow = AddPlayerCamera();
    // Sideways the framed point keeps 65% of the distance from the middle line at x = 32: a target
    // at 12 gives 32 - 0.65 * 20 = 19. Forward, with t = z / 47, it is 0.75 * (2t - t * t) * z. At
    // z = 23.5, t is 0.5 and the bracket 0.75; at 94, t is 2 and the bracket 0, so the point is
    // back at the start. Height passes through unchanged.
    struct Case {
        const char* name;
        glm::vec3 target;
        glm::vec3 framed;  // with the default weight 0.75 and no offset
    };
    const std::vector<Case> cases{
        {"on the middle line at the start", {32, 1, 0}, {32, 1, 0}},
        {"where the easing flattens", {32, 1, 47}, {32, 1, 0.75f * 47}},
        {"half way, off to the side", {12, 2, 23.5f}, {19, 2, 0.75f * 0.75f * 23.5f}},
        {"beyond the flat point it eases back", {32, 1, 94}, {32, 1, 0}},
    };
    // FramedPoint is asked directly and no frame runs, so smoothing plays no part in these
    // numbers.
    for (const Case& c : cases)
        ExpectNear(c.framed, follow.FramedPoint(c.target), c.name);
}

TEST_F(FollowCameraTest, ThePlayerCameraClosesItsShareOfTheDistanceAndKeepsItsStartingRotation) {
    AddPlayerCamera();
    // Read before the first frame, because the rotation the camera has when the component starts
    // is the one it keeps.
    const glm::quat rotation = camera->transform().Rotation();
    // On the middle line at z = 0 the framed point is the hero's own position, so only the
    // smoothing decides the result.
    hero->transform().SetPosition({32, 0, 0});
    engine.RunFrames(1);  // starts, then closes 1/8 of the way to (32, 0, 0)
    // From (0, 10, -8) an eighth of the way to (32, 0, 0) is (4, 8.75, -7).
    ExpectNear(startPos + (glm::vec3(32, 0, 0) - startPos) * 0.125f, CameraPos(), "one frame");

    // Turned after the component has started; the next frame has to put the starting rotation
    // back.
    camera->transform().SetEulerAngles({10, 40, 0});
    engine.RunFrames(1);
    const glm::quat now = camera->transform().Rotation();
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped; a size of 1 means the rotations are equal.
    EXPECT_NEAR(std::abs(glm::dot(rotation, now)), 1.0f, 1e-5f);
}

TEST_F(FollowCameraTest, ThePlayerCameraSmoothingIsHeldBetweenStandingStillAndJumping) {
    // The two templates carry shares outside 0 to 1 in their data: 3 has to act as 1 and -1 as 0.
    engine.Content().AddFile("templates/Framed.json", R"({"name": "Framed", "components": [
        {"type": "PlayerCamera", "fields": {"smoothSpeed": 3, "offset": [0, 8, -6]}}]})");
    engine.Content().AddFile("templates/Frozen.json", R"({"name": "Frozen", "components": [
        {"type": "PlayerCamera", "fields": {"smoothSpeed": -1}}]})");
    hero->transform().SetPosition({40, 1, 10});
    // b is the hero's depth as a share of 47. The framed x is 32 + 0.65 * 8 = 37.2, the height is
    // 1 plus the offset's 8, and the depth is about 2.85 minus the offset's 6, roughly -3.15.
    const float b = 10.0f / 47.0f;
    const glm::vec3 framed{37.2f, 9, 0.75f * (2 * b - b * b) * 10 - 6};

    // Instantiates the template and leaves the original alone. A template that fails to load comes
    // back as null, so the assertions below report it before anything is dereferenced.
    auto spawn = [&](const char* name) -> GameObject* {
        GameObject* original = engine.Content().Template(name);
        return original != nullptr ? &engine.Instantiate(*original) : nullptr;
    };
    GameObject* jumping = spawn("Framed");
    GameObject* frozen = spawn("Frozen");
    ASSERT_NE(jumping, nullptr);
    ASSERT_NE(frozen, nullptr);
    jumping->GetComponent<PlayerCamera>()->SetFollowTarget(hero);
    frozen->GetComponent<PlayerCamera>()->SetFollowTarget(hero);
    // A place away from both the origin and the framed point, so any movement at all would show.
    frozen->transform().SetPosition({1, 2, 3});
    engine.RunFrames(1);
    ExpectNear(framed, jumping->transform().Position(), "a share above 1 jumps there at once");
    ExpectNear({1, 2, 3}, frozen->transform().Position(), "a share below 0 stands still");
}

// The play camera as the game's scenes set it up (Init's pinned camera, its lens, the arenas'
// walls), followed by the real controller. The hero stands on the middle line at the near wall,
// where the camera is furthest behind him, and then walks up the arena; wherever he is, the floor
// from wall to wall at his depth and 10 units ahead of him (or at the far wall, if nearer), and an
// enemy standing there, must be on screen at the two screen shapes the game is played at.
struct Arena {
    std::string name;
    // west and east are x coordinates, nearZ and farZ are z coordinates.
    float west = 0, east = 0, nearZ = 0, farZ = 0;  // the walls' inner faces
};

// Looks through the given list only, not into nested objects, and returns a copy of the first
// match. An object without a name counts as having an empty one.
std::optional<nlohmann::json> FindObject(const nlohmann::json& objects, const std::string& name) {
    for (const nlohmann::json& object : objects) {
        if (object.value("name", "") == name)
            return object;
    }
    return std::nullopt;
}

// The fallback covers a missing key as well as an array that does not have exactly three entries.
glm::vec3 Vec3(const nlohmann::json& object, const char* key, glm::vec3 fallback) {
    const nlohmann::json v = object.value(key, nlohmann::json::array());
    return v.size() == 3 ? glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()) : fallback;
}

// A wall's inner face: its centre moved half its thickness toward the arena.
float InnerFace(const nlohmann::json& wall, int axis, float towardArena) {
    // The axis is 0 for x or 2 for z. A wall centred at x = -10 with a thickness of 1 and the
    // arena on its positive side has its inner face at -10 + 0.5 = -9.5. A wall without a scale
    // counts as 1 thick.
    return Vec3(wall, "position", glm::vec3(0))[axis] +
           towardArena * 0.5f * Vec3(wall, "scale", glm::vec3(1))[axis];
}

TEST(PlayCameraFraming, EveryArenaIsInViewWallToWallAndTenUnitsAheadOfTheHeroAtBothScreenShapes) {
    Platform::Engine engine;
    Platform::ContentLibrary& content = engine.Content();
    std::string error;
    const std::optional<nlohmann::json> init = content.ReadJson("scenes/Init.json", error);
    ASSERT_TRUE(init.has_value()) << error;
    const std::optional<nlohmann::json> rig = FindObject((*init)["objects"], "Main Camera");
    ASSERT_TRUE(rig.has_value());
    // Stays at 60 if the rig's Camera component gives no field of view.
    float fieldOfView = 60;
    for (const nlohmann::json& component : rig->value("components", nlohmann::json::array())) {
        if (component.value("type", "") == "Camera")
            fieldOfView = component["fields"].value("fieldOfView", fieldOfView);
    }
    const std::optional<nlohmann::json> heroTemplate = content.ReadJson("templates/Hero.json", error);
    ASSERT_TRUE(heroTemplate.has_value()) << error;
    // Zero stands for not found: the assertion after the loop stops the test if the template has
    // no CharacterMover or that has no radius.
    float heroRadius = 0;
    for (const nlohmann::json& component : heroTemplate->value("components", nlohmann::json::array())) {
        if (component.value("type", "") == "CharacterMover")
            heroRadius = component["fields"].value("radius", 0.0f);
    }
    ASSERT_GT(heroRadius, 0.0f);

    std::vector<Arena> arenas;
    for (int i = 0; i < content.SceneCount(); ++i) {
        const std::string name = content.SceneName(i);
        const std::optional<nlohmann::json> scene = content.ReadJson("scenes/" + name + ".json", error);
        ASSERT_TRUE(scene.has_value()) << error;
        const nlohmann::json& objects = (*scene)["objects"];
        const auto west = FindObject(objects, "Wall West"), east = FindObject(objects, "Wall East");
        // Only the z of the north wall's inner face is used, so its left piece is enough to give
        // the far edge.
        const auto south = FindObject(objects, "Wall South"), north = FindObject(objects, "Wall North Left");
        if (!west || !east || !south || !north)
            continue;  // not an arena: the scenes that only hold the persistent objects and menus
        // The sign points into the arena: positive for the west and south walls, negative for the
        // east and north ones.
        arenas.push_back({name, InnerFace(*west, 0, 1), InnerFace(*east, 0, -1), InnerFace(*south, 2, 1),
                          InnerFace(*north, 2, -1)});
    }
    // Scenes without all four walls are skipped silently, so if the walls were renamed the loops
    // below would check nothing and still pass; this count prevents that.
    ASSERT_GE(arenas.size(), 5u) << "the level and boss arenas";

    engine.NewScene("framing");
    GameObject& hero = engine.CreateObject("Hero");
    GameObject& camera = engine.CreateObject("Main Camera");
    camera.transform().SetPosition(Vec3(*rig, "position", glm::vec3(0)));
    camera.transform().SetEulerAngles(Vec3(*rig, "rotation", glm::vec3(0)));
    camera.AddComponent<Platform::Camera>().SetFieldOfView(fieldOfView);
    // The controller is added to a camera already standing where Init puts it, so the framing is
    // tested from the game's own position, rotation and lens.
    camera.AddComponent<CameraController>().SetTarget(&hero.transform());

    const float ahead = 10, enemyHeight = 3, heroHeight = 1.95f;
    struct Shape {
        const char* name;
        glm::vec2 pixels;
    };
    const std::vector<Shape> shapes{{"1280x720", {1280, 720}}, {"20:9 phone", {2400, 1080}}};
    for (const Arena& arena : arenas) {
        // The hero's centre can come no closer to a wall than his radius.
        const float nearStand = arena.nearZ + heroRadius;
        // Walks up in steps of one unit, so the last stand can be up to a unit short of the far
        // limit.
        for (float heroZ = nearStand; heroZ <= arena.farZ - heroRadius; heroZ += 1) {
            hero.transform().SetPosition({0, 1.05f, heroZ});
            // The controller follows without smoothing, so a single frame brings the camera to its
            // final place for this stand.
            engine.RunFrames(1);
            // Near the end the look-ahead stops at the wall: with the far wall at 40 and the hero
            // at 35, the depth checked is 40 and not 45.
            const float seenZ = std::min(heroZ + ahead, arena.farZ);
            struct Point {
                const char* name;
                glm::vec3 world;
            };
            // The points cover both walls at floor level, at the hero's depth and at the depth
            // ahead, plus the heads, which reach higher on the screen than the floor beneath them.
            std::vector<Point> points{
                {"the hero's feet", {0, 0, heroZ}},
                {"the hero's head", {0, heroHeight, heroZ}},
                {"the west wall at the hero", {arena.west, 0, heroZ}},
                {"the east wall at the hero", {arena.east, 0, heroZ}},
                {"the west wall ahead", {arena.west, 0, seenZ}},
                {"the east wall ahead", {arena.east, 0, seenZ}},
                {"an enemy's head ahead", {0, enemyHeight, seenZ}},
            };
            // True on the first pass only, since heroZ starts as an exact copy of nearStand. The
            // near corners lie behind the hero and are required to be in view only while he stands
            // at the near wall.
            if (heroZ == nearStand) {
                points.push_back({"the near west corner", {arena.west, 0, arena.nearZ}});
                points.push_back({"the near east corner", {arena.east, 0, arena.nearZ}});
            }
            for (const Shape& shape : shapes) {
                Platform::CameraView view = camera.GetComponent<Platform::Camera>()->View();
                // Changes only this local view, so both screen shapes are checked from the same
                // camera position without running another frame.
                view.pixelSize = shape.pixels;
                for (const Point& p : points) {
                    const glm::vec3 screen = view.WorldToScreenPoint(p.world);
                    // The depth test is needed because a point behind the camera can still project
                    // to coordinates within the screen. Points exactly on the screen's edge count
                    // as inside.
                    const bool inside = screen.z > view.nearClipPlane && screen.x >= 0 &&
                                        screen.x <= shape.pixels.x && screen.y >= 0 &&
                                        screen.y <= shape.pixels.y;
                    // An expectation and not an assertion, so one run lists every point that is
                    // out of view, with its arena, hero depth and screen shape.
                    EXPECT_TRUE(inside)
                        << arena.name << ", hero at z = " << heroZ << ", " << shape.name << ": " << p.name
                        << " is at (" << screen.x << ", " << screen.y << ")";
                }
            }
        }
    }
}

}  // namespace
