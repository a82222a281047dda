// The two follow cameras: where they stand for a given hero position, and what they do without one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow/CameraController.h"
#include "flow/PlayerCamera.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

using Platform::GameObject;

// Moves a hero, steps the engine and compares where the camera ends up, axis by axis within 1e-4.
// The fixture sets up a scene with both objects, and a test then adds one of the two camera
// components through a helper that also hands it the hero as target. After that, moving the hero
// and running a frame is enough to move the camera. The smoothing test builds its cameras from
// JSON templates instead, because it needs field values other than the defaults.
void ExpectNear(const glm::vec3& expected, const glm::vec3& actual, const std::string& where) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << where;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << where;
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << where;
}

// The engine creates both objects and the fixture keeps plain pointers to them. After a test
// destroys the hero and a frame has run, the hero pointer must not be used again.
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

    const glm::vec3 startPos{0, 10, -8};
    Platform::Engine engine;
    GameObject* hero = nullptr;
    GameObject* camera = nullptr;
};

// The expected depth is -7.07 + 0.75 * (hero z + 1), with hero z held at -1 or more. For z = 5
// that is -7.07 + 4.5 = -2.57, and for z = -3 it stays -7.07. Sideways the camera copies the
// hero's x, and its height stays 10 even when he jumps to y = 3.
TEST_F(FollowCameraTest, TheControllerFollowsSidewaysOneToOneAndForwardAtThreeQuartersAboveTheNearEdge) {
    AddController();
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
        // One frame is enough because this camera goes straight to its place without smoothing, so
        // a case does not depend on where the one before it left the camera.
        engine.RunFrames(1);
        ExpectNear(c.camera, CameraPos(), c.name);
    }
}

TEST_F(FollowCameraTest, ResettingPutsTheCameraAtItsStartBeforeTheNextFrameMovesIt) {
    CameraController& controller = AddController();
    hero->transform().SetPosition({3, 1.05f, 11});
    engine.RunFrames(2);
    // Without this check the test would also pass if the camera had never left its start.
    ASSERT_NE(CameraPos(), startPos);

    controller.ResetCameraPos();
    ExpectNear(startPos, CameraPos(), "right after the reset");
    engine.RunFrames(1);
    // The reset holds only until the next update: with the hero still at z = 11 the camera goes to
    // -7.07 + 0.75 * 12 = 1.93.
    ExpectNear({3, 10, 1.93f}, CameraPos(), "the frame after");
}

TEST_F(FollowCameraTest, TheControllerStaysWhereItIsWithoutATargetOrWhenSwitchedOff) {
    CameraController& controller = AddController();
    hero->transform().SetPosition({2, 1, 5});
    // Switched off before the first frame runs, so the camera still stands at its start; one
    // enabled frame would have moved it to (2, 10, -2.57).
    controller.SetEnabled(false);
    engine.RunFrames(2);
    ExpectNear(startPos, CameraPos(), "switched off");

    controller.SetEnabled(true);
    // The component is enabled again but has a null target, which must leave the camera alone.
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
    // FramedPoint is asked directly and no frame runs, so smoothing has no part in these numbers.
    for (const Case& c : cases)
        ExpectNear(c.framed, follow.FramedPoint(c.target), c.name);
}

TEST_F(FollowCameraTest, ThePlayerCameraClosesItsShareOfTheDistanceAndKeepsItsStartingRotation) {
    AddPlayerCamera();
    const glm::quat rotation = camera->transform().Rotation();
    // A target at x = 32 and z = 0 is framed exactly where it stands, so the expected step needs
    // no framing formula. One eighth of the way from (0, 10, -8) is (4, 8.75, -7).
    hero->transform().SetPosition({32, 0, 0});
    engine.RunFrames(1);  // starts, then closes 1/8 of the way to (32, 0, 0)
    ExpectNear(startPos + (glm::vec3(32, 0, 0) - startPos) * 0.125f, CameraPos(), "one frame");

    // A rotation set from outside lasts only until the next frame, when the camera puts back the
    // one it started with.
    camera->transform().SetEulerAngles({10, 40, 0});
    engine.RunFrames(1);
    const glm::quat now = camera->transform().Rotation();
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
    // and only its size counts.
    EXPECT_NEAR(std::abs(glm::dot(rotation, now)), 1.0f, 1e-5f);
}

TEST_F(FollowCameraTest, ThePlayerCameraSmoothingIsHeldBetweenStandingStillAndJumping) {
    // Both smoothing values lie outside 0 to 1 on purpose. Unbounded, a share above 1 would
    // overshoot the framed point and a negative one would push the camera away from it.
    engine.Content().AddFile("templates/Framed.json", R"({"name": "Framed", "components": [
        {"type": "PlayerCamera", "fields": {"smoothSpeed": 3, "offset": [0, 8, -6]}}]})");
    engine.Content().AddFile("templates/Frozen.json", R"({"name": "Frozen", "components": [
        {"type": "PlayerCamera", "fields": {"smoothSpeed": -1}}]})");
    hero->transform().SetPosition({40, 1, 10});
    const float b = 10.0f / 47.0f;
    // The hero at (40, 1, 10) is framed at x = 32 + 0.65 * 8 = 37.2. The template's offset lifts y
    // from 1 to 9 and takes 6 from the depth, which ends near 2.85 - 6 = -3.15.
    const glm::vec3 framed{37.2f, 9, 0.75f * (2 * b - b * b) * 10 - 6};

    // Gives null when the template cannot be found, so the assertions below end the test before
    // either pointer is used.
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
    frozen->transform().SetPosition({1, 2, 3});
    engine.RunFrames(1);
    ExpectNear(framed, jumping->transform().Position(), "a share above 1 jumps there at once");
    ExpectNear({1, 2, 3}, frozen->transform().Position(), "a share below 0 stands still");
}

}  // namespace
