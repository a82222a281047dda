#pragma once
// The one way the physics layer calls game code: trigger and contact notifications and a character
// mover's hits all reach the components of the receiving object through DeliverToComponents.
//
// A handler may disable or destroy anything, either side of the pair included. So the caller's
// `deliverable` check (both sides still enabled, in the world and not being destroyed) is asked again
// after every call, and once it fails the notification stops there: the components after it, and the
// other side, hear nothing of it. The caller checks before the first call, where it finds the receiver.
// Components added by a handler hear from the next notification on: the count is taken once, and a
// component is never taken out of its object during a frame (destruction waits for the frame's end).
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {

/// Calls call(Component&) for each component of `receiver` that is enabled on an active object and not
/// being destroyed, in order, asking `deliverable()` after each call. Returns false as soon as it says
/// no (the rest are not called), true when every listening component heard the notification.
template <typename Deliverable, typename Call>
bool DeliverToComponents(GameObject& receiver, Deliverable&& deliverable, Call&& call) {
    const std::size_t count = receiver.Components().size();
    for (std::size_t c = 0; c < count; ++c) {
        Component& component = *receiver.Components()[c];
        if (!component.IsActiveAndEnabled() || component.IsBeingDestroyed())
            continue;
        call(component);
        if (!deliverable())
            return false;
    }
    return true;
}

}  // namespace Platform
