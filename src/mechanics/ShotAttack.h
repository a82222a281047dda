#pragma once
// One aimed shot. StartAttack (at the animation's hit frame) copies the bullet template at the firing
// point, and one frame later fires it at the target and finishes. The bullet deals its own damage;
// its hit is reported through OnAttacked without a record, which the attack system ignores.
//
// Lifecycle: the shot runs as a timed routine on this attack (a disabled attack never fires the bullet
// it made); OnDestroy lets go of the bullets still in flight.
#include "mechanics/Attack_Base.h"
#include "mechanics/SpawnedBullets.h"

namespace Platform {
class GameObject;
}
namespace Weapons {
class Bullet;
}

namespace Mechanics::Attack {

class ShotAttack : public Attack_Base {
    GA_COMPONENT(ShotAttack, Attack_Base)
public:
    static void Describe(Platform::TypeBuilder<ShotAttack>& t);

    /// Makes the bullet now and fires it at `target` on the next frame, then finishes.
    void StartAttack(Platform::Transform* target) override;
    /// Raises OnFinishtAttack (and, with `End_Attack`, forgets the bodies touched).
    void FinishAttack() override;
    /// Bullets fired by this attack that have not yet hit, missed or been destroyed.
    const SpawnedBullets& GetSpawnedBullets() const { return spawnedBullets; }

    /// The bullet template.
    Platform::Ref<Weapons::Bullet> bullet;
    /// Where bullets appear, facing the way they leave; the attack's own object when unset.
    Platform::Ref<Platform::GameObject> firingPoint;

protected:
    void OnDestroy() override;

private:
    Platform::Routine Shot(Platform::Ref<Platform::GameObject> target);

    SpawnedBullets spawnedBullets;
};

}  // namespace Mechanics::Attack
