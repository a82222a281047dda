/*
 * Drives a character's animator through named parameters and turns its animation events back into
 * game callbacks. The Play methods store a callback and set a trigger; frame events from the
 * subscribed sender later run that callback or clear the swap and reload flags. Stage reports
 * arrive through UpdateAnimationActionResponsed and go to one subscriber at a time, and replacing
 * it ends the old action with Break. IsReadyToAttack brings it together: death, a waiting
 * subscriber, a swap or a reload each block the next attack. Awake makes the subscriptions that
 * OnDestroy undoes.
 */
#include "animations/CharacterAnimatorController.h"

#include <algorithm>

#include "animations/CharacterAnimatorEventSender.h"
#include "flow/CoroutineObject.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Animations {

namespace {
// These strings address the animator's parameters by name, so they must match them letter for
// letter, odd spellings included.
constexpr const char* SpeedParam = "Speed";
constexpr const char* AttackParam = "Attack";
constexpr const char* AimParam = "Aim";
constexpr const char* IdleParam = "Idle";
constexpr const char* ReloadParam = "Reload";
constexpr const char* ReloadSpeedParam = "ReloadMultiplineSpeed";
constexpr const char* SwipeWeaponParam = "SwipeWeapon";
constexpr const char* DeadParam = "Dead";
constexpr const char* IsDeadParam = "IsDead";
constexpr const char* FireSpeedParam = "FireSpeedMultiplier";
constexpr const char* IsPreviewParam = "IsPreview";
constexpr const char* PreviewParam = "Preview";

// "Speed" falls by this much per second once the stick is let go: from full to 0 in 0.2 s.
constexpr float SpeedFallPerSecond = 5.0f;
// What rounding leaves of a fall that should have reached 0 exactly (twelve steps of 1/12 from 1
// leave 7e-8); without it the value would linger one frame above 0.
constexpr float SpeedRoundingScrap = 1e-5f;
}  // namespace

void CharacterAnimatorController::Describe(Platform::TypeBuilder<CharacterAnimatorController>& t) {
    t.Field("animator", &CharacterAnimatorController::animator);
    t.Field("animatorEventSender", &CharacterAnimatorController::animatorEventSender);
    t.Operation("ResetAnimations", &CharacterAnimatorController::ResetAnimations);
    t.Operation("PlayMoveAnimation", &CharacterAnimatorController::PlayMoveAnimation);
    t.Operation("PlayIdleAnimation", &CharacterAnimatorController::PlayIdleAnimation);
    t.Operation("PlayAimAnimation", &CharacterAnimatorController::PlayAimAnimation);
    t.Operation("PlayReloadAnimation", &CharacterAnimatorController::PlayReloadAnimation);
    t.Operation("SetDeathStateAnimation", &CharacterAnimatorController::SetDeathStateAnimation);
    t.Operation("SetFireSpeedAnim", &CharacterAnimatorController::SetFireSpeedAnim);
    t.Operation("StartPreviewAnimations", &CharacterAnimatorController::StartPreviewAnimations);
    t.Operation("StopPreviewAnimations", &CharacterAnimatorController::StopPreviewAnimations);
}

// Defined here, where CoroutineObject's full definition is included, because the owning pointer
// needs a complete type to destroy it.
CharacterAnimatorController::CharacterAnimatorController() = default;
CharacterAnimatorController::~CharacterAnimatorController() = default;

void CharacterAnimatorController::Awake() {
    AnimatorController_Base::Awake();
    restartPreviewAnimationsRoutine = std::make_unique<CoroutineHandler::CoroutineObject<>>(
        *this, [this] { return RestartPreviewAnimations(); });
    // A missing animator is logged but does not end the set-up, since the methods below check for
    // null before using it.
    if (!animator)
        Platform::Log::Error("CharacterAnimatorController on '{}' has no animator; set its 'animator' field",
                             gameObject().Name());
    CharacterAnimatorEventSender* sender = animatorEventSender.Get();
    if (sender == nullptr) {
        Platform::Log::Error(
            "CharacterAnimatorController on '{}' has no animatorEventSender; no shot, swap or reload frame "
            "will reach it",
            gameObject().Name());
        return;
    }
    // Remembers the sender actually subscribed to, so OnDestroy unsubscribes from that one even if
    // the field has changed since.
    subscribedSender = sender;
    pistolShotId = sender->OnPistolShotEvent.Subscribe([this] { OnPistolShot(); });
    rifleShotId = sender->OnRifleShotEvent.Subscribe([this] { OnRifleShot(); });
    swipeId = sender->OnSwipeWeapon.Subscribe([this] { OnSwipeWeapon(); });
    swipeEndId = sender->OnSwipeWeaponEnd.Subscribe([this] { OnSwipeWeaponEnd(); });
    reloadingId = sender->OnReloading.Subscribe([this](AnimationResponce stage) { OnReloading(stage); });
    previewEndId = sender->OnPreviewEventEnd.Subscribe([this] { OnPreviewEnd(); });
}

