#pragma once
// One kind of enemy attack: a shot, a fan of shots, contact damage, a weapon swing. The attack system
// holds the attack that is due next; the enemy starts it at its animation's hit frame with
// StartAttack(hero), and the kind reports every hit through OnAttacked and, when it has a natural end,
// OnFinishtAttack.
//
// Lifecycle: Awake makes this attack the owner of its lastTriggeredBodiesController and forwards every
// newly remembered body as OnTriggeredCollider (once per remembrance period, however often the body is
// touched); OnDestroy drops that subscription.
#include "mechanics/AttackData.h"
#include "mechanics/TriggeredBodiesController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Platform {
class Transform;
}

namespace Mechanics::Attack {

class Attack_Base : public Platform::Component {
    GA_COMPONENT(Attack_Base, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<Attack_Base>& t);

    /// Seconds; carried for designers, no rule reads it.
    float DelayAttack() const { return delayAttack; }
    /// The value the enemy writes to its animator's "AttackIndex" to play this attack.
    int AnimationIndexKey() const { return animationAttackIndexKey; }
    TriggeredBodiesController& LastTriggeredBodiesController() { return lastTriggeredBodiesController; }

    /// Attacks `target` (may be null or gone by the time a shot leaves). Every kind gives its own; the
    /// base only logs, since the engine needs a bare base for its type table.
    virtual void StartAttack(Platform::Transform* target);
    /// Ends the attack in progress (the kinds that finish raise OnFinishtAttack).
    virtual void FinishAttack();

    /// A hit to deliver, or null when the hit was already dealt (a bullet's).
    Platform::Event<Attack_Base, const AttackData*> OnAttacked{this};
    /// Declared for designers' listeners; no kind raises it.
    Platform::Event<Attack_Base, const AttackData*> OnStartAttack{this};
    /// The attack has run its course; raised by the kinds that have one.
    Platform::Event<Attack_Base, const AttackData*> OnFinishtAttack{this};
    /// A body touched for the first time in its remembrance period.
    Platform::Event<Attack_Base, const HitBodyData&> OnTriggeredCollider{this};

    float delayAttack = 1;
    int animationAttackIndexKey = 0;
    TriggeredBodiesController lastTriggeredBodiesController;

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void LastTriggeredBodiesController_OnRemovedHitBodyData(const HitBodyData& hitBodyData);
    virtual void LastTriggeredBodiesController_OnAddedHitBodyData(const HitBodyData& hitBodyData);

private:
    Platform::SubscriptionId addedSubscription = 0;
    Platform::SubscriptionId removedSubscription = 0;
};

}  // namespace Mechanics::Attack
