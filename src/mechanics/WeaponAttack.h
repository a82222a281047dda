#pragma once
// A swing of a held weapon (for enemies, a melee weapon): StartAttack switches the weapon on at the
// animation's hit frame, FinishAttack switches it off when the clip ends. Every body the weapon
// touches is remembered by this attack's controller, and a body touched for the first time in its
// remembrance period is reported as a hit of 20. The swing has no end of its own: it never raises
// OnFinishtAttack, so a combo that reaches it keeps it as the now attack.
//
// Lifecycle: Awake subscribes to the weapon; OnDestroy unsubscribes.
#include "mechanics/Attack_Base.h"

namespace Weapons {
class Weapon_Base;
}

namespace Mechanics::Attack {

class WeaponAttack : public Attack_Base {
    GA_COMPONENT(WeaponAttack, Attack_Base)
public:
    /// Damage of every hit of a swing.
    static constexpr int SwingDamage = 20;

    static void Describe(Platform::TypeBuilder<WeaponAttack>& t);

    /// Starts the weapon's swing at `target`.
    void StartAttack(Platform::Transform* target) override;
    /// Ends the weapon's swing (and, with `End_Attack`, forgets the bodies it touched).
    void FinishAttack() override;

    Platform::Ref<Weapons::Weapon_Base> weapon;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Ref<Weapons::Weapon_Base> subscribedWeapon;
    Platform::SubscriptionId resultSubscription = 0;
    Platform::SubscriptionId hitSubscription = 0;
    Platform::SubscriptionId triggeredSubscription = 0;
};

}  // namespace Mechanics::Attack
