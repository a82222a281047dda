/*
 * Runs a pick-up from contact or expiry to removal, and casts its spell on request. A hero's
 * contact and the expiry timer both end in SetCollectedTrigger, which leaves the removal to the
 * animation or, with no animator, calls DestroyGameObject itself. Two flags keep contacts apart:
 * taken stops a second pick-up, while claimedForHero records that the hero's reaction has been
 * handed out.
 */
#include "pickups/PowerUp.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"
#include "weapons/Bullet.h"

void PowerUp::Describe(Platform::TypeBuilder<PowerUp>& t) {
    t.Field("isBulletPowerUp", &PowerUp::isBulletPowerUp);
    t.Field("bulletGO", &PowerUp::bulletGO);
    t.Field("muzzleGO", &PowerUp::muzzleGO);
    t.Field("isHealthPowerUp", &PowerUp::isHealthPowerUp);
    t.Field("healthRestore", &PowerUp::healthRestore);
    t.Field("isSpellPowerUp", &PowerUp::isSpellPowerUp);
    t.Field("spell", &PowerUp::spell);
    t.Field("resetTime", &PowerUp::resetTime);
    t.Field("progressBarColor", &PowerUp::progressBarColor);
    t.Field("animator", &PowerUp::animator);
    t.Field("audioClip", &PowerUp::audioClip);
    // SetExpiryTime invokes the first two by these names as strings, so a rename has to change
    // both places.
    t.Operation("SetBlinkTrigger", &PowerUp::SetBlinkTrigger);
    t.Operation("SetCollectedTrigger", &PowerUp::SetCollectedTrigger);
    t.Operation("DestroyGameObject", &PowerUp::DestroyGameObject);
}

void PowerUp::Start() {
    collectedHash = Platform::Animator::StringToHash(CollectedTrigger);
    blinkHash = Platform::Animator::StringToHash(BlinkTrigger);
    triggerCollider = GetComponent<Platform::Collider>();
}

bool PowerUp::ClaimForHero() {
    if (claimedForHero)
        return false;
    claimedForHero = true;
    return true;
}

void PowerUp::OnTriggerEnter(Platform::Collider& other) {
    // The search goes up through the parents, so a collider on a child object of the hero counts
    // as him.
    Player* hero = other.gameObject().GetComponentInParent<Player>();
    if (taken || hero == nullptr)
        return;
    // Set before the hero is told, so a further contact arriving during his reaction is turned
    // away above.
    taken = true;
    Platform::Collider* own = triggerCollider.Get();
    // Once the collider is off the contact is over: when this side heard it first, the hero is told
    // here, or he would never react.
    if (!claimedForHero && own != nullptr)
        hero->OnTriggerEnter(*own);
    if (own != nullptr)
        own->SetEnabled(false);
    Platform::Log::Info("power-up '{}' taken by '{}'", gameObject().Name(), other.gameObject().Name());
    if (!audioClip.empty() && Audio::AudioManager::GetSoundState())
        Platform::AudioSource::PlayClipAtPoint(audioClip, transform().Position());
    SetCollectedTrigger();
}

void PowerUp::SetExpiryTime(float time, float blinkTime) {
    // With time 10 and blinkTime 3 the blink comes after 7 seconds; with time 2 and blinkTime 3
    // the difference of -1 is raised to 0.
    Invoke("SetBlinkTrigger", std::max(0.0f, time - blinkTime));
    Invoke("SetCollectedTrigger", time);
    // Stored as an absolute game time: 10 seconds set at 50 gives 60. The clamp makes a negative
    // time expire now, so the result is not mistaken for the -1 that means no expiry.
    expiresAt = engine().time().time + static_cast<double>(std::max(0.0f, time));
}

void PowerUp::SetPointer(Platform::GameObject* value) {
    pointer = value;
}

void PowerUp::SetBlinkTrigger() {
    // The hash is still 0 if this is called before Start has run; the name is then hashed on the
    // spot.
    if (Platform::Animator* anim = animator.Get())
        anim->SetTrigger(blinkHash != 0 ? blinkHash : Platform::Animator::StringToHash(BlinkTrigger));
}

void PowerUp::SetCollectedTrigger() {
    if (Platform::Animator* anim = animator.Get())
        anim->SetTrigger(collectedHash != 0 ? collectedHash
                                            : Platform::Animator::StringToHash(CollectedTrigger));
    else
        // Without an animator no clip will ask for the removal: the power-up goes at once.
        DestroyGameObject();
}

void PowerUp::DestroyGameObject() {
    // Removal can be asked for more than once, for instance by a clip event after an earlier call;
    // only the first does the work.
    if (IsBeingDestroyed())
        return;
    // The arrow is an object of its own and would stay on screen if only the power-up went.
    if (Platform::GameObject* arrow = pointer.Get())
        engine().Destroy(*arrow);
    engine().Destroy(gameObject());
}

void PowerUp::Fire(Platform::Transform* target) {
    if (target == nullptr)
        return;
    const Platform::GameObject* original = spell.Get();
    if (original == nullptr) {
        Platform::Log::Warning("spell power-up '{}' has no spell template; nothing is cast",
                               gameObject().Name());
        return;
    }
    const glm::vec3 to = target->Position();
    const glm::vec3 from = transform().Position();
    // A target at (3, 1, 4) and a template at height 0.5 put the copy at (3, 0.5, 4).
    const glm::vec3 at{to.x, original->transform().Position().y, to.z};
    glm::quat facing = original->transform().Rotation();
    const glm::vec3 direction = to - from;
    // A power-up standing on the target leaves no direction, and normalizing a zero vector gives
    // NaN; the template's rotation is kept instead.
    if (glm::length(direction) > 1e-5f)
        facing = Platform::Math::LookRotation(glm::normalize(direction));
    Platform::GameObject& copy = engine().Instantiate(*original, at, facing);
    if (Weapons::Bullet* bullet = copy.GetComponent<Weapons::Bullet>())
        bullet->Fire(target);
    else
        Platform::Log::Warning("spell of power-up '{}' carries no Bullet; it stays where it was cast",
                               gameObject().Name());
}

GA_REGISTER_COMPONENT(PowerUp)
