#pragma once
// The on-screen movement stick. Its widget is the touch area (usually the whole screen under the
// HUD); a finger that goes down there brings the stick's base to that point, and dragging moves the
// handle. Widgets drawn over the area keep their taps, so pressing a button never steers.
//
// Axes are -1..1 and read 0, 0 whenever nothing holds the stick. Inside the dead zone (a fraction of
// the radius) both read 0; beyond it they give the deflection as it is, capped at length 1. The
// radius is half the base's width when a base is set, else `radius` (canvas units); the handle
// travels handleRange times the radius at full deflection.
//
// Sources, first one holding wins: a pointer on the touch area; SetAxes from a bot or a test (until
// Release); SetKeyAxes from the keyboard (a desktop extra; the window sends the current key state).
// Disabling the stick lets go of the pointer and hides the base.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

class FloatingJoystick : public Component, public PointerHandler {
    GA_COMPONENT(FloatingJoystick, Component)
public:
    static void Describe(TypeBuilder<FloatingJoystick>& t);

    float Horizontal() const { return Input().x; }
    float Vertical() const { return Input().y; }
    /// (Horizontal, Vertical).
    glm::vec2 Direction() const { return Input(); }
    /// True while a pointer, the bot or a key holds the stick.
    bool IsHeld() const;

    float DeadZone() const { return deadZone; }
    /// 0..1 of the radius; values outside are clamped.
    void SetDeadZone(float value);
    float HandleRange() const { return handleRange; }
    void SetHandleRange(float value);
    /// Canvas units from the base's centre to full deflection.
    float Radius() const;
    /// The base that appears under the finger and the handle inside it (both optional, for drawing).
    void SetBase(RectTransform* base, RectTransform* knob);
    /// The base; nullptr when none is set.
    RectTransform* Base() const { return background.Get(); }
    /// True while a finger (pointer) holds the stick.
    bool IsHeldByPointer() const { return pointerId >= 0; }

    /// A bot or a test holds the stick at this deflection (shaped like a finger's) until Release.
    void SetAxes(float horizontal, float vertical);
    void Release();
    /// The keyboard's deflection, -1..1 per axis; (0, 0) when no key is down.
    void SetKeyAxes(float horizontal, float vertical);
    /// Lets go of the finger as if it were lifted (the HUD does this when it hides the stick).
    void ReleasePointer();

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    glm::vec2 Input() const;
    glm::vec2 Shape(glm::vec2 raw) const;
    void ShowBase(bool visible);
    void MoveHandle(glm::vec2 input);

    float deadZone = 0.1f;
    float handleRange = 1;
    float radius = 120;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    int pointerId = -1;  // the finger holding the stick; -1 none
    glm::vec2 baseLocal{0.0f};
    glm::vec2 pointerInput{0.0f};
    bool botHeld = false;
    glm::vec2 botInput{0.0f};
    glm::vec2 keyInput{0.0f};
};

}  // namespace Platform