// The handlers capture `this`, so they must be removed before the component goes away. If the
// sender is already gone, there is nothing to unsubscribe from.
void CharacterAnimatorController::OnDestroy() {
    if (CharacterAnimatorEventSender* sender = subscribedSender.Get()) {
        sender->OnPistolShotEvent.Unsubscribe(pistolShotId);
        sender->OnRifleShotEvent.Unsubscribe(rifleShotId);
        sender->OnSwipeWeapon.Unsubscribe(swipeId);
        sender->OnSwipeWeaponEnd.Unsubscribe(swipeEndId);
        sender->OnReloading.Unsubscribe(reloadingId);
        sender->OnPreviewEventEnd.Unsubscribe(previewEndId);
    }
    subscribedSender.Reset();
}

Platform::Animator* CharacterAnimatorController::Animator() const {
    return animator.Get();
}

// The animator's own flag is the only record of death, so without an animator the character counts
// as alive.
bool CharacterAnimatorController::IsDead() const {
    const Platform::Animator* a = animator.Get();
    return a != nullptr && a->GetBool(IsDeadParam);
}

// The stored speed is zeroed first; otherwise PlayMoveAnimation(0) would start the gradual fall
// instead of writing 0 at once.
void CharacterAnimatorController::ResetAnimations() {
    novMoveSpeedNormolize = 0;
    PlayMoveAnimation(0);
}

// A positive speed is written as it is; otherwise a stored positive speed falls by one frame's
// share per call. From 1.0 with a frame of 0.02 s it goes to 0.9, then 0.8. The fall assumes one
// call per frame: two calls would double its rate.
void CharacterAnimatorController::PlayMoveAnimation(float speed) {
    float value = speed;
    if (!(speed > 0) && novMoveSpeedNormolize > 0) {
        const float fallen = novMoveSpeedNormolize - SpeedFallPerSecond * engine().time().deltaTime;
        // Overshoot below 0 ends at 0, and the cap makes a fall from above full speed continue
        // from 1: 1.5 less 0.1 is 1.4, written as 1.0.
        value = fallen < SpeedRoundingScrap ? 0.0f : std::min(fallen, 1.0f);
    }
    novMoveSpeedNormolize = value;
    if (Platform::Animator* a = animator.Get())
        a->SetFloat(SpeedParam, value);
}

void CharacterAnimatorController::PlayIdleAnimation() {
    if (Platform::Animator* a = animator.Get())
        a->SetTrigger(IdleParam);
}

void CharacterAnimatorController::PlayAimAnimation() {
    if (Platform::Animator* a = animator.Get()) {
        a->SetTrigger(AimParam);
        // Withdraws an idle request still pending, which could otherwise compete with the aim just
        // asked for.
        a->ResetTrigger(IdleParam);
    }
}

// Not a pure query: from Idle it also requests the aim, so callers are expected to ask again until
// the tag has become Aim. With other tags it answers no and requests nothing.
bool CharacterAnimatorController::IsReadyToAttack() {
    if (IsDead() || OnCurrentAnimationResponsed || isSwipedWeapon || isReloadingWeapon)
        return false;
    // The tag changes only when the animator enters the aiming state, so the first answer is no.
    if (nowAnimationState == CharacterAnimationState::Idle)
        PlayAimAnimation();
    return nowAnimationState == CharacterAnimationState::Aim;
}

// The fire action runs later, at the shot frame, and stays stored until the next call replaces it.
// An unfinished earlier action hears Break from here.
void CharacterAnimatorController::PlayFireAnimation(Action onFireAction, ResponceAction onAnimationResponce) {
    OnFireAction = std::move(onFireAction);
    if (Platform::Animator* a = animator.Get())
        a->SetTrigger(AttackParam);
    SetCurrentActionResponse(std::move(onAnimationResponce));
}

