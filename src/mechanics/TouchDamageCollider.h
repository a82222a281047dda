#pragma once
// Contact damage: a body that hurts whoever touches it, for as long as its object is active. Each
// body its attack colliders report is remembered by this attack's controller; a body reported for the
// first time in its remembrance period gets `testAttackData` through the attack system (and, with
// `isTakeDamage`, once more directly).
//
// It works on its own and cannot be started or finished: keep it out of combos and special attacks.
// The attack system switches it off by deactivating its object.
//
// Lifecycle: Awake subscribes to every attack collider; OnDestroy unsubscribes.
#include <vector>

#include "mechanics/AttackCollider.h"
#include "mechanics/AttackData.h"
#include "mechanics/Attack_Base.h"

namespace Mechanics::Attack {

class TouchDamageCollider : public Attack_Base {
    GA_COMPONENT(TouchDamageCollider, Attack_Base)
public:
    static void Describe(Platform::TypeBuilder<TouchDamageCollider>& t);

    /// Not supported: throws NotImplementedError (contact damage is always on).
    void StartAttack(Platform::Transform* target) override;
    /// Not supported: throws NotImplementedError.
    void FinishAttack() override;

    std::vector<Platform::Ref<AttackCollider>> attackColliders;
    /// The hit dealt on contact; its target is overwritten with the body touched before each delivery.
    AttackData testAttackData;
    /// Also hits the body directly, besides the attack system's delivery.
    bool isTakeDamage = false;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTouched(const HitBodyData& hitBodyData);

    struct Subscription {
        Platform::Ref<AttackCollider> collider;
        Platform::SubscriptionId id;
    };
    std::vector<Subscription> colliderSubscriptions;
    Platform::SubscriptionId triggeredSubscription = 0;
};

}  // namespace Mechanics::Attack
