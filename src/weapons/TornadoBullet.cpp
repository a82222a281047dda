/*
 * Moves a bullet along world z while its x swings from side to side. Fire takes just the sign of
 * the target's z offset, turns the transform that way and sets enableUpdate; until then Update
 * returns at once. From there the heading lives in the transform, whose forward z Update reads on
 * each frame.
 */
#include "weapons/TornadoBullet.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace Weapons {

void TornadoBullet::Describe(Platform::TypeBuilder<TornadoBullet>& t) {
    t.Field("bulletSpeed", &TornadoBullet::bulletSpeed);
    t.Field("frequency", &TornadoBullet::frequency);
    t.Field("magnitude", &TornadoBullet::magnitude);
    t.Field("audioSource", &TornadoBullet::audioSource);
}

void TornadoBullet::Start() {
    position = transform().Position();
    if (Platform::AudioSource* source = audioSource.Get())
        source->Play();
}

void TornadoBullet::Fire(Platform::Transform* target) {
    direction = glm::vec3(0.0f);
    if (target != nullptr) {
        const float dz = target->Position().z - transform().Position().z;
        if (std::abs(dz) > 1e-5f)
            direction = glm::vec3(0.0f, 0.0f, dz > 0 ? 1.0f : -1.0f);
    }
    transform().SetForward(direction);
    enableUpdate = true;
}

void TornadoBullet::Update() {
    if (!enableUpdate)
        return;
    const Platform::Time& time = engine().time();
    position = transform().Position();
    // The sine swings a speed, not an offset, so the path is about 2 x magnitude / frequency wide:
    // 2 x 4 / 6 = 1.33 units with the defaults. The phase comes from game time, not from the
    // moment of the shot.
    position.x += time.deltaTime * magnitude * std::sin(static_cast<float>(time.time) * frequency);
    position.z += transform().Forward().z * time.deltaTime * bulletSpeed;
    transform().SetPosition(position);
}

GA_REGISTER_COMPONENT(TornadoBullet)

}  // namespace Weapons