void CharacterAnimatorController::SetCurrentActionResponse(ResponceAction onAnimationResponce) {
    if (OnCurrentAnimationResponsed)
        ResetAnimationActionResponsed();
    OnCurrentAnimationResponsed = std::move(onAnimationResponce);
    // Marks which states are older than this subscription. At a count of 7, states stamped up to 7
    // are old, and the next one entered gets 8 and is heard.
    subscribedAfterEnter = stateEnterCount;
}

// Stamps grow with every call, so comparing two of them tells which state was entered later.
std::uint64_t CharacterAnimatorController::StampStateEntered() {
    return ++stateEnterCount;
}

// Keeps the exit of a state entered before the subscription from ending the new action. With no
// subscriber the answer is always yes.
bool CharacterAnimatorController::HearsStateLeft(std::uint64_t enterStamp) const {
    return !OnCurrentAnimationResponsed || enterStamp > subscribedAfterEnter;
}

// Ends the current action early. The last report is reused with only its stage changed to Break;
// if no report has come yet, the subscriber is dropped without being called.
void CharacterAnimatorController::ResetAnimationActionResponsed() {
    if (!OnCurrentAnimationResponsed)
        return;
    // Cleared before the call, so a subscriber that asks for a new action from inside keeps it.
    ResponceAction subscriber = std::move(OnCurrentAnimationResponsed);
    OnCurrentAnimationResponsed = nullptr;
    if (currentAnimationActionResponce) {
        currentAnimationActionResponce->SetResponce(AnimationResponce::Break);
        subscriber(*currentAnimationActionResponce);
    }
}

// The report is kept even when nobody listens, because a later Break needs its snapshot and tag.
// The subscriber is not removed here, not even on End.
void CharacterAnimatorController::UpdateAnimationActionResponsed(const AnimationActionResponce& responce) {
    currentAnimationActionResponce = responce;
    if (OnCurrentAnimationResponsed) {
        // A copy: the subscriber may replace itself while it runs.
        ResponceAction subscriber = OnCurrentAnimationResponsed;
        subscriber(responce);
    }
}

void CharacterAnimatorController::PlayReloadAnimation(float speed) {
    if (Platform::Animator* a = animator.Get()) {
        // The speed is set before the trigger, so it is in place when the reload state begins.
        a->SetFloat(ReloadSpeedParam, speed);
        a->SetTrigger(ReloadParam);
    }
}

// Blocks attacks until the swap's end frame arrives or the death state is cleared. A reload in
// progress is given up, and its listeners hear Break.
void CharacterAnimatorController::PlaySwipeWeaponAnimation(Action onWeaponSwap) {
    OnSwipeWeaponAction = std::move(onWeaponSwap);
    if (Platform::Animator* a = animator.Get())
        a->SetTrigger(SwipeWeaponParam);
    isSwipedWeapon = true;
    GiveUpReload();
}

// The callback is ignored and never called, so nothing may wait for it.
void CharacterAnimatorController::PlayDeathAnimation(ResponceAction) {
    SetDeathStateAnimation(true);
    if (Platform::Animator* a = animator.Get())
        a->SetTrigger(DeadParam);
}

void CharacterAnimatorController::SetDeathStateAnimation(bool value) {
    if (Platform::Animator* a = animator.Get())
        a->SetBool(IsDeadParam, value);
    if (!value) {
        // The death state cut short whatever reload or swap was playing; their end frames will never
        // come, and a revived hero would otherwise never be ready to attack again.
        GiveUpReload();
        isSwipedWeapon = false;
    }
}

// Plays nothing and never calls the callback.
void CharacterAnimatorController::PlayHitAnimation(ResponceAction) {}

void CharacterAnimatorController::SetFireSpeedAnim(float value) {
    if (Platform::Animator* a = animator.Get())
        a->SetFloat(FireSpeedParam, value);
}

