// Health bars: the front bar shows the fraction of health at once, an enemy's trailing bar slides
// after it on scaled time, the hero's bar follows him on screen with his health as a whole number,
// and an enemy's bar turns to the camera and reads left to right from it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/HealthBar.h"

namespace {

using Platform::GameObject;

// The trailing bar's speed in scale units per second of game time. EnemyBar writes it into
// barFillSpeed, so a full bar takes 1 / 0.5 = 2 seconds, or 120 frames, to slide away.
constexpr float FillSpeed = 0.5f;
constexpr float Frame = 1.0f / 60.0f;
// 0.5 / 60, about 0.00833. The slide moves in whole steps of this size, so the tests use it both
// to predict positions and as the tolerance for overshoot.
constexpr float Step = Frame * FillSpeed;  // how far the trailing bar moves in one frame

// Builds a reference by object id. Without a component name the key is left out altogether, so the
// record names the object alone.
nlohmann::json Ref(const std::string& id, const std::string& component = "") {
    nlohmann::json r = {{"object", id}};
    if (!component.empty())
        r["component"] = component;
    return r;
}

// The name doubles as the id, so Ref("first") in the bar's fields and Find("first") in a test
// reach the same widget. `components` must be an array, because each of its elements is appended
// as one component record.
nlohmann::json Widget(const std::string& name, const nlohmann::json& components = nlohmann::json::array()) {
    // The outer braces make this an array with one record in it. The given components follow, so
    // every widget has a RectTransform before its Image, Slider or Text.
    nlohmann::json all = {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {100, 10}}}}}};
    for (const auto& c : components)
        all.push_back(c);
    return {{"name", name}, {"id", name}, {"components", all}};
}

// Gives each test a new engine with a camera, a canvas and a hero. Bars are built from JSON
// through the content library, so their references are resolved as for loaded content. EnemyBar
// and HeroBar differ in the fields they fill in and in where the bar is attached.
class HealthBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("t");
        GameObject& cam = engine.CreateObject("Main Camera");
        cam.SetTag(Platform::Camera::MainCameraTag);
        // The camera stands above the scene and is pitched by 55 degrees, so a bar left unrotated
        // would not pass the facing test by chance.
        cam.transform().SetPosition({0, 12, -8});
        cam.transform().SetEulerAngles({55, 0, 0});
        camera = &cam.AddComponent<Platform::Camera>();
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<Platform::Canvas>();
        // A bare object with nothing but a transform, which is what a hero bar is given as its
        // target.
        hero = &engine.CreateObject("Hero");
        hero->transform().SetPosition({1, 1, 2});
    }

    /// A bar with a front bar, a trailing bar, a background and a text, in the shape of `barFields`.
    HealthBar& MakeBar(const nlohmann::json& barFields, GameObject* parent) {
        // The same five children are built for either kind of bar. What a bar uses depends on
        // `barFields` alone, so a child no field names stays as it was built.
        const nlohmann::json object = {
            {"name", "Bar"},
            {"id", "bar"},
            {"components", {{{"type", "RectTransform"}}, {{"type", "HealthBar"}, {"fields", barFields}}}},
            {"children",
             {Widget("bg", {{{"type", "Image"}}}), Widget("second", {{{"type", "Image"}}}),
              Widget("first", {{{"type", "Image"}}}), Widget("slider", {{{"type", "Slider"}}}),
              Widget("text", {{{"type", "Text"}}})}}};
        std::string error;
        auto root = engine.Content().BuildObject(object, "test", error);
        EXPECT_TRUE(root) << error;
        // Taken before the move below. Moving `root` hands over ownership but leaves the object
        // where it is, so this reference stays good.
        GameObject& go = *root;
        // One of the last two arguments is null: without a parent the tree joins the active scene,
        // otherwise it hangs under the parent.
        engine.AddLiveTree(std::move(root), parent == nullptr ? &engine.ActiveScene() : nullptr, parent);
        return *go.GetComponent<HealthBar>();
    }
    // Sets neither isPlayer, healthText nor slider, and passes no parent, so the bar stands in the
    // scene itself.
    HealthBar& EnemyBar() {
        return MakeBar({{"firstBar", Ref("first")},
                        {"secondBar", Ref("second")},
                        {"bgImage", Ref("bg", "Image")},
                        {"barFillSpeed", FillSpeed}},
                       nullptr);
    }
    // Names no secondBar, so the child called "second" is not driven. With `withFirstBar` false
    // the slider is the one widget left to show the fraction.
    HealthBar& HeroBar(bool withFirstBar = true) {
        nlohmann::json fields = {{"isPlayer", true},
                                 {"bgImage", Ref("bg", "Image")},
                                 {"healthText", Ref("text", "Text")},
                                 {"slider", Ref("slider", "Slider")}};
        if (withFirstBar)
            fields["firstBar"] = Ref("first");
        HealthBar& bar = MakeBar(fields, canvas);
        bar.SetTarget(&hero->transform());  // the hero lives outside the bar's file
        return bar;
    }

    // The bars show their fraction as the x scale of the child: 0.5 is half health.
    static float ScaleX(const HealthBar& bar, const std::string& child) {
        return bar.transform().Find(child)->LocalScale().x;
    }
    static std::string Text(const HealthBar& bar) {
        return bar.transform().Find("text")->gameObject().GetComponent<Platform::Text>()->GetText();
    }

    // The pointers below refer to objects the engine's scene holds. They stay valid because no
    // test destroys the camera, canvas or hero.
    Platform::Engine engine;
    Platform::Camera* camera = nullptr;
    GameObject* canvas = nullptr;
    GameObject* hero = nullptr;
};

