/*
 * Turns the object's forward axis onto the body's velocity at each update; without a rigid body
 * the rotation stays as it is.
 */
#include "weapons/Arrow.h"

#include "platform/physics/Rigidbody.h"

namespace Weapons {

void Arrow::Describe(Platform::TypeBuilder<Arrow>& t) {
    t.Field("rb", &Arrow::rb);
}

void Arrow::Update() {
    const Platform::Rigidbody* body = rb ? rb.Get() : GetComponent<Platform::Rigidbody>();
    if (body != nullptr)
        transform().SetForward(body->Velocity());
}

GA_REGISTER_COMPONENT(Arrow)

}  // namespace Weapons
