// Edge arrows: an arrow turns to the ground-plane direction from the hero to its target, sits at the
// screen edge nearest an off-screen target (clamped axis by axis to its margin), hides while the
// target is on screen, and goes with its target. The manager makes them under itself from the arrow
// template; power-up arrows are tinted and larger.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "ui/Pointer.h"
#include "ui/PointerManager.h"

namespace {

using Platform::GameObject;

// Builds pointer arrows from JSON trees in a bare engine scene, moves their hero and target, runs
// a frame and compares the arrow's position, rotation and visibility with worked values. Some
// tests drive a single arrow on its own canvas, to pin down the clamping and the angle. Others go
// through the manager singleton, to check how arrows are created, styled, parented and removed.
// The scene owns the objects, and the fixture keeps plain pointers to them.
constexpr float OffsetX = 50;
// Differs from OffsetX so that swapped axes show: a target below the screen must put the arrow at
// y = 70, and 50 would be far outside the 0.05 tolerance.
constexpr float OffsetY = 70;

class PointerArrowTest : public ::testing::Test {
protected:
    // The tilted camera stands above and behind the origin and carries the main camera tag. Hero
    // and target start without a position of their own, so a test places whichever it depends on.
    void SetUp() override {
        engine.NewScene("t");
        GameObject& cam = engine.CreateObject("Main Camera");
        cam.SetTag(Platform::Camera::MainCameraTag);
        cam.transform().SetPosition({0, 12, -8});
        cam.transform().SetEulerAngles({55, 0, 0});
        camera = &cam.AddComponent<Platform::Camera>();
        hero = &engine.CreateObject("Hero");
        target = &engine.CreateObject("Enemy");
    }

    GameObject& Build(const nlohmann::json& object) {
        std::string error;
        auto root = engine.Content().BuildObject(object, "test", error);
        EXPECT_TRUE(root) << error;
        // The reference is taken before the move: AddLiveTree receives the owning pointer, while
        // the object itself stays at the same address.
        GameObject& go = *root;
        engine.AddLiveTree(std::move(root), &engine.ActiveScene(), nullptr);
        return go;
    }

    /// An arrow on a screen canvas with margins that differ by axis, pointing from the hero.
    Pointer& Arrow() {
        // The field "pointer" finds the child through its id "image". That child starts inactive,
        // so a case that expects a visible arrow proves that the component switched it on.
        const nlohmann::json arrow = {
            {"name", "Pointer"},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Pointer"},
               {"fields", {{"pointer", {{"object", "image"}}}, {"offset", {OffsetX, OffsetY, 0}}}}}}},
            {"children",
             {{{"name", "pointer"},
               {"id", "image"},
               {"active", false},
               {"components", {{{"type", "Image"}}}}}}}};
        GameObject& canvas =
            Build({{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {arrow}}});
        Pointer& pointer = *canvas.transform().GetChild(0)->gameObject().GetComponent<Pointer>();
        pointer.SetTargets(&hero->transform(), &target->transform(), TargetPointerType::ENEMY_POINTER);
        return pointer;
    }

    /// The HUD's manager with the shipped arrow template and the hero as the origin.
    PointerManager& Manager() {
        // This world has a Hero of its own, separate from the fixture's `hero`. The manager's
        // origin is the one with id "hero", so tests of the origin must look it up in this tree.
        const nlohmann::json world = {{"name", "World"},
                                      {"children",
                                       {{{"name", "Hero"}, {"id", "hero"}},
                                        {{"name", "Canvas"},
                                         {"components", {{{"type", "Canvas"}}}},
                                         {"children",
                                          {{{"name", "PointerManager"},
                                            {"components",
                                             {{{"type", "RectTransform"}},
                                              {{"type", "PointerManager"},
                                               {"fields",
                                                {{"pointerPrefab", {{"template", "UI/Pointer"}}},
                                                 {"playerTransform", {{"object", "hero"}}}}}}}}}}}}}}};
        Build(world);
        EXPECT_NE(PointerManager::Instance(), nullptr);
        // Returns the singleton rather than searching the built tree, so an earlier manager has to
        // be gone before this is called.
        return *PointerManager::Instance();
    }

    /// Puts the target where the camera sees it at screen point (x, y), 10 units deep.
    void TargetAtScreen(float x, float y) {
        // The point may lie outside the screen: x = -100 gives a world position to the left of the
        // view, which is how the off-screen cases are made.
        target->transform().SetPosition(camera->ScreenToWorldPoint({x, y, 10}));
    }

    Platform::Engine engine;
    Platform::Camera* camera = nullptr;
    GameObject* hero = nullptr;
    GameObject* target = nullptr;
};

