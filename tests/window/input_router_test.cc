// The window's pointer input as the game receives it: mouse and fingers reach the widget under them
// (a button clicks) or else the floating joystick's touch area, at the right screen pixels whatever
// the window's pixel density. No display is needed: the events are made here.
//
// (A .cc file: the game's test executable globs every tests/**/*.cpp, and this one needs SDL.)
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/render/InputRouter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace Platform;

// A window of 640 x 360 points on a screen of twice the density: 1280 x 720 pixels.
const glm::ivec2 windowSize{640, 360};
const glm::ivec2 drawableSize{1280, 720};

class InputRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.NewScene("t");
        engine.GetSystem<UiSystem>().SetScreenSize(glm::vec2(drawableSize));
        GameObject& root = engine.CreateObject("Canvas");
        root.AddComponent<Canvas>().SetReferenceResolution(glm::vec2(drawableSize));
        // The touch area first, so that widgets drawn after it keep their taps.
        GameObject& area = Widget("FloatingJoystick", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        stick = &area.AddComponent<FloatingJoystick>();
        // A 200 x 100 button in the top-right corner of the screen.
        GameObject& pause = Widget("Pause", root, {1, 1}, {1, 1}, {200, 100}, {-100, -50});
        pause.AddComponent<Button>().OnClick.Subscribe([this] { ++clicks; });
        engine.RunFrames(1);
    }
    GameObject& Widget(const char* name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                       glm::vec2 size, glm::vec2 position) {
        GameObject& go = engine.CreateObject(name, &parent);
        RectTransform& rt = go.AddComponent<Image>().rectTransform();
        rt.SetAnchorMin(anchorMin);
        rt.SetAnchorMax(anchorMax);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return go;
    }
    void Send(const SDL_Event& e) { router.HandleEvent(e, engine, windowSize, drawableSize); }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Send(e);
    }
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Send(e);
    }

    Engine engine;
    InputRouter router;
    FloatingJoystick* stick = nullptr;
    int clicks = 0;
};

TEST_F(InputRouterTest, AMouseDragOffTheWidgetsSteersTheJoystickWithTheScreensYUp) {
    // The stick's radius is 120 pixels here; window points are two pixels each.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 300);
    EXPECT_TRUE(stick->IsHeld());
    Mouse(SDL_MOUSEMOTION, 130, 270);  // 60 pixels right and 60 up
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-3f);
    Mouse(SDL_MOUSEMOTION, 100, 400);  // far down: capped at full deflection
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), -1.0f, 1e-3f);
    Mouse(SDL_MOUSEBUTTONUP, 100, 400);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputRouterTest, AMouseClickOnAButtonClicksItAndNeverSteers) {
    Mouse(SDL_MOUSEBUTTONDOWN, 590, 25);  // pixel (1180, 670): inside the top-right button
    EXPECT_FALSE(stick->IsHeld());
    Mouse(SDL_MOUSEMOTION, 560, 40);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    Mouse(SDL_MOUSEBUTTONUP, 580, 30);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputRouterTest, OneFingerSteersWhileASecondTapsAButtonAndTouchesDoNotArriveTwiceAsMouse) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);  // pixel (320, 180)
    // SDL also reports touches as mouse events; the router takes the finger and leaves those.
    Mouse(SDL_MOUSEBUTTONDOWN, 590, 25, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONUP, 590, 25, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(clicks, 0);
    Finger(SDL_FINGERMOTION, 7, 0.25f + 60.0f / 1280, 0.75f);  // 60 pixels right
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);

    Finger(SDL_FINGERDOWN, 9, 0.95f, 0.05f);
    Finger(SDL_FINGERUP, 9, 0.95f, 0.05f);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);

    Finger(SDL_FINGERUP, 7, 0.3f, 0.75f);
    EXPECT_FALSE(stick->IsHeld());
}

TEST_F(InputRouterTest, LosingFocusLetsGoOfEveryPointerAndLateReleasesAreIgnored) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 300);
    Finger(SDL_FINGERDOWN, 3, 0.6f, 0.6f);
    ASSERT_TRUE(stick->IsHeld());
    router.ReleaseAll(engine);
    EXPECT_FALSE(stick->IsHeld());
    Mouse(SDL_MOUSEBUTTONUP, 100, 300);
    Finger(SDL_FINGERUP, 3, 0.6f, 0.6f);
    Finger(SDL_FINGERMOTION, 3, 0.7f, 0.6f);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(clicks, 0);
}

}  // namespace
