#pragma once
// One pooled flying coin. A burst pushes it away from the dead enemy; after `waitAfterExplosionTime`
// it turns into a kinematic trigger and flies straight at its target (the hero) at `coinSpeed`. When
// it gets within 0.2 of the target, or the hero touches it on the way, it is collected: its sound
// plays if sound is on, and it goes back to the pool it is a child of. Collecting adds no coins: they
// were credited when the kill was.
//
// The coin's object carries a box collider (the body's shape, solid while it flies free) and a rigid
// body; a second collider set as a trigger lets the hero pick it up during the burst flight too. A
// particle effect on the same object, when there is one, twinkles from the burst until the coin is
// collected (unless the feedback settings switch the sparkle off), and collecting pops.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
class BoxCollider;
class Rigidbody;
}  // namespace Platform

class Coin : public Platform::Component {
    GA_COMPONENT(Coin, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<Coin>& t);

    /// A blast of `explosionForce` at `pos` (radius `radius`, lifted by `upwardModifier`), then
    /// FollowTarget after `waitAfterExplosionTime` scaled seconds. A coin reused from the pool starts
    /// free and solid again, whatever it was doing before.
    void Explode(const glm::vec3& pos);
    /// What the coin flies to; nullptr leaves it where it is once it follows.
    void SetTarget(Platform::GameObject* value) { target = value; }
    Platform::GameObject* Target() const { return target.Get(); }
    /// Turns the coin into a kinematic trigger that flies to its target every frame.
    void FollowTarget();
    /// True while it flies to its target.
    bool FollowEnabled() const { return followEnabled; }

    // ---- designer-set fields ----
    float explosionForce = 4;
    float radius = 2;
    float upwardModifier = 0.5f;
    float waitAfterExplosionTime = 0.5f;  ///< seconds
    float coinSpeed = 12;                 ///< units per second
    std::string coinSound;                ///< clip played where it is collected

protected:
    void Update() override;
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    void Collect();
    void SetFree(bool free);

    Platform::Ref<Platform::GameObject> target;
    bool followEnabled = false;
};
