#pragma once
// The common face of every weapon an attack can drive: firearms and the melee weapon. Attacks talk to
// a weapon only through these operations, so the subscription calls are virtual: a kind that keeps
// its own events (the firearm does) hands its subscribers those instead of the base's.
#include <functional>

#include "mechanics/HitBodyData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "weapons/WeaponAttackResult.h"

namespace Platform {
class Transform;
}

namespace Weapons {

class Weapon_Base : public Platform::Component {
    GA_COMPONENT(Weapon_Base, Platform::Component)
public:
    using ResultHandler = std::function<void(Weapon_Base&, WeaponAttackResult)>;
    using HitTargetHandler = std::function<void(Weapon_Base&, const HitBodyData&)>;

    /// Hears how each attack with this weapon ended; returns the id to unsubscribe with.
    virtual Platform::SubscriptionId SubscribeOnResultWeaponAttack(ResultHandler handler);
    virtual void UnsubscribeOnResultWeaponAttack(Platform::SubscriptionId id);
    /// Hears every damageable body the weapon hit.
    virtual Platform::SubscriptionId SubscribeOnHitTarget(HitTargetHandler handler);
    virtual void UnsubscribeOnHitTarget(Platform::SubscriptionId id);

    // Every weapon kind gives its own attack.
    /// Attacks `target`, whatever kind of thing the attack aims at (may be null).
    virtual void Attack(Platform::Object* target) = 0;
    /// Begins an attack on `target` (may be null).
    virtual void StartAttack(Platform::Transform* target) = 0;
    /// Ends the attack in progress.
    virtual void FinishAttack() = 0;

protected:
    /// Raises the base's OnResultWeaponAttack.
    void SendOnResultWeaponAttack(WeaponAttackResult result);

private:
    Platform::Event<Weapon_Base, WeaponAttackResult> OnResultWeaponAttack{this};
    Platform::Event<Weapon_Base, const HitBodyData&> OnHitTarget{this};
};

}  // namespace Weapons
