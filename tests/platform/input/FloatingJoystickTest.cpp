// The floating joystick fed by a finger, a bot and keys, its dead zone, and taps that belong to
// buttons drawn over it.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace Platform;

// Builds a HUD whose stick area fills the canvas, with the base inside the area and the knob
// inside the base. The fire button is created after the area, which puts it on top where the two
// overlap.
class FloatingJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("t");
        GameObject& hud = engine.CreateObject("HUD");
        hud.AddComponent<Canvas>();
        GameObject& area = engine.CreateObject("stick", &hud);
        stick = &area.AddComponent<FloatingJoystick>();
        RectTransform& areaRect = *area.GetComponent<RectTransform>();
        // Anchors at opposite corners with no size delta make the area exactly as large as its
        // parent.
        areaRect.SetAnchorMin({0, 0});
        areaRect.SetAnchorMax({1, 1});
        areaRect.SetSizeDelta({0, 0});
        base = &RectTransform::Require(engine.CreateObject("base", &area));
        base->SetSizeDelta({200, 200});  // radius 100
        knob = &RectTransform::Require(engine.CreateObject("knob", &base->gameObject()));
        stick->SetBase(base, knob);
        stick->SetDeadZone(0.2f);

        GameObject& fire = engine.CreateObject("fire", &hud);  // drawn over the stick's area
        RectTransform& fireRect = fire.AddComponent<Image>().rectTransform();
        // Anchored at x 1, y 0 and moved 150 inward on both axes, which is why the press at (930,
        // 150) in a test below lands on it.
        fireRect.SetAnchorMin({1, 0});
        fireRect.SetAnchorMax({1, 0});
        fireRect.SetSizeDelta({200, 200});
        fireRect.SetAnchoredPosition({-150, 150});
        fireButton = &fire.AddComponent<Button>();
    }
    // Tests send their fingers through the UI system, so which element gets a press is decided
    // there and not by the test.
    UiSystem& Ui() { return engine.GetSystem<UiSystem>(); }

    Engine engine;
    FloatingJoystick* stick = nullptr;
    RectTransform* base = nullptr;
    RectTransform* knob = nullptr;
    Button* fireButton = nullptr;
};

TEST_F(FloatingJoystickTest, AFingerDeflectsTheStickBeyondTheDeadZoneUpToFullLength) {
    // A drag divided by the radius gives the axes: 30 / 100 is 0.3, not rescaled for the dead zone
    // of 0.2. A drag of 20 is exactly 0.2 and still counts as inside. (300, 400) is 500 long, so
    // it is cut to length 1 and keeps its direction, giving (0.6, 0.8).
    struct Case {
        glm::vec2 drag;  // pixels from where the finger landed; the base's radius is 100
        glm::vec2 axes;
    };
    const Case cases[] = {
        {{10, 0}, {0, 0}},        {{20, 0}, {0, 0}},          {{30, 0}, {0.3f, 0}}, {{0, -60}, {0, -0.6f}},
        {{60, 80}, {0.6f, 0.8f}}, {{300, 400}, {0.6f, 0.8f}}, {{-150, 0}, {-1, 0}},
    };
    const glm::vec2 landing{300, 500};
    for (const auto& c : cases) {
        // Every case is a whole press, drag and release with the same pointer id, so each also
        // proves that the one before left nothing behind.
        Ui().PointerDown(landing, 1);
        EXPECT_TRUE(stick->IsHeld());
        EXPECT_TRUE(base->gameObject().ActiveSelf()) << "the base shows under the finger";
        EXPECT_NEAR(base->transform().Position().x, landing.x, 1e-3f);
        EXPECT_NEAR(base->transform().Position().y, landing.y, 1e-3f);
        Ui().PointerMove(landing + c.drag, 1);
        EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-5f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-5f) << c.drag.x << "," << c.drag.y;
        // The knob follows the resulting axes, not the raw finger: it stays centred inside the
        // dead zone and stops at the rim on long drags.
        EXPECT_NEAR(knob->AnchoredPosition().x, c.axes.x * 100, 1e-3f)
            << "the handle follows within the base";
        Ui().PointerUp(landing + c.drag, 1);
        EXPECT_EQ(stick->Direction(), glm::vec2(0, 0)) << "released: both axes 0";
        EXPECT_FALSE(stick->IsHeld());
        EXPECT_FALSE(base->gameObject().ActiveSelf());
    }
}

TEST_F(FloatingJoystickTest, APressThatStartsOnAButtonNeverMovesTheStick) {
    int clicks = 0;
    fireButton->OnClick.Subscribe([&] { ++clicks; });
    const glm::vec2 onButton{930, 150};
    Ui().PointerDown(onButton, 0);
    // Drags to (530, 450), well off the button and over the stick's area. The press belongs to
    // whatever it started on.
    Ui().PointerMove(onButton + glm::vec2(-400, 300), 0);
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
    EXPECT_FALSE(stick->IsHeld());
    // A second finger on free screen still steers while the first stays on the button.
    Ui().PointerDown({300, 500}, 1);
    Ui().PointerMove({350, 500}, 1);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
    // Returns to the button before lifting, so that press and release both happen on it and count
    // as one click.
    Ui().PointerMove(onButton, 0);
    Ui().PointerUp(onButton, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f) << "lifting the other finger does not release the stick";
}

TEST_F(FloatingJoystickTest, AFingerOverridesTheBotWhichOverridesTheKeys) {
    // (1, 1) is about 1.414 long, so it is scaled to length 1, about 0.707 on each axis.
    stick->SetKeyAxes(1, 1);
    EXPECT_NEAR(stick->Horizontal(), 0.70710677f, 1e-5f) << "two keys make one full diagonal";
    EXPECT_TRUE(stick->IsHeld());
    // 0.1 is below the dead zone of 0.2 and reads as 0, yet the bot is still in charge: the keys
    // held since the first line do not show through.
    stick->SetAxes(0.1f, 0);
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0)) << "the bot's deflection is inside the dead zone";
    EXPECT_TRUE(stick->IsHeld());
    // A deflection longer than 1 is cut to full length, here from -2 to -1.
    stick->SetAxes(0, -2);
    EXPECT_EQ(stick->Direction(), glm::vec2(0, -1));
    Ui().PointerDown({300, 500}, 0);
    Ui().PointerMove({300, 560}, 0);
    EXPECT_NEAR(stick->Vertical(), 0.6f, 1e-5f);
    Ui().PointerUp({300, 560}, 0);
    EXPECT_EQ(stick->Direction(), glm::vec2(0, -1)) << "the bot still holds it";
    // Ends only the bot's hold. The key axes were kept underneath all along and take effect again.
    stick->Release();
    EXPECT_NEAR(stick->Vertical(), 0.70710677f, 1e-5f) << "back to the keys";
    stick->SetKeyAxes(0, 0);
    EXPECT_FALSE(stick->IsHeld());

    Ui().PointerDown({300, 500}, 0);
    Ui().PointerMove({400, 500}, 0);
    // No PointerUp is sent, so the finger is still down when the stick returns. Switching the
    // object off has to end the drag by itself.
    stick->gameObject().SetActive(false);  // the HUD hides the stick mid-drag
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
    stick->gameObject().SetActive(true);
    Ui().PointerMove({450, 500}, 0);
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0)) << "the old finger does not come back";
}

}  // namespace
