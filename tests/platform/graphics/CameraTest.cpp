// The main camera's projection between world and screen, and which camera is the main one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Screen.h"

namespace {

using Platform::Camera;
using Platform::Engine;
using Platform::GameObject;
using Platform::Screen;

// Compares each axis against the same absolute tolerance. For screen points that means pixels in x
// and y but world units in z, which holds the distance ahead of the camera.
void ExpectNear(const glm::vec3& expected, const glm::vec3& actual, float tolerance,
                const std::string& where) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << where;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << where;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << where;
}

// Each test starts from a 1280 by 720 screen, so the centre is (640, 360) and half the height is
// 360 pixels, the figures behind the expected points below.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        engine.NewScene("test");
    }
    // The screen size is static and would carry over into later tests.
    void TearDown() override { Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight); }

    // Adds a new object on each call, so cameras made earlier in a test stay alive beside it. The
    // tag is set before the Camera is added, so the component is never enabled under another tag.
    Camera& MakeCamera(const glm::vec3& position, const glm::vec3& euler, std::string tag = "MainCamera") {
        GameObject& go = engine.CreateObject("Camera");
        go.SetTag(std::move(tag));
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }

    Engine engine;
};

// A camera placement; the angles are in degrees as pitch, yaw and roll.
struct Pose {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    bool orthographic;
};

const std::vector<Pose> poses{
    {"at the origin", {0, 0, 0}, {0, 0, 0}, false},
    {"the play camera's slant", {0, 10, -8}, {50, 0, 0}, false},
    {"turned and rolled", {3, 2, -1}, {20, 135, 10}, false},
    {"looking straight down, orthographic", {1, 20, 4}, {90, 0, 0}, true},
    {"turned, orthographic", {-5, 3, 2}, {30, -60, 0}, true},
};

TEST_F(CameraTest, APointAheadOnTheForwardAxisLandsAtTheScreenCentreAtItsDistance) {
    for (const Pose& pose : poses) {
        Camera& camera = MakeCamera(pose.position, pose.euler);
        camera.SetOrthographic(pose.orthographic);
        for (float distance : {0.5f, 7.0f, 300.0f}) {
            const glm::vec3 world = pose.position + camera.transform().Forward() * distance;
            // The tolerance grows with distance, as rounding error does: 0.01 up to 10 units away,
            // 0.3 at 300.
            ExpectNear({640, 360, distance}, camera.WorldToScreenPoint(world),
                       1e-2f * std::max(1.0f, distance / 10),
                       std::string(pose.name) + " at " + std::to_string(distance));
        }
    }
}

TEST_F(CameraTest, TheFieldOfViewSetsWhereOffAxisPointsLandWithYUp) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The angle is vertical and half of it is 45 degrees, whose tangent is 1. At depth 1 the view
    // therefore reaches 1 unit up, or 360 pixels, and the right edge lies at x = aspect.
    camera.SetFieldOfView(90);  // the top edge is as far up as it is ahead
    const float aspect = 1280.0f / 720.0f;
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;
    };
    // Offsets are divided by depth: (0, -2, 2) lands on the bottom edge just as (0, -1, 1) would.
    // In the fifth case half a unit at depth 1 is 180 pixels, giving (820, 540). Points off the
    // screen are not clamped.
    const std::vector<Case> cases{
        {{0, 1, 1}, {640, 720, 1}},          // top edge
        {{0, -2, 2}, {640, 0, 2}},           // bottom edge
        {{aspect, 0, 1}, {1280, 360, 1}},    // right edge: +x is right on screen
        {{-aspect * 3, 0, 3}, {0, 360, 3}},  // left edge
        {{0.5f, 0.5f, 1}, {640 + 360 * 0.5f, 360 + 360 * 0.5f, 1}},
        {{0, 2, 1}, {640, 1080, 1}},  // above the screen: y beyond the height
    };
    for (const auto& c : cases) {
        ExpectNear(c.screen, camera.WorldToScreenPoint(c.world), 1e-2f,
                   "world " + std::to_string(c.world.x) + "," + std::to_string(c.world.y));
    }
}

TEST_F(CameraTest, TheRayThroughAScreenPointGoesThroughEveryWorldPointThatProjectsThere) {
    const std::vector<glm::vec2> screenPoints{{640, 360}, {0, 0}, {1280, 720}, {100, 650}, {1200, 40}};
    for (const Pose& pose : poses) {
        Camera& camera = MakeCamera(pose.position, pose.euler);
        camera.SetOrthographic(pose.orthographic);
        for (const glm::vec2& screen : screenPoints) {
            // Checks the two projections against each other: any point along the ray must project
            // back to the pixel it was cast through.
            const Platform::Ray ray = camera.ScreenPointToRay(screen);
            const std::string where = std::string(pose.name) + " through " + std::to_string(screen.x) + "," +
                                      std::to_string(screen.y);
            EXPECT_NEAR(1.0f, glm::length(ray.direction), 1e-4f) << where;
            // The ray starts on the near plane, not at the camera's position, so its origin has
            // the near distance as its depth.
            EXPECT_NEAR(camera.NearClipPlane(), camera.WorldToScreenPoint(ray.origin).z, 1e-3f) << where;
            for (float distance : {1.0f, 25.0f}) {
                const glm::vec3 back = camera.WorldToScreenPoint(ray.GetPoint(distance));
                EXPECT_NEAR(screen.x, back.x, 0.05f) << where;
                EXPECT_NEAR(screen.y, back.y, 0.05f) << where;
            }
        }
    }
}

