/*
 * Forwards trigger hits from the attack colliders to the weapon's listeners. Awake subscribes one
 * handler per collider and keeps the ids; a swing merely switches the volumes on and off, leaving
 * those subscriptions in place until OnDestroy.
 */
#include "weapons/MeleeWeapon.h"

#include "mechanics/IHitBody.h"

namespace Weapons {

void MeleeWeapon::Describe(Platform::TypeBuilder<MeleeWeapon>& t) {
    t.Field("attackColliders", &MeleeWeapon::attackColliders);
}

void MeleeWeapon::Awake() {
    for (const auto& ref : attackColliders) {
        if (Mechanics::Attack::AttackCollider* collider = ref.Get()) {
            // The handler captures this weapon by raw pointer, so it must be unsubscribed before
            // the weapon is gone.
            const auto id = collider->OnTriggered.Subscribe(
                [this](const HitBodyData& h) { AttackCollider_OnTriggered(h); });
            // The id is stored with its collider because it has to be handed back to the same
            // collider's event.
            colliderSubscriptions.push_back({ref, id});
        }
    }
}

void MeleeWeapon::OnDestroy() {
    for (const auto& s : colliderSubscriptions) {
        // The reference is resolved again here, and a collider that no longer resolves is skipped.
        if (Mechanics::Attack::AttackCollider* collider = s.collider.Get())
            collider->OnTriggered.Unsubscribe(s.id);
    }
    colliderSubscriptions.clear();
}

Platform::SubscriptionId MeleeWeapon::SubscribeOnHitTarget(HitTargetHandler handler) {
    return OnHitTarget.Subscribe(std::move(handler));
}

void MeleeWeapon::UnsubscribeOnHitTarget(Platform::SubscriptionId id) {
    OnHitTarget.Unsubscribe(id);
}

void MeleeWeapon::Attack(Platform::Object*) {
    throw NotImplementedError("MeleeWeapon.Attack: a melee weapon is swung with StartAttack/FinishAttack");
}

void MeleeWeapon::StartAttack(Platform::Transform*) {
    SetCollidersEnabled(true);
}

void MeleeWeapon::FinishAttack() {
    SetCollidersEnabled(false);
}

void MeleeWeapon::SetCollidersEnabled(bool isEnabled) {
    for (const auto& ref : attackColliders) {
        if (Mechanics::Attack::AttackCollider* collider = ref.Get())
            collider->SetColliderEnabled(isEnabled);
    }
}

void MeleeWeapon::AttackCollider_OnTriggered(const HitBodyData& hitBodyData) {
    // A touch without a damageable body is dropped before either event, so it does not count as a
    // hit.
    if (hitBodyData.HitBody() == nullptr)
        return;
    SendOnResultWeaponAttack(WeaponAttackResult::Hit);
    OnHitTarget.Raise(hitBodyData);
}

GA_REGISTER_COMPONENT(MeleeWeapon)

}  // namespace Weapons
