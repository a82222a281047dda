#pragma once
// A pick-up lying on the level floor: a temporary firearm, healing, or a spell cast at an enemy. The
// hero reads its kind and values and decides what it does to him (Player); the power-up looks after
// itself: its pick-up (collider off, sound, the "collected" animation), its expiry (blink, then
// "collected") and its removal, which the end of the "collected" clip asks for by an animation event
// calling DestroyGameObject. With several kind flags set, weapon wins over health, health over spell.
//
// Lifecycle:
//   Start           looks up the trigger ids and remembers its own collider
//   OnTriggerEnter  the hero (or an object under him) walks in: taken once
#include <glm/glm.hpp>

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
class Animator;
class Collider;
class Transform;
}  // namespace Platform

class PowerUp : public Platform::Component {
    GA_COMPONENT(PowerUp, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<PowerUp>& t);

    bool IsBulletPowerUp() const { return isBulletPowerUp; }
    bool IsHealthPowerUp() const { return isHealthPowerUp; }
    bool IsSpellPowerUp() const { return isSpellPowerUp; }
    /// The object whose Bullet's key selects the firearm a weapon power-up hands over; nullptr when unset.
    Platform::GameObject* GetBulletGO() const { return bulletGO.Get(); }
    Platform::GameObject* GetMuzzleGO() const { return muzzleGO.Get(); }
    /// Healing in percent of the hero's maximum health, before the heal talent.
    int GetHealth() const { return healthRestore; }
    /// Seconds a timed power-up would last; nothing in play reads it.
    float ResetTime() const { return resetTime; }
    glm::vec4 GetPowerUpProgressBarColor() const { return progressBarColor; }

    /// Blinks after `time` - `blinkTime` seconds (at once when that is negative) and plays
    /// "collected" after `time` seconds, taken or not. Delayed calls: CancelInvoke stops them.
    void SetExpiryTime(float time, float blinkTime);
    /// The game time at which it goes untaken; negative while no expiry is set (a weapon box's).
    double ExpiresAt() const { return expiresAt; }
    /// The off-screen arrow made for it; destroyed with it.
    void SetPointer(Platform::GameObject* value);
    Platform::GameObject* Pointer() const { return pointer.Get(); }
    /// Casts the spell at `target`: a copy of the spell template at the target (at the template's own
    /// height), facing from the power-up to the target, fired at it. Nothing when `target` is gone or
    /// there is no spell template.
    void Fire(Platform::Transform* target);
    /// Sets the animator trigger "blink".
    void SetBlinkTrigger();
    /// Sets the animator trigger "collected".
    void SetCollectedTrigger();
    /// Destroys the pointer (if any) and the power-up's object. Called by the closing event of the
    /// "collected" clip.
    void DestroyGameObject();
    /// True once the hero has taken it.
    bool Taken() const { return taken; }
    /// The hero's reaction is owed once per power-up, whichever side of the contact hears it first:
    /// true the first time, false after.
    bool ClaimForHero();

    // ---- designer-set fields ----
    bool isBulletPowerUp = true;
    Platform::Ref<Platform::GameObject> bulletGO;
    Platform::Ref<Platform::GameObject> muzzleGO;  ///< carried; nothing reads it
    bool isHealthPowerUp = false;
    int healthRestore = 0;
    bool isSpellPowerUp = false;
    Platform::Ref<Platform::GameObject> spell;  ///< template carrying a Bullet
    float resetTime = 0;
    glm::vec4 progressBarColor{1.0f};
    Platform::Ref<Platform::Animator> animator;
    std::string audioClip;  ///< played once where it is taken, while the sound setting is on

    static constexpr const char* CollectedTrigger = "collected";
    static constexpr const char* BlinkTrigger = "blink";

protected:
    void Start() override;
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    int collectedHash = 0;
    int blinkHash = 0;
    bool taken = false;
    double expiresAt = -1;
    bool claimedForHero = false;
    Platform::Ref<Platform::GameObject> pointer;
    Platform::Ref<Platform::Collider> triggerCollider;
};
