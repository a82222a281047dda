#pragma once
// A weapon held in the hand and swung: a blade, club or claw whose hitting parts are trigger volumes
// that are live only while a swing lasts. It deals no damage itself: it reports each body its volumes
// touch (OnResultWeaponAttack(Hit), then OnHitTarget) to the weapon attack that drives it, whose
// memory of touched bodies keeps one swing from hurting a body twice.
//
// Off (volumes disabled) -> live from StartAttack until FinishAttack -> off. Until the first swing the
// volumes are as the template sets them: templates leave them disabled.
//
// Lifecycle: Awake subscribes to every attack collider; OnDestroy unsubscribes.
#include <vector>

#include "mechanics/AttackCollider.h"
#include "platform/core/Event.h"
#include "weapons/Weapon_Base.h"

namespace Weapons {

class MeleeWeapon : public Weapon_Base {
    GA_COMPONENT(MeleeWeapon, Weapon_Base)
public:
    static void Describe(Platform::TypeBuilder<MeleeWeapon>& t);

    /// Hears every damageable body a live volume touched (this weapon's own event).
    Platform::SubscriptionId SubscribeOnHitTarget(HitTargetHandler handler) override;
    void UnsubscribeOnHitTarget(Platform::SubscriptionId id) override;

    /// Not supported: throws NotImplementedError (a melee weapon only swings).
    void Attack(Platform::Object* target) override;
    /// Switches every attack collider's volume on; `target` is not used.
    void StartAttack(Platform::Transform* target) override;
    /// Switches them all off.
    void FinishAttack() override;

    /// The hitting parts, each with its own tags and reported phases.
    std::vector<Platform::Ref<Mechanics::Attack::AttackCollider>> attackColliders;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void AttackCollider_OnTriggered(const HitBodyData& hitBodyData);
    void SetCollidersEnabled(bool isEnabled);

    Platform::Event<MeleeWeapon, const HitBodyData&> OnHitTarget{this};
    struct Subscription {
        Platform::Ref<Mechanics::Attack::AttackCollider> collider;
        Platform::SubscriptionId id;
    };
    std::vector<Subscription> colliderSubscriptions;
};

}  // namespace Weapons
