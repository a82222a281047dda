/*
 * Passes an attack's start and finish on to a weapon and turns the weapon's touches into hits. A
 * touch goes to the controller first, and the hit is raised only when OnTriggeredCollider answers.
 * The hit goes out through OnAttacked; no damage is applied here directly.
 */
#include "mechanics/WeaponAttack.h"

#include "platform/log/Log.h"
#include "weapons/Weapon_Base.h"

namespace Mechanics::Attack {

void WeaponAttack::Describe(Platform::TypeBuilder<WeaponAttack>& t) {
    t.Field("weapon", &WeaponAttack::weapon);
}

void WeaponAttack::Awake() {
    Attack_Base::Awake();
    if (Weapons::Weapon_Base* w = weapon.Get()) {
        // Remembered apart from `weapon`, which is public and may be changed, so that OnDestroy
        // uses the ids on the weapon that issued them.
        subscribedWeapon = w;
        resultSubscription =
            w->SubscribeOnResultWeaponAttack([](Weapons::Weapon_Base&, Weapons::WeaponAttackResult) {});
        hitSubscription = w->SubscribeOnHitTarget([this](Weapons::Weapon_Base&, const HitBodyData& h) {
            lastTriggeredBodiesController.AddTriggeredBody(h);
        });
    } else {
        Platform::Log::Warning("WeaponAttack on '{}' has no weapon; its swings hit nothing",
                               gameObject().Name());
    }
    triggeredSubscription = OnTriggeredCollider.Subscribe([this](const HitBodyData& h) {
        // This record lives only for the length of the raise; a listener must copy what it wants
        // to keep.
        AttackData hit;
        hit.SetTargetHitBodyData(h);
        hit.SetDamage(SwingDamage);
        OnAttacked.Raise(&hit);
    });
}

void WeaponAttack::OnDestroy() {
    if (Weapons::Weapon_Base* w = subscribedWeapon.Get()) {
        w->UnsubscribeOnResultWeaponAttack(resultSubscription);
        w->UnsubscribeOnHitTarget(hitSubscription);
    }
    subscribedWeapon.Reset();
    OnTriggeredCollider.Unsubscribe(triggeredSubscription);
    Attack_Base::OnDestroy();
}

void WeaponAttack::StartAttack(Platform::Transform* target) {
    if (Weapons::Weapon_Base* w = weapon.Get())
        w->StartAttack(target);
}

void WeaponAttack::FinishAttack() {
    if (Weapons::Weapon_Base* w = weapon.Get())
        w->FinishAttack();
    // Runs after the weapon has finished, so touches it reports while finishing are cleared too,
    // and runs even when no weapon is set.
    lastTriggeredBodiesController.ClearOnEndAttack();
}

GA_REGISTER_COMPONENT(WeaponAttack)

}  // namespace Mechanics::Attack
