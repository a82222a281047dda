#pragma once
// A flight behaviour that a CUSTOM bullet hands its Fire to. The base does nothing.
#include "platform/core/Component.h"

namespace Platform {
class Transform;
}

namespace Weapons {

class IBullet : public Platform::Component {
    GA_COMPONENT(IBullet, Platform::Component)
public:
    /// Starts the flight towards `target` (may be null).
    virtual void Fire(Platform::Transform* target);
};

}  // namespace Weapons
