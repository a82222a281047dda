#pragma once
// A weaving shot: it heads along the world z axis towards its target's side and swings sideways
// as it goes. It is not steered, so it sweeps a lane rather than homing in.
#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "weapons/IBullet.h"

namespace Platform {
class AudioSource;
}

namespace Weapons {

class TornadoBullet : public IBullet {
    GA_COMPONENT(TornadoBullet, IBullet)
public:
    static void Describe(Platform::TypeBuilder<TornadoBullet>& t);

    /// Faces along world z towards the target's side and starts flying.
    void Fire(Platform::Transform* target) override;

    /// Forward speed, units per second.
    float bulletSpeed = 6;
    /// Sideways swings, radians of the sine per second of game time.
    float frequency = 6;
    /// Sideways speed amplitude, units per second.
    float magnitude = 4;
    Platform::Ref<Platform::AudioSource> audioSource;

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 direction{0.0f};
    glm::vec3 position{0.0f};
    bool enableUpdate = false;
};

}  // namespace Weapons
