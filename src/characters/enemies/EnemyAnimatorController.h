#pragma once
// An enemy's animator driver. The enemy never strikes or leaves the scene on its own clock: it asks
// for an attack or the death here with an answer action, and the answer hears the clip's moments as
// they happen (the model's clip events, through EnemyAnimationsEventSender):
//   attack: Start at the hit frame (the answer stays pending), End at the clip's end (then cleared);
//   death:  End at the clip's end; Break when a newer death request replaces it.
// Only the newest attack answer is kept: one replaced before its clip ends is told nothing.
//
// Lifecycle: Awake subscribes to the event sender; OnDestroy unsubscribes.
#include <functional>
#include <string_view>

#include "animations/AnimationResponce.h"
#include "animations/AnimatorController_Base.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Platform {
class Animator;
}

namespace Characters::Enemies::Animations {

// So that `Animations::AnimationResponce` reads the same from anywhere under Characters::Enemies.
using ::Animations::AnimationResponce;

class EnemyAnimationsEventSender;

class EnemyAnimatorController : public ::Animations::AnimatorController_Base {
    GA_COMPONENT(EnemyAnimatorController, ::Animations::AnimatorController_Base)
public:
    using ResponceAction = std::function<void(AnimationResponce)>;

    static void Describe(Platform::TypeBuilder<EnemyAnimatorController>& t);

    EnemyAnimatorController();
    ~EnemyAnimatorController() override;

    static constexpr std::string_view moveSpeedAnimationKey = "MoveSpeed";
    static constexpr std::string_view attackIndexAnimationKey = "AttackIndex";
    static constexpr std::string_view isAttackAnimationKey = "IsAttack";
    static constexpr std::string_view isDeadAnimationKey = "IsDead";
    static constexpr std::string_view deadAnimationKey = "Dead";
    static constexpr std::string_view idleAnimationKey = "Idle";
    static constexpr std::string_view moveSpeedMultiplineAnimationKey = "MoveSpeedMultipline";
    /// Declared for designers; nothing writes it.
    static constexpr std::string_view hitAnimationKey = "Hit";
    /// Declared for designers; nothing writes it.
    static constexpr std::string_view attackSpeedMultiplineAnimationKey = "AttackSpeedMultipline";

    /// The enemy's animator; nullptr when it is missing or gone.
    Platform::Animator* Animator() const;
    /// Last value written to "MoveSpeed".
    float MoveSpeedNormolize() const { return novMoveSpeedNormolize; }
    /// An attack answer waits for its clip.
    bool HasAttackResponce() const { return static_cast<bool>(OnNowAttackResponceAction); }
    /// A death answer waits for its clip.
    bool HasDeadResponce() const { return static_cast<bool>(OnDeadResponceAction); }

    /// Writes "MoveSpeed" (the move controller's normalised speed, 0..1).
    void PlayMoveAnimation(float speed);
    /// Writes "AttackIndex" and sets "IsAttack"; `onAnimationResponce` replaces any pending attack
    /// answer (which is told nothing).
    void PlayAttackAnimation(int attackIndex, ResponceAction onAnimationResponce);
    /// Breaks a pending death answer off, keeps `onAnimationResponce` for the end of the death clip,
    /// sets "IsDead" and fires "Dead".
    void PlayDeadAnimation(ResponceAction onAnimationResponce);
    /// Fires "Idle".
    void PlayIdleAnimation();
    /// Writes "MoveSpeedMultipline".
    void SetAnimationsMoveSpeedMultipline(float speed);
    /// Replaces the pending attack answer (told nothing).
    void SetNowAttackResponeAction(ResponceAction action);
    /// Not supported by enemies: throws NotImplementedError.
    void ResetAnimations() override;

    /// Set in content: the animator on the enemy's model.
    Platform::Ref<Platform::Animator> animator;
    /// Set in content: the sender on the same model.
    Platform::Ref<EnemyAnimationsEventSender> animationsEventSender;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void AnimationsEventSender_OnAttackStartEvent();
    void AnimationsEventSender_OnAttackEndEvent();
    void AnimationsEventSender_OnDeadEndEvent();

    float novMoveSpeedNormolize = 0;
    ResponceAction OnNowAttackResponceAction;
    ResponceAction OnDeadResponceAction;
    unsigned attackRequests = 0;  // moves on with every attack request, see the end-of-attack handler

    Platform::Ref<EnemyAnimationsEventSender> subscribedSender;
    Platform::SubscriptionId attackStartSubscription = 0;
    Platform::SubscriptionId attackEndSubscription = 0;
    Platform::SubscriptionId deadEndSubscription = 0;
};

}  // namespace Characters::Enemies::Animations