TEST_F(HealthBarTest, AnEnemyBarLosingHalfItsHealthDropsAtOnceInFrontAndSlidesBehindOnScaledTime) {
    HealthBar& bar = EnemyBar();
    engine.RunFrames(1);
    bar.SetTotalHealth(100, 0, true);
    EXPECT_FLOAT_EQ(ScaleX(bar, "first"), 1);
    EXPECT_FLOAT_EQ(ScaleX(bar, "second"), 1);

    bar.SetHealth(50);
    EXPECT_FLOAT_EQ(ScaleX(bar, "first"), 0.5f) << "the front bar drops at once";
    // No frame has run since SetHealth, so the first step is taken inside that call: 1 - 0.00833 =
    // 0.99167.
    EXPECT_NEAR(ScaleX(bar, "second"), 1 - Step, 1e-5f) << "the trailing bar takes its first step now";

    // Together with the step already taken this makes 30, so the bar stands at 1 - 30 / 120 =
    // 0.75. The tolerance is wider than before because rounding adds up over the steps.
    engine.RunFrames(29);
    EXPECT_NEAR(ScaleX(bar, "second"), 1 - 30 * Step, 1e-4f) << "barFillSpeed per second of game time";

    // On unscaled time these 30 frames would carry the bar from 0.75 to 0.5, so a stall is easy to
    // tell from a slide.
    engine.time().timeScale = 0;
    engine.RunFrames(30);
    EXPECT_NEAR(ScaleX(bar, "second"), 1 - 30 * Step, 1e-4f) << "paused: the trailing bar stalls";
    engine.time().timeScale = 1;

    // The remaining 0.25 needs about 30 steps. The other 30 frames show that the bar stays put
    // after it arrives.
    engine.RunFrames(60);
    const float settled = ScaleX(bar, "second");
    EXPECT_LE(settled, 0.5f) << "it stops once it is no longer above the front bar";
    // The routine compares before it steps, so rounding can leave the bar a hair above 0.5 and
    // cost one more step, to about 0.4917.
    EXPECT_GT(settled, 0.5f - Step - 1e-5f) << "overshooting by at most one step";
    EXPECT_FLOAT_EQ(ScaleX(bar, "first"), 0.5f);

    // The front bar is now at 0.8 and the trailing one near 0.5. It is not above the front bar, so
    // there is nothing to slide, and it is not pulled up either.
    bar.SetHealth(80);
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(ScaleX(bar, "first"), 0.8f);
    EXPECT_FLOAT_EQ(ScaleX(bar, "second"), settled) << "healing leaves the trailing bar where it was";

    // The slide towards 0.2 is one frame old when the target becomes 0.1. Covering the 0.4 from
    // about 0.5 takes some 48 steps, well within 200 frames.
    bar.SetHealth(20);
    engine.RunFrames(1);
    bar.SetHealth(10);
    engine.RunFrames(200);
    EXPECT_LE(ScaleX(bar, "second"), 0.1f) << "a second hit mid-slide retargets the one routine";
    EXPECT_GT(ScaleX(bar, "second"), 0.1f - Step - 1e-5f);

    // Setting a total puts both bars at 1 without a slide. The five frames afterwards show that no
    // earlier routine still drags the trailing bar down.
    bar.SetTotalHealth(100, 0, true);
    EXPECT_FLOAT_EQ(ScaleX(bar, "second"), 1) << "a full bar is full behind too";
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(ScaleX(bar, "second"), 1);
}

