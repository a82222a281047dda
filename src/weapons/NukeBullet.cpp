/*
 * Launches its object by setting the rigid body's velocity once. The direction is taken at the
 * moment of firing, and nothing here corrects it if the target moves later.
 */
#include "weapons/NukeBullet.h"

#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"

namespace Weapons {

void NukeBullet::Describe(Platform::TypeBuilder<NukeBullet>& t) {
    t.Field("speed", &NukeBullet::speed);
    t.Field("rb", &NukeBullet::rb);
}

void NukeBullet::Fire(Platform::Transform* target) {
    Platform::Rigidbody* body = rb ? rb.Get() : GetComponent<Platform::Rigidbody>();
    if (body == nullptr) {
        Platform::Log::Warning("NukeBullet on '{}' has no rigid body to move", gameObject().Name());
        return;
    }
    glm::vec3 direction(0.0f);
    if (target != nullptr) {
        const glm::vec3 to = target->Position() - transform().Position();
        const float length = glm::length(to);
        // Dividing by a length near zero would give a meaningless direction, so it stays zero
        // there.
        if (length > 1e-5f)
            direction = to / length;
    }
    // For a target offset of (3, -4, 0) and speed 8, the length is 5 and the velocity (4.8, -6.4,
    // 0).
    body->SetVelocity(direction * speed);
}

GA_REGISTER_COMPONENT(NukeBullet)

}  // namespace Weapons
