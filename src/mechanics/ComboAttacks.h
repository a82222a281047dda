#pragma once
// The regular attacks of an enemy, run in passes: each pass queues every attack once (in list order,
// or shuffled), the first queued one is the now attack, and each time the now attack finishes the next
// queued one takes its place. An empty queue ends the pass with OnFinishCombo; the attack system
// answers it with Init, which starts the next pass at once.
//
// An attack that never finishes (a weapon swing) stays the now attack for good, and the pass never
// moves past it.
//
// Lifecycle: Awake subscribes to OnFinishtAttack of every listed attack; OnDestroy unsubscribes.
#include <vector>

#include "mechanics/Attack_Base.h"
#include "mechanics/ComboAttackMode.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Mechanics::Attack {

class ComboAttacks : public Platform::Component {
    GA_COMPONENT(ComboAttacks, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<ComboAttacks>& t);

    /// Starts a pass: queues the attacks per `comboAttackMode` and makes the first queued one the
    /// now attack. `attacks` must hold at least one attack.
    void Init();
    /// The attack due next; null before the first Init.
    Attack_Base* NowAttack() const { return nowAttack.Get(); }
    /// Set while a pass runs; informational.
    bool IsUsed() const { return isUsed; }
    /// The attacks still to come in this pass, the now attack first.
    const std::vector<Platform::Ref<Attack_Base>>& SequenceAttacks() const { return sequenceAttacks; }

    /// The pass has run out of attacks.
    Platform::Event<ComboAttacks> OnFinishCombo{this};
    /// A new now attack.
    Platform::Event<ComboAttacks, Attack_Base*> OnChangeNowAttack{this};

    ComboAttackMode comboAttackMode = ComboAttackMode::Normal;
    std::vector<Platform::Ref<Attack_Base>> attacks;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetNowAttack(Attack_Base* attack);
    void Attack_OnFinishtAttack(Attack_Base& attack);

    bool isUsed = false;
    Platform::Ref<Attack_Base> nowAttack;
    std::vector<Platform::Ref<Attack_Base>> sequenceAttacks;
    struct Subscription {
        Platform::Ref<Attack_Base> attack;
        Platform::SubscriptionId id;
    };
    std::vector<Subscription> subscriptions;
};

}  // namespace Mechanics::Attack
