#pragma once
// A fan of shots. StartAttack (at the animation's hit frame) lays `countBullets` bullets out at the
// fire point, turned about the vertical by `radius` / 2 + i * `radius` / `countBullets` degrees from
// the fire point's heading: the fan lies to one side of that heading, and 360 gives an even ring.
// One frame later every bullet of this attack still registered is fired at the target, and the attack
// finishes. Only bullets that fly along their facing (FORWARD) keep the fan's spread; others each aim
// at the target. Bullets deal their own damage; hits are reported without a record. The bullets are
// fired by this attack's body, so the part of a ring laid out across the shooter flies through it.
//
// Lifecycle: the fan runs as a timed routine on this attack; OnDestroy lets go of the bullets in
// flight.
#include "mechanics/Attack_Base.h"
#include "mechanics/SpawnedBullets.h"

namespace Platform {
class GameObject;
}
namespace Weapons {
class Bullet;
}

namespace Mechanics::Attack {

class ShotAngleAttack : public Attack_Base {
    GA_COMPONENT(ShotAngleAttack, Attack_Base)
public:
    static void Describe(Platform::TypeBuilder<ShotAngleAttack>& t);

    /// Lays the fan out now and fires it at `target` on the next frame, then finishes.
    void StartAttack(Platform::Transform* target) override;
    /// Raises OnFinishtAttack (and, with `End_Attack`, forgets the bodies touched).
    void FinishAttack() override;
    /// Bullets fired by this attack that have not yet hit, missed or been destroyed.
    const SpawnedBullets& GetSpawnedBullets() const { return spawnedBullets; }

    /// Bullets per fan, 1..20.
    int countBullets = 3;
    /// Angular spread of the fan in degrees, 0..360.
    float radius = 90;
    /// The bullet template.
    Platform::Ref<Weapons::Bullet> bullet;
    /// Where the fan starts and the heading it is turned from; the attack's own object when unset.
    Platform::Ref<Platform::GameObject> firePoint;

protected:
    void OnDestroy() override;

private:
    Platform::Routine Shot(Platform::Ref<Platform::GameObject> target);
    void SpawnFan();

    SpawnedBullets spawnedBullets;
};

}  // namespace Mechanics::Attack
