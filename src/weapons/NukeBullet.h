#pragma once
// A straight shot in all three axes: it flies at its target even when that lies below or above it
// (a meteor dropped from the sky onto an enemy).
#include "platform/core/Object.h"
#include "weapons/IBullet.h"

namespace Platform {
class Rigidbody;
}

namespace Weapons {

class NukeBullet : public IBullet {
    GA_COMPONENT(NukeBullet, IBullet)
public:
    static void Describe(Platform::TypeBuilder<NukeBullet>& t);

    /// Velocity = direction to `target` x speed (zero when on it or without a target).
    void Fire(Platform::Transform* target) override;

    /// Units per second.
    float speed = 8;
    /// The body moved; the object's own rigid body when unset.
    Platform::Ref<Platform::Rigidbody> rb;
};

}  // namespace Weapons
