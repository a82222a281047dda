#pragma once
// Sits on the enemy's animated model, next to its animator. The enemy's clips call these operations
// by name at their event frames (the names are the contract with the clips); each raises one event.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Characters::Enemies::Animations {

class EnemyAnimationsEventSender : public Platform::Component {
    GA_COMPONENT(EnemyAnimationsEventSender, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<EnemyAnimationsEventSender>& t);

    /// The attack clip's hit frame.
    void StartAttackEvent() { OnAttackStartEvent.Raise(); }
    /// The attack clip's last frame.
    void EndAttackEvent() { OnAttackEndEvent.Raise(); }
    /// The death clip's last frame.
    void EndDeadEvent() { OnDeadEndEvent.Raise(); }

    Platform::Event<EnemyAnimationsEventSender> OnAttackStartEvent{this};
    Platform::Event<EnemyAnimationsEventSender> OnAttackEndEvent{this};
    Platform::Event<EnemyAnimationsEventSender> OnDeadEndEvent{this};
};

}  // namespace Characters::Enemies::Animations
