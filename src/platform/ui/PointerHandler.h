#pragma once
// What a component implements to receive pointers (buttons, the joystick). The UI system gives a
// pointer that goes down to the first active handler at or above the top-most widget under it; that
// handler then gets the drags and the release of that pointer wherever it moves, and a click when it
// is released over the same handler.
#include "platform/ui/PointerEvent.h"

namespace Platform {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace Platform