TEST_F(PointerArrowTest, AnArrowSitsAtTheScreenEdgeNearestItsTargetAndHidesWhileTheTargetIsInView) {
    const glm::vec2 screen = Platform::Screen::Size();
    const float w = screen.x, h = screen.y;
    struct Case {
        const char* where;
        glm::vec2 target;
        bool shown;
        glm::vec2 arrow;
    };
    // Each axis is clamped to [margin, size - margin] separately. For "right", x = w + 100 becomes
    // w - 50 while y = 300 is kept. The fixed numbers need a screen at least 450 wide and more
    // than 500 high: 400 must not exceed w - 50, and y = 500 must be in view.
    const Case cases[] = {
        {"left and below", {-100, -50}, true, {OffsetX, OffsetY}},
        {"left", {-100, h / 2}, true, {OffsetX, h / 2}},
        {"right", {w + 100, 300}, true, {w - OffsetX, 300}},
        {"below", {400, -10}, true, {400, OffsetY}},
        {"above", {400, h + 300}, true, {400, h - OffsetY}},
        {"right and above", {w + 5, h + 5}, true, {w - OffsetX, h - OffsetY}},
        {"inside", {400, 500}, false, {}},
    };
    Pointer& arrow = Arrow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // A marker that no expected position equals. It wipes the previous case's result, and in
        // the "inside" case it shows that the arrow was left where it was.
        arrow.transform().SetPosition({-1, -1, 0});
        TargetAtScreen(c.target.x, c.target.y);
        engine.RunFrames(1);
        EXPECT_EQ(arrow.PointerImage()->ActiveSelf(), c.shown);
        const glm::vec3 at = arrow.transform().Position();
        if (c.shown) {
            // The target goes from screen to world space and is then compared in screen space, so
            // float rounding needs a small tolerance.
            EXPECT_NEAR(at.x, c.arrow.x, 0.05f);
            EXPECT_NEAR(at.y, c.arrow.y, 0.05f);
        } else {
            EXPECT_EQ(glm::vec2(at), glm::vec2(-1, -1)) << "an arrow in view is not moved";
        }
    }
}

TEST_F(PointerArrowTest, AnArrowTurnsToTheGroundPlaneDirectionFromTheHeroToItsTarget) {
    struct Case {
        glm::vec3 hero;
        glm::vec3 target;
        float degrees;
    };
    // The angle is that of (dx, dz), with height ignored. From (0, 1, 0) to (0, 8, 5) dx is 0 and
    // dz is 5, which gives 90 although y rises by 7. From (0, 0, 3) to (0, 0, -2) dz is -5, which
    // gives -90.
    const Case cases[] = {
        {{0, 0, 0}, {5, 0, 0}, 0},    {{0, 1, 0}, {0, 8, 5}, 90}, {{2, 0, 2}, {-2, 0, 2}, 180},
        {{0, 0, 3}, {0, 0, -2}, -90}, {{1, 0, 1}, {4, 0, 4}, 45},
    };
    Pointer& arrow = Arrow();
    for (const Case& c : cases) {
        hero->transform().SetPosition(c.hero);
        target->transform().SetPosition(c.target);
        EXPECT_NEAR(Pointer::AngleInDeg(c.hero, c.target), c.degrees, 1e-3f);
        engine.RunFrames(1);
        const glm::quat expected = glm::angleAxis(c.degrees * Platform::Math::Deg2Rad, glm::vec3(0, 0, 1));
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1. This matters at 180 degrees, where either sign may come out.
        EXPECT_NEAR(std::abs(glm::dot(arrow.transform().Rotation(), expected)), 1, 1e-4f) << c.degrees;
    }
}

