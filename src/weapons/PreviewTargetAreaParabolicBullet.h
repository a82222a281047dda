#pragma once
// Shows where a lobbed shot will land: when its bullet is fired, a marker is laid on the ground
// under the target, sized and tinted by the designer, and it goes when the bullet does. It listens
// from the moment the bullet is copied, since the firer fires in the same call that copies it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Weapons {

class Bullet;
class ExplosionAreaRenderer;

class PreviewTargetAreaParabolicBullet : public Platform::Component {
    GA_COMPONENT(PreviewTargetAreaParabolicBullet, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<PreviewTargetAreaParabolicBullet>& t);

    /// The marker laid for the current flight; null before the shot and after the bullet is gone.
    ExplosionAreaRenderer* SpawnSpriteArea() const { return spawnSpriteArea.Get(); }

    /// Marker template.
    Platform::Ref<ExplosionAreaRenderer> spriteArea;
    /// Marker size (its diameter for a unit disc), 0..10.
    float areaRange = 4;
    /// Height of the marker above the target's ground, 0..5.
    float height = 0.05f;
    glm::vec4 colorArea{0.9f, 0.62f, 0.0f, 0.5f};
    /// The bullet it watches; the object's own when unset.
    Platform::Ref<Bullet> bullet;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Watch();
    void StopWatching();
    void Bullet_OnFire();
    void Bullet_OnDestroyed();

    Platform::Ref<ExplosionAreaRenderer> spawnSpriteArea;
    Platform::Ref<Bullet> watched;
    Platform::SubscriptionId fireSubscription = 0;
    Platform::SubscriptionId destroyedSubscription = 0;
    bool spawned = false;
};

}  // namespace Weapons