TEST_F(HealthBarTest, AHeroBarToldItsTotalShowsFullAndSitsItsHeightAboveTheHeroOnScreen) {
    HealthBar& bar = HeroBar();
    engine.RunFrames(1);
    // The second argument is the height above the target in world units, which YOffset gives back.
    // The bar is full after the call, so the text reads the total.
    bar.SetTotalHealth(200, 2.5f, true);
    EXPECT_FLOAT_EQ(ScaleX(bar, "first"), 1);
    EXPECT_EQ(Text(bar), "200");
    EXPECT_FLOAT_EQ(bar.ShownHealth(), 200);
    EXPECT_FLOAT_EQ(bar.YOffset(), 2.5f);

    // Two places, so that a bar put in position once and never moved again would fail on the
    // second.
    for (const glm::vec3 heroAt : {glm::vec3(1, 1, 2), glm::vec3(-3, 1, 6)}) {
        hero->transform().SetPosition(heroAt);
        engine.RunFrames(1);
        // The height is added in the world and then projected. It is not a fixed number of pixels,
        // so the gap on screen depends on where the hero stands.
        const glm::vec3 expected = camera->WorldToScreenPoint(heroAt + glm::vec3(0, 2.5f, 0));
        const glm::vec3 placed = bar.transform().Position();
        EXPECT_NEAR(placed.x, expected.x, 0.01f);
        EXPECT_NEAR(placed.y, expected.y, 0.01f);
        EXPECT_GT(placed.y, camera->WorldToScreenPoint(heroAt).y) << "above the hero";
    }

    // 150 / 200 = 0.75. An enemy's bar would cover that quarter in about 30 frames, so after 60 an
    // unchanged "second" really is not driven.
    bar.SetHealth(150);
    engine.RunFrames(60);
    EXPECT_FLOAT_EQ(ScaleX(bar, "first"), 0.75f);
    EXPECT_FLOAT_EQ(ScaleX(bar, "second"), 1) << "the hero's bar has no trailing bar";
}

TEST_F(HealthBarTest, TheHerosHealthReadsAsAWholeNumberWithoutDecimals) {
    struct Case {
        float health;
        const char* text;
    };
    // 1234 is far over the total of 100, so the text shows what the bar was told and is not
    // clamped like the fraction. The last row shows that a real fraction keeps its decimal; a
    // whole value has no ".0".
    const Case cases[] = {{100, "100"}, {87, "87"}, {0, "0"}, {1234, "1234"}, {12.5f, "12.5"}};
    for (const bool withFirstBar : {true, false}) {
        SCOPED_TRACE(withFirstBar ? "front bar" : "slider");
        HealthBar& bar = HeroBar(withFirstBar);
        bar.SetTotalHealth(100, 2, true);
        for (const Case& c : cases) {
            bar.SetHealth(c.health);
            EXPECT_EQ(Text(bar), c.text) << c.health;
        }
        // The old bar is destroyed and a frame passes before the next round builds another with
        // the same ids.
        engine.Destroy(bar.gameObject());
        engine.RunFrames(1);
    }
}