TEST_F(PointerArrowTest, ThePowerUpArrowIsTintedAndHalfAsLargeAgainWhileTheEnemyArrowKeepsItsLook) {
    PointerManager& manager = Manager();
    engine.RunFrames(1);
    GameObject* enemyArrow = manager.CreatePointer(&target->transform(), TargetPointerType::ENEMY_POINTER);
    GameObject* powerArrow = manager.CreatePointer(&target->transform(), TargetPointerType::POWERUP_POINTER);
    ASSERT_TRUE(enemyArrow != nullptr && powerArrow != nullptr);
    const GameObject* original = engine.Content().Template("UI/Pointer");
    // The colour is read from the template, so the test still holds when the authored colour
    // changes.
    const glm::vec4 authored = original->GetComponentInChildren<Platform::Image>(true)->Color();

    const auto* enemyImage = enemyArrow->GetComponentInChildren<Platform::Image>(true);
    const auto* powerImage = powerArrow->GetComponentInChildren<Platform::Image>(true);
    EXPECT_EQ(enemyImage->Color(), authored);
    EXPECT_EQ(enemyArrow->transform().LocalScale(), glm::vec3(1));
    EXPECT_EQ(powerImage->Color(), powerArrow->GetComponent<Pointer>()->PowerupIndicatorColor());
    // Without this, a tint equal to the authored colour would let the check above pass with no
    // tinting done.
    EXPECT_NE(powerImage->Color(), authored);
    EXPECT_EQ(powerArrow->transform().LocalScale(), glm::vec3(1.5f, 1.5f, 1));
}

TEST_F(PointerArrowTest, TheManagerMakesArrowsUnderItselfFromTheHeroAndEachGoesWithItsTarget) {
    PointerManager& manager = Manager();
    engine.RunFrames(1);
    GameObject* first = manager.CreatePointer(&target->transform(), TargetPointerType::ENEMY_POINTER);
    GameObject& other = engine.CreateObject("Other");
    GameObject* second = manager.CreatePointer(&other.transform(), TargetPointerType::ENEMY_POINTER);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(first->transform().Parent(), &manager.transform());
    EXPECT_EQ(manager.transform().ChildCount(), 2);

    // From the manager's hero: a target straight ahead of him (+z) points at 90 degrees.
    const Platform::Transform* managersHero = manager.transform().Parent()->Parent()->Find("Hero");
    ASSERT_NE(managersHero, nullptr);
    target->transform().SetPosition(managersHero->Position() + glm::vec3(0, 0, 5));
    engine.RunFrames(1);
    const glm::quat up = glm::angleAxis(90 * Platform::Math::Deg2Rad, glm::vec3(0, 0, 1));
    EXPECT_NEAR(std::abs(glm::dot(first->transform().Rotation(), up)), 1, 1e-4f);

    // Refs are used because they turn false once the object is destroyed, whereas the raw pointers
    // would dangle after the frames below.
    const Platform::Ref<GameObject> firstRef = first, secondRef = second;
    engine.Destroy(*target);
    engine.RunFrames(2);
    EXPECT_FALSE(firstRef) << "the arrow of a destroyed target goes";
    EXPECT_TRUE(secondRef) << "the others stay";
    EXPECT_EQ(manager.transform().ChildCount(), 1);
}

TEST_F(PointerArrowTest, TheManagerMakesNoArrowWithoutATemplateOrATarget) {
    PointerManager& bare = engine.CreateObject("Pointers").AddComponent<PointerManager>();
    // The origin is passed explicitly here, as this manager has no playerTransform; what it lacks
    // is the template.
    EXPECT_EQ(bare.CreatePointer(&hero->transform(), &target->transform(), TargetPointerType::ENEMY_POINTER),
              nullptr);
    // The bare manager must go, and a frame must run, before Manager() builds another and asks for
    // the singleton.
    engine.Destroy(bare.gameObject());
    engine.RunFrames(1);

    PointerManager& manager = Manager();
    EXPECT_EQ(manager.CreatePointer(nullptr, TargetPointerType::ENEMY_POINTER), nullptr);
    // A refused request must not leave a half-made arrow under the manager either.
    EXPECT_EQ(manager.transform().ChildCount(), 0);
}

}  // namespace
