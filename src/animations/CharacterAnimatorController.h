#pragma once
// The hero's animator driver. The hero never fires, swaps or ends a reload on its own clock: it asks
// for an action here, the action is stored, and it runs when the animation says so (the model's
// clip events through CharacterAnimatorEventSender, the states' SenderAnimationState behaviours).
// Used by the hero in play and by the main-menu preview.
//
// Layers: 0 serves the pistol (and every kind without a layer of its own), 1 the rifle, 2 the
// shotgun; the last layer is the designer's and is never touched here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "animations/AnimationActionResponce.h"
#include "animations/AnimationResponce.h"
#include "animations/AnimatorController_Base.h"
#include "animations/CharacterAnimationState.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "weapons/FirearmType.h"

namespace Platform {
class Animator;
}
namespace CoroutineHandler {
template <typename... Args>
class CoroutineObject;
}

namespace Animations {

class CharacterAnimatorEventSender;

class CharacterAnimatorController : public AnimatorController_Base {
    GA_COMPONENT(CharacterAnimatorController, AnimatorController_Base)
public:
    using Action = std::function<void()>;
    using ResponceAction = std::function<void(const AnimationActionResponce&)>;

    static void Describe(Platform::TypeBuilder<CharacterAnimatorController>& t);
    CharacterAnimatorController();
    ~CharacterAnimatorController() override;

    /// Tag of the state entered most recently.
    CharacterAnimationState NowAnimationState() const { return nowAnimationState; }
    /// Free key of that state.
    const std::string& NowKeyAnimationState() const { return nowKeyAnimation; }
    /// The hero's animator; nullptr when it is missing or gone.
    Platform::Animator* Animator() const;
    /// The animator's "IsDead" flag (false without an animator).
    bool IsDead() const;
    /// Firearm kind whose layer is active.
    Weapons::FirearmType NowFirearmType() const { return nowFirearmType; }
    /// Last value written to "Speed".
    float MoveSpeedNormolize() const { return novMoveSpeedNormolize; }
    /// A weapon swap is between its request and its end frame.
    bool IsSwipedWeapon() const { return isSwipedWeapon; }
    /// A reload is between its start and end frames.
    bool IsReloadingWeapon() const { return isReloadingWeapon; }

    /// "Speed" back to 0 (smoothly, as PlayMoveAnimation(0) does).
    void ResetAnimations() override;
    /// Writes "Speed"; speed <= 0 lets the value fall from 1 to 0 in 0.2 s of frames.
    void PlayMoveAnimation(float speed);
    /// Sets "Idle".
    void PlayIdleAnimation();
    /// Sets "Aim" and clears "Idle".
    void PlayAimAnimation();
    /// True when the hero stands aiming with nothing else in progress; asks an idle hero to aim.
    bool IsReadyToAttack();
    /// Stores the fire action (run at the shot frame of the held firearm's kind), sets "Attack",
    /// then makes `onAnimationResponce` the action's subscriber (may be empty).
    void PlayFireAnimation(Action onFireAction, ResponceAction onAnimationResponce);
    /// Replaces the subscriber; the one replaced hears Break if a report exists.
    void SetCurrentActionResponse(ResponceAction onAnimationResponce);
    /// Sends Break on the current report to the subscriber, if any, and forgets the subscriber.
    void ResetAnimationActionResponsed();
    /// Stores `responce` as the current report and sends it to the subscriber, if any.
    void UpdateAnimationActionResponsed(const AnimationActionResponce& responce);
    /// Writes "ReloadMultiplineSpeed" and sets "Reload".
    void PlayReloadAnimation(float speed);
    /// Stores the swap action (run at the swap frame) and sets "SwipeWeapon"; attacks wait for the
    /// swap-end frame, and a reload in progress no longer blocks them.
    void PlaySwipeWeaponAnimation(Action onWeaponSwap);
    /// Sets "IsDead" and "Dead"; the callback is not used.
    void PlayDeathAnimation(ResponceAction onAnimationResponce);
    /// Writes "IsDead".
    void SetDeathStateAnimation(bool value);
    /// The hero has no hit animation.
    void PlayHitAnimation(ResponceAction onAnimationResponce);
    /// Writes "FireSpeedMultiplier".
    void SetFireSpeedAnim(float value);
    /// Counts one more state entered and returns its stamp (SenderAnimationState keeps it).
    std::uint64_t StampStateEntered();
    /// False when a subscriber is set that asked for its action after the state stamped
    /// `enterStamp` was entered: that state's end is not the end of the action.
    bool HearsStateLeft(std::uint64_t enterStamp) const;
    void SetNowAnimationState(CharacterAnimationState value) { nowAnimationState = value; }
    void SetNowAnimationKey(std::string value) { nowKeyAnimation = std::move(value); }
    /// Full weight on the layer of `firearmType`, none on the other firearm layers.
    void ChangeAnimatorLayer(Weapons::FirearmType firearmType);
    /// Starts the idle show: "IsPreview" on, "Preview" set; it repeats `delay` seconds after each run.
    void StartPreviewAnimations(float delay);
    /// Ends the show: "IsPreview" off and no pending restart.
    void StopPreviewAnimations();

    /// True while the preview waits to start over.
    bool IsPreviewRestartPending() const;

    /// The reload clip's frames: Start at its start event, End at its end event, and Break when a
    /// swap request or a revive gives up a reload in progress (its end event will never come).
    Platform::Event<CharacterAnimatorController, AnimationResponce> OnReloadingWeapon{this};

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Routine RestartPreviewAnimations();
    void OnPistolShot();
    void OnRifleShot();
    void OnSwipeWeapon();
    void OnSwipeWeaponEnd();
    void OnReloading(AnimationResponce stage);
    /// Ends a reload in progress without its end frame, telling OnReloadingWeapon (Break).
    void GiveUpReload();
    void OnPreviewEnd();

    Platform::Ref<Platform::Animator> animator;
    Platform::Ref<CharacterAnimatorEventSender> animatorEventSender;

    CharacterAnimationState nowAnimationState = CharacterAnimationState::None;
    std::string nowKeyAnimation;
    Weapons::FirearmType nowFirearmType = Weapons::FirearmType::Pistol;
    float novMoveSpeedNormolize = 0;
    float previewAnimationRestartDelay = 0;
    bool isSwipedWeapon = false;
    bool isReloadingWeapon = false;
    std::unique_ptr<CoroutineHandler::CoroutineObject<>> restartPreviewAnimationsRoutine;
    ResponceAction OnCurrentAnimationResponsed;
    std::optional<AnimationActionResponce> currentAnimationActionResponce;
    Action OnFireAction;
    Action OnSwipeWeaponAction;
    // States entered so far, and how many had been when the subscriber was set: a state that was
    // already playing when an action was asked for (the aim the fire blends out of) is not the
    // action's animation, so its leaving must not end the action.
    std::uint64_t stateEnterCount = 0;
    std::uint64_t subscribedAfterEnter = 0;

    // The sender the subscriptions below were made on; it may be gone before this component.
    Platform::Ref<CharacterAnimatorEventSender> subscribedSender;
    Platform::SubscriptionId pistolShotId = 0, rifleShotId = 0, swipeId = 0, swipeEndId = 0, reloadingId = 0,
                             previewEndId = 0;
};

}  // namespace Animations
