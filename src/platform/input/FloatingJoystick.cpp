/*
 * Merges a finger, a bot and the keyboard into one stick deflection. Each source keeps its own
 * value and Input picks among them on every read, so a weaker source shows through again once the
 * stronger one lets go. A press claims the stick by storing its pointer id, drags count only for
 * that id, and ReleasePointer gives it back. The base and handle are moved along for show, though
 * the base's width also sets the radius.
 */
#include "platform/input/FloatingJoystick.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/record/InputRecorder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

GA_REGISTER_COMPONENT(FloatingJoystick)

namespace {
bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

void FloatingJoystick::Describe(TypeBuilder<FloatingJoystick>& t) {
    t.Field("deadZone", &FloatingJoystick::deadZone);
    t.Field("handleRange", &FloatingJoystick::handleRange);
    t.Field("radius", &FloatingJoystick::radius);
    t.Field("background", &FloatingJoystick::background);
    t.Field("handle", &FloatingJoystick::handle);
}

void FloatingJoystick::Awake() {
    RectTransform::Require(gameObject());
    // The touch area catches pointers through a graphic; an area authored without one gets an
    // invisible image rather than a stick that never moves.
    if (gameObject().GetComponent<Graphic>() == nullptr)
        gameObject().AddComponent<Image>().SetAlpha(0);
    // Sends the value loaded from content through the setter, so it gets the same clamping as one
    // set in code.
    SetDeadZone(deadZone);
    ShowBase(false);
}

// Clears all three sources, so a stick that is enabled again reads 0, 0 until something holds it
// anew.
void FloatingJoystick::OnDisable() {
    ReleasePointer();
    botHeld = false;
    botInput = keyInput = glm::vec2(0.0f);
}

void FloatingJoystick::SetDeadZone(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("joystick '{}': dead zone {} is not a number; using 0", gameObject().Name(), value);
        value = 0;
    }
    deadZone = glm::clamp(value, 0.0f, 1.0f);
}

void FloatingJoystick::SetHandleRange(float value) {
    handleRange = std::isfinite(value) ? std::max(value, 0.0f) : 1.0f;
}

// A base 240 units wide gives 120. A base of no width falls through to the field, and a field that
// is not positive to 1, so the result is above zero and OnDrag can divide by it.
float FloatingJoystick::Radius() const {
    if (const RectTransform* base = background.Get()) {
        const float r = base->Size().x * 0.5f;
        if (r > 0)
            return r;
    }
    return radius > 0 ? radius : 1.0f;
}

void FloatingJoystick::SetBase(RectTransform* base, RectTransform* knob) {
    background = base;
    handle = knob;
    // The new parts take over the current state, so swapping them in the middle of a drag shows
    // the base and puts the handle where the finger has it.
    ShowBase(pointerId >= 0);
    MoveHandle(pointerInput);
}

bool FloatingJoystick::IsHeld() const {
    return pointerId >= 0 || botHeld || keyInput != glm::vec2(0.0f);
}

glm::vec2 FloatingJoystick::Input() const {
    if (pointerId >= 0)
        return pointerInput;
    if (botHeld)
        return botInput;
    return keyInput;
}

// With a dead zone of 0.1, a length of 0.1 or less gives zero, (0.3, 0.4) passes unchanged and (3,
// 4) becomes (0.6, 0.8). Values just past the dead zone are not rescaled, so the output jumps from
// 0 to about 0.1 there.
glm::vec2 FloatingJoystick::Shape(glm::vec2 raw) const {
    if (!Finite(raw))
        return glm::vec2(0.0f);
    const float length = glm::length(raw);
    if (length <= deadZone || length == 0.0f)
        return glm::vec2(0.0f);
    return length > 1.0f ? raw / length : raw;
}

void FloatingJoystick::SetAxes(float horizontal, float vertical) {
    // Held even at 0, 0, so a bot standing still keeps masking the keys until Release.
    botHeld = true;
    botInput = Shape({horizontal, vertical});
}

void FloatingJoystick::Release() {
    botHeld = false;
    botInput = glm::vec2(0.0f);
}

void FloatingJoystick::SetKeyAxes(float horizontal, float vertical) {
    const glm::vec2 raw = Finite({horizontal, vertical})
                              ? glm::clamp(glm::vec2(horizontal, vertical), glm::vec2(-1.0f), glm::vec2(1.0f))
                              : glm::vec2(0.0f);
    // The recorder gets the clamped axes before shaping: two keys are recorded as (1, 1), while
    // keyInput becomes about (0.71, 0.71).
    if (UiSystem* ui = engine().FindSystem<UiSystem>(); ui != nullptr && ui->Recorder() != nullptr)
        ui->Recorder()->Record(InputEvent{InputKind::KeyAxes, 0, raw});
    // A diagonal of two keys is a full deflection, not a longer one.
    keyInput = raw == glm::vec2(0.0f) ? raw : Shape(raw);
}

void FloatingJoystick::ReleasePointer() {
    pointerId = -1;
    pointerInput = glm::vec2(0.0f);
    MoveHandle(pointerInput);
    ShowBase(false);
}

void FloatingJoystick::OnPointerDown(const PointerEvent& e) {
    if (pointerId >= 0)
        return;  // a second finger does not take the stick over
    glm::vec2 local;
    // Nothing has been changed yet, so a point that cannot be mapped leaves the stick free for the
    // next press.
    if (!RectTransform::Require(gameObject()).ScreenPointToLocal(e.position, local))
        return;
    pointerId = e.pointerId;
    baseLocal = local;
    pointerInput = glm::vec2(0.0f);
    if (RectTransform* base = background.Get()) {
        // Goes through world space because the base need not be a direct child of the touch area,
        // whose coordinates `local` is in.
        base->transform().SetPosition(transform().TransformPoint({local.x, local.y, 0.0f}));
    }
    ShowBase(true);
    MoveHandle(pointerInput);
}

void FloatingJoystick::OnDrag(const PointerEvent& e) {
    if (e.pointerId != pointerId)
        return;
    glm::vec2 local;
    if (!RectTransform::Require(gameObject()).ScreenPointToLocal(e.position, local))
        return;
    // Measured from where the finger went down, which stays fixed for the whole drag: 60 units to
    // the right with a radius of 120 gives (0.5, 0).
    pointerInput = Shape((local - baseLocal) / Radius());
    MoveHandle(pointerInput);
}

void FloatingJoystick::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointerId)
        ReleasePointer();
}

void FloatingJoystick::ShowBase(bool visible) {
    if (gameObject().IsBeingDestroyed())
        return;
    if (RectTransform* base = background.Get()) {
        // A base on the stick's own object is never toggled, since hiding it would deactivate the
        // stick as well.
        if (&base->gameObject() != &gameObject() && base->gameObject().ActiveSelf() != visible)
            base->gameObject().SetActive(visible);
    }
}

void FloatingJoystick::MoveHandle(glm::vec2 input) {
    // Shape caps the input at length 1, so the handle stays within Radius() * handleRange of its
    // anchor.
    if (RectTransform* h = handle.Get())
        h->SetAnchoredPosition(input * Radius() * handleRange);
}

}  // namespace Platform