TEST_F(HealthBarTest, ABarShowsAFractionWithinZeroAndOneWhateverItIsTold) {
    struct Case {
        const char* what;
        // False skips SetTotalHealth altogether, and `total` is then not read. That is a different
        // state from being told a total of zero.
        bool setTotal;
        float total;
        float health;
        float fraction;
    };
    // Plain division would give infinity for 50 / 0, -0.5 for 5 / -10, NaN for 0 / 0 and 1.5 for
    // 150 / 100. The first three must come out as 0 and the last as 1.
    const Case cases[] = {
        {"no total yet", false, 0, 50, 0},
        {"a total of zero", true, 0, 50, 0},
        {"a negative total", true, -10, 5, 0},
        {"a total of zero and no health", true, 0, 0, 0},
        {"more health than the total", true, 100, 150, 1},
        {"negative health", true, 100, -20, 0},
        {"half", true, 100, 50, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HealthBar& enemy = EnemyBar();
        HealthBar& heroSlider = HeroBar(false);
        for (HealthBar* bar : {&enemy, &heroSlider}) {
            if (c.setTotal)
                bar->SetTotalHealth(c.total, 0, true);
            bar->SetHealth(c.health);
            EXPECT_FLOAT_EQ(bar->Fraction(), c.fraction);
            // Clamping applies to the fraction only: with 150 of 100 the fraction is 1 and the
            // health still 150.
            EXPECT_FLOAT_EQ(bar->ShownHealth(), c.health) << "it still remembers what it was told";
        }
        EXPECT_FLOAT_EQ(ScaleX(enemy, "first"), c.fraction);
        // Looked at before any frame runs, as the step taken inside SetHealth could already have
        // put a NaN into the scale.
        EXPECT_FALSE(std::isnan(ScaleX(enemy, "second")));
        // 150 steps cover 1.25, more than the 1.0 a bar can have to slide.
        engine.RunFrames(150);  // long enough to slide the whole bar
        EXPECT_NEAR(ScaleX(enemy, "second"), c.fraction, Step + 1e-5f) << "the trailing bar follows";
        const auto* slider =
            heroSlider.transform().Find("slider")->gameObject().GetComponent<Platform::Slider>();
        EXPECT_FLOAT_EQ(slider->Value(), c.fraction);
        engine.Destroy(enemy.gameObject());
        engine.Destroy(heroSlider.gameObject());
        engine.RunFrames(1);
    }
}

TEST_F(HealthBarTest, HidingABarSwitchesOffItsImagesButKeepsTheObject) {
    HealthBar& bar = EnemyBar();
    bar.HideHealthBar();
    // firstBar and secondBar were given as objects without a component name, so the bar has to
    // reach the Images on them by itself.
    for (const char* child : {"bg", "first", "second"})
        EXPECT_FALSE(bar.transform().Find(child)->gameObject().GetComponent<Platform::Image>()->Enabled())
            << child;
    EXPECT_TRUE(bar.gameObject().ActiveSelf());
}

TEST_F(HealthBarTest, TheShippedEnemyBarFacesTheCameraAndReadsLeftToRightFromIt) {
    GameObject* original = engine.Content().Template("UI/EnemyHealthBar");
    ASSERT_NE(original, nullptr);
    GameObject& enemy = engine.CreateObject("Enemy");
    enemy.transform().SetPosition({2, 1, 3});
    enemy.transform().SetEulerAngles({0, 130, 0});  // the enemy's own turn must not turn its bar
    // A copy of the template is hung under the enemy, so it inherits the 130 degree turn and has
    // to undo it in its own world rotation.
    HealthBar& bar = *engine.Instantiate(*original, &enemy).GetComponent<HealthBar>();
    engine.RunFrames(2);
    bar.SetTotalHealth(100, 0, true);
    bar.SetHealth(50);

    const glm::vec3 forward = bar.transform().Forward();
    const glm::vec3 cameraForward = camera->transform().Forward();
    // Both vectors have length 1, so their dot product reaches 1 only when they point the same
    // way. The bar is set against the camera's view direction and not aimed at its position, which
    // keeps it parallel to the screen.
    EXPECT_NEAR(glm::dot(forward, -cameraForward), 1, 1e-4f) << "forward is the opposite of the camera's";
    EXPECT_GT(bar.transform().Position().y, enemy.transform().Position().y) << "over the enemy's head";

    // The front bar shrinks towards its left end, as seen from the camera.
    auto* front = bar.transform().Find("Face/firstBar")->gameObject().GetComponent<Platform::RectTransform>();
    ASSERT_NE(front, nullptr);
    // Corner 0 is the bottom left and corner 3 the bottom right in the widget's own frame. Seen
    // from behind, the two would swap sides on screen.
    const auto corners = front->WorldCorners();
    const float left = camera->WorldToScreenPoint(corners[0]).x;
    const float right = camera->WorldToScreenPoint(corners[3]).x;
    EXPECT_LT(left, right) << "bottom-left is left of bottom-right on screen";
    // Measured at half health, so this is the shrunken width. A bar shrinking about its middle
    // would have its left end moved in by half of this value, far beyond the tenth allowed below.
    const float fullWidth = right - left;
    auto* back = bar.transform().Find("Face/bgImage")->gameObject().GetComponent<Platform::RectTransform>();
    const float bgLeft = camera->WorldToScreenPoint(back->WorldCorners()[0]).x;
    EXPECT_NEAR(left, bgLeft, std::abs(fullWidth) * 0.1f) << "the front bar starts at the bar's left";
}

}  // namespace