TEST_F(CameraTest, AnOrthographicCameraShowsTheSameSizeAtEveryDepth) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    camera.SetOrthographic(true);
    // The size is half the visible height: 5 units fill 360 pixels, so one unit is 72 pixels,
    // which is the 360 * 0.2 expected to the right. Depth changes only z.
    camera.SetOrthographicSize(5);
    ExpectNear({640, 720, 2}, camera.WorldToScreenPoint({0, 5, 2}), 1e-2f, "near");
    ExpectNear({640, 720, 200}, camera.WorldToScreenPoint({0, 5, 200}), 1e-2f, "far");
    ExpectNear({640 + 360 * 0.2f, 360, 10}, camera.WorldToScreenPoint({1, 0, 10}), 1e-2f, "right");
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepthAndPointsInItsPlaneStayFinite) {
    Camera& camera = MakeCamera({0, 10, -8}, {50, 0, 0});
    const glm::vec3 behind =
        camera.WorldToScreenPoint(camera.transform().Position() - camera.transform().Forward() * 3.0f);
    // The sign of z is what tells a point behind the camera from one ahead, since x and y alone do
    // not.
    EXPECT_NEAR(-3.0f, behind.z, 1e-3f);
    // One unit to the right is at depth zero, where a plain perspective divide would divide by
    // zero.
    const glm::vec3 beside =
        camera.WorldToScreenPoint(camera.transform().Position() + camera.transform().Right());
    EXPECT_TRUE(std::isfinite(beside.x) && std::isfinite(beside.y)) << beside.x << "," << beside.y;
    EXPECT_GT(beside.x, 1280.0f);  // far off to the right, where edge arrows clamp it
}

TEST_F(CameraTest, TheProjectionFollowsTheScreenSizeTheWindowSets) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    Screen::SetSize(720, 1280);  // a phone held upright
    EXPECT_EQ(720, camera.PixelWidth());
    ExpectNear({360, 640, 4}, camera.WorldToScreenPoint({0, 0, 4}), 1e-2f, "portrait centre");
    // Half of the 60 degree field of view a new camera has. The angle stays vertical in portrait,
    // so the top edge at depth 4 is tan(30) * 4, about 2.31 units up, and lands at y = 1280.
    const float top = std::tan(30 * Platform::Math::Deg2Rad) * 4;
    ExpectNear({360, 1280, 4}, camera.WorldToScreenPoint({0, top, 4}), 1e-2f, "portrait top");
    Screen::SetSize(0, -5);  // a minimised window
    // Sizes below one pixel read as 1, so the aspect ratio never divides by zero.
    EXPECT_EQ(1, camera.PixelWidth());
    EXPECT_EQ(1, camera.PixelHeight());
}

// Walks one set of cameras through tagging, enabling, deactivating and destroying; each check
// depends on the state the steps before it left.
TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(nullptr, Camera::Main());
    Camera& untagged = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(nullptr, Camera::Main());
    Camera& first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& second = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(&first, Camera::Main());
    first.SetEnabled(false);
    EXPECT_EQ(&second, Camera::Main());
    first.SetEnabled(true);
    EXPECT_EQ(&second, Camera::Main()) << "re-enabling puts a camera behind those already enabled";
    // Deactivating the object takes its camera out of the running just as disabling the component
    // does.
    second.gameObject().SetActive(false);
    EXPECT_EQ(&first, Camera::Main());
    engine.Destroy(first.gameObject());
    // Destroy only marks the object; the step carries it out.
    engine.Step();
    EXPECT_EQ(nullptr, Camera::Main());
    // The camera was enabled long before it got this tag, so a list of main cameras built at
    // enable time would miss it.
    untagged.gameObject().SetTag("MainCamera");
    EXPECT_EQ(&untagged, Camera::Main()) << "tags are read at lookup";
}

TEST_F(CameraTest, ACameraOfAnotherEngineIsNeverTheMainOne) {
    MakeCamera({0, 0, 0}, {0, 0, 0});
    {
        Engine other;  // the current engine while it lives
        other.NewScene("other");
        // The fixture's camera is still enabled and tagged, but the lookup covers the current
        // engine only, and this one has no cameras.
        EXPECT_EQ(nullptr, Camera::Main());
    }
    // With the inner engine gone, the fixture's engine is current again and its camera is found.
    EXPECT_NE(nullptr, Camera::Main());
}

TEST_F(CameraTest, ContentSetsTheLensAndNonsenseValuesStillGiveAFiniteProjection) {
    // Each lens value would spoil a projection if used as given: no opening angle, a near plane
    // behind the camera and a far plane behind that.
    engine.Content().AddFile("templates/Cam.json", R"({"name": "Cam", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 0, "nearClipPlane": -1, "farClipPlane": -5,
                                      "orthographic": false, "backgroundColor": [0.1, 0.2, 0.3, 1]}}]})");
    GameObject* cameraTemplate = engine.Content().Template("Cam");
    ASSERT_NE(nullptr, cameraTemplate);
    GameObject& go = engine.Instantiate(*cameraTemplate);
    auto* camera = go.GetComponent<Camera>();
    ASSERT_NE(nullptr, camera);
    // The template has the same tag and a Camera of its own, yet the lookup must give the
    // instance.
    EXPECT_EQ(camera, Camera::Main());
    EXPECT_FLOAT_EQ(0.3f, camera->BackgroundColor().z);
    // Only finiteness is checked, so the values used in place of the bad ones may change without
    // breaking this test.
    const glm::vec3 p = camera->WorldToScreenPoint({1, 1, 5});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(camera->ScreenPointToRay({10, 10}).direction.x));
}

}  // namespace