void CharacterAnimatorController::ChangeAnimatorLayer(Weapons::FirearmType firearmType) {
    // Stored before the animator check, because the shot events are filtered by this type even
    // when there is no animator.
    nowFirearmType = firearmType;
    int chosen = 0;
    if (firearmType == Weapons::FirearmType::Rifle)
        chosen = 1;
    else if (firearmType == Weapons::FirearmType::Shotgun)
        chosen = 2;
    Platform::Animator* a = animator.Get();
    if (a == nullptr)
        return;
    // The last layer is left out and keeps its weight. With four layers and a shotgun, layers 0, 1
    // and 2 get 0, 0 and 1, and layer 3 is untouched.
    for (int layer = 0; layer <= a->LayerCount() - 2; ++layer)
        a->SetLayerWeight(layer, layer == chosen ? 1.0f : 0.0f);
}

void CharacterAnimatorController::StartPreviewAnimations(float delay) {
    if (Platform::Animator* a = animator.Get()) {
        a->SetBool(IsPreviewParam, true);
        a->SetTrigger(PreviewParam);
    }
    // Only stored here; the wait begins when the preview's end event starts the routine.
    previewAnimationRestartDelay = delay;
}

void CharacterAnimatorController::StopPreviewAnimations() {
    if (Platform::Animator* a = animator.Get())
        a->SetBool(IsPreviewParam, false);
    // Stops a restart that is still waiting, which would otherwise set the preview trigger after
    // the preview was left. The pointer is null until Awake has run.
    if (restartPreviewAnimationsRoutine)
        restartPreviewAnimationsRoutine->Stop();
}

bool CharacterAnimatorController::IsPreviewRestartPending() const {
    return restartPreviewAnimationsRoutine && restartPreviewAnimationsRoutine->IsProcessing();
}

Platform::Routine CharacterAnimatorController::RestartPreviewAnimations() {
    co_await Platform::WaitSeconds{previewAnimationRestartDelay};
    if (Platform::Animator* a = animator.Get())
        a->SetTrigger(PreviewParam);
}

namespace {
// Each shot event serves the kinds whose layer carries it: the rifle's frame also serves the shotgun,
// the pistol's every kind without a layer of its own, so that no firearm in the hand is left mute.
bool IsLongGun(Weapons::FirearmType type) {
    return type == Weapons::FirearmType::Rifle || type == Weapons::FirearmType::Shotgun;
}
}  // namespace

void CharacterAnimatorController::OnPistolShot() {
    if (!IsLongGun(nowFirearmType) && OnFireAction) {
        // A copy: the action may ask for the next shot, which replaces the stored one.
        Action fire = OnFireAction;
        fire();
    }
}

// The frame is ignored when the weapon in hand is not a long gun, so one shot is not fired by both
// events.
void CharacterAnimatorController::OnRifleShot() {
    if (IsLongGun(nowFirearmType) && OnFireAction) {
        Action fire = OnFireAction;
        fire();
    }
}

void CharacterAnimatorController::OnSwipeWeapon() {
    if (OnSwipeWeaponAction) {
        Action swap = OnSwipeWeaponAction;
        swap();
    }
}

// The tag is put back to Idle by hand, because IsReadyToAttack requests the aim only from Idle. If
// another state has already set its own tag, that tag stays.
void CharacterAnimatorController::OnSwipeWeaponEnd() {
    isSwipedWeapon = false;
    if (nowAnimationState == CharacterAnimationState::SwipeWeapon)
        nowAnimationState = CharacterAnimationState::Idle;
}

void CharacterAnimatorController::OnReloading(AnimationResponce stage) {
    // Any stage but Start counts as the end of the reload. The flag changes before the event is
    // raised, so a listener that calls IsReadyToAttack sees the new value.
    isReloadingWeapon = stage == AnimationResponce::Start;
    OnReloadingWeapon.Raise(stage);
}

// Listeners hear Break only for a reload that was running. Clearing the flag first means a
// listener that leads back here finds nothing left to give up.
void CharacterAnimatorController::GiveUpReload() {
    if (!isReloadingWeapon)
        return;
    isReloadingWeapon = false;
    OnReloadingWeapon.Raise(AnimationResponce::Break);
}

// Runs at the end of each preview clip and loops it after the stored delay; an inactive component
// is skipped because it cannot run the routine.
void CharacterAnimatorController::OnPreviewEnd() {
    if (restartPreviewAnimationsRoutine && IsActiveAndEnabled())
        restartPreviewAnimationsRoutine->Start();
}

GA_REGISTER_COMPONENT(CharacterAnimatorController)

}  // namespace Animations
