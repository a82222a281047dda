/*
 * Forwards subscriptions and results to the two events the base owns, both built with this weapon
 * as their sender. An id belongs to the event that issued it, so a kind that overrides one
 * subscribe call must override its unsubscribe partner too.
 */
#include "weapons/Weapon_Base.h"

namespace Weapons {

Platform::SubscriptionId Weapon_Base::SubscribeOnResultWeaponAttack(ResultHandler handler) {
    return OnResultWeaponAttack.Subscribe(std::move(handler));
}

void Weapon_Base::UnsubscribeOnResultWeaponAttack(Platform::SubscriptionId id) {
    OnResultWeaponAttack.Unsubscribe(id);
}

Platform::SubscriptionId Weapon_Base::SubscribeOnHitTarget(HitTargetHandler handler) {
    return OnHitTarget.Subscribe(std::move(handler));
}

void Weapon_Base::UnsubscribeOnHitTarget(Platform::SubscriptionId id) {
    OnHitTarget.Unsubscribe(id);
}

void Weapon_Base::SendOnResultWeaponAttack(WeaponAttackResult result) {
    OnResultWeaponAttack.Raise(result);
}

GA_REGISTER_ABSTRACT_COMPONENT(Weapon_Base)

}  // namespace Weapons
