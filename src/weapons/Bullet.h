#pragma once
// Every projectile of the game, the hero's and the enemies' alike: copied from a template, given its
// velocity once by Fire, and ended by its first contact or by its lifetime.
//
// Lifecycle: copied (still) -> Fire (velocity set, OnFire) -> Start (lifetime running, collider made
// a trigger volume) -> first contact or lifetime -> Destroy (explosion left behind, OnDestroyed) ->
// removed at the end of the frame (OnDestroyed once more, for subscribers that never heard the
// first, e.g. when a scene unload takes the bullet).
//
// A contact decides whether the body touched may be hurt by this shooter: the hero's bullets hurt
// enemies only; enemies' bullets hurt the hero only, so enemies never shoot each other. Area bullets
// hurt every accepted body in their radius once, and the hero's own blasts hurt the hero as well.
// A bullet hits once: contacts after the first are ignored until it is gone.
//
// A bullet flies through its own side instead of being used up on it: the hero's through the hero,
// the enemies' through every enemy, and any bullet through the object tree that fired it. A ring laid
// out in front of its shooter sends part of itself back across the shooter's body, and a fan from
// the back of a crowd must still reach the hero.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flow/CoroutineObject.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FieldCodec.h"

namespace Platform {
class Collider;
class GameObject;
class ParticleEffect;
class Rigidbody;
class Transform;
}  // namespace Platform

class IHitBody;

namespace Weapons {

class Firearm;
class IBullet;

class Bullet : public Platform::Component {
    GA_COMPONENT(Bullet, Platform::Component)
public:
    enum class FireType : std::int32_t { PARABOLIC = 0, STRAIGHT = 1, FORWARD = 2, CUSTOM = 3 };
    enum class DamageType : std::int32_t { SINGLE_TARGET = 0, AREA_TARGET = 1 };
    enum class BulletType : std::int32_t { SERIAL = 0, PARALLEL = 1 };
    enum class Shooter : std::int32_t { ENEMY = 0, PLAYER = 1 };

    static void Describe(Platform::TypeBuilder<Bullet>& t);

    Bullet();
    ~Bullet() override;

    /// Gives the bullet its velocity towards `target` (see the fire types); ignored once the bullet
    /// is being destroyed. A null target shoots along the bullet's facing.
    void Fire(Platform::Transform* target);
    /// The damage of one hit: `damage`, times the owner firearm's Power (truncated) when it has one.
    int GetDamage() const;
    bool IsAreaAttack() const { return damageType == DamageType::AREA_TARGET; }
    /// One bullet at the firearm's target (serial), as opposed to one at every enemy (parallel).
    bool IsSingleBulletType() const { return bulletType == BulletType::SERIAL; }
    /// Carried for designers; no firer reads it.
    float GetFireRate() const { return fireRate; }
    /// The firearm whose Power scales this bullet's damage.
    void Init(Firearm* firearm);
    /// Names who fired it: the nearest object at or above `firer` that is a body (`firer` itself
    /// when none is). The bullet never touches that object or anything under it.
    void FiredBy(Platform::GameObject& firer);
    /// Ends the bullet: its object goes at the end of the frame, the explosion effect is left where
    /// it was, OnDestroyed is raised. Later calls do nothing.
    void Destroy();

    /// Identity: firearms and weapon power-ups are matched by it.
    const std::string& Key() const { return key; }
    /// The muzzle flash template the firearm mounts at its firing point; null when none.
    Platform::ParticleEffect* ShootEffect() const;
    /// What it was fired at; null before Fire or once the target is gone.
    Platform::Transform* NowTarget() const;
    Shooter GetShooter() const { return shooter; }
    bool IsEnded() const { return ended; }

    /// After the velocity is set.
    Platform::Event<Bullet> OnFire{this};
    /// A body was damaged; the argument is its transform.
    Platform::Event<Bullet, Platform::Transform&> OnHitTatget{this};
    /// The collider touched had no damageable body.
    Platform::Event<Bullet> OnMiss{this};
    /// Raised by Destroy and again when the object is removed.
    Platform::Event<Bullet> OnDestroyed{this};

    float fireRate = 1;
    /// Units per second for STRAIGHT and FORWARD; the fallback speed of PARABOLIC.
    float speed = 10;
    int damage = 10;
    FireType fireType = FireType::STRAIGHT;
    /// Launch angle of PARABOLIC shots, degrees, strictly between 0 and 90.
    float angle = 45;
    DamageType damageType = DamageType::SINGLE_TARGET;
    float areaRadius = 2;
    BulletType bulletType = BulletType::SERIAL;
    Shooter shooter = Shooter::PLAYER;
    /// Effect template left where the bullet ends; none when unset.
    Platform::Ref<Platform::GameObject> explosionGO;
    /// The body whose velocity Fire sets; the bullet's own rigid body when unset.
    Platform::Ref<Platform::Rigidbody> rb;
    /// Flight behaviour of CUSTOM bullets.
    Platform::Ref<IBullet> customBullet;
    std::string key;
    Platform::Ref<Platform::ParticleEffect> shootEffect;
    /// Lifetime in seconds, 0..20.
    float autoDestroyDelay = 5;
    /// Layer names searched by area damage; empty searches every layer.
    std::vector<std::string> enemyLayerMask;

protected:
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    Platform::Routine AutoDestroyTimer();
    void Contact(Platform::Collider& other);
    void HitSingle(Platform::Collider& other, IHitBody& body);
    void HitArea();
    /// May this bullet hurt the body on `go`?
    bool Accepts(const Platform::GameObject& go, bool area) const;
    /// Is `go` part of the shooter or of the shooter's side, which the bullet flies through?
    bool PassesThrough(const Platform::GameObject& go) const;
    Platform::Rigidbody* Body() const;

    bool playerFired = true;
    Platform::Ref<Firearm> ownerFirearm;
    Platform::Ref<Platform::GameObject> nowTarget;
    Platform::Ref<Platform::GameObject> firingBody;
    std::unique_ptr<CoroutineHandler::CoroutineObject<>> autoDestroyTimerRoutine;
    bool ended = false;
};

}  // namespace Weapons

GA_ENUM_NAMES(Weapons::Bullet::FireType, {"PARABOLIC", Weapons::Bullet::FireType::PARABOLIC},
              {"STRAIGHT", Weapons::Bullet::FireType::STRAIGHT},
              {"FORWARD", Weapons::Bullet::FireType::FORWARD}, {"CUSTOM", Weapons::Bullet::FireType::CUSTOM})
GA_ENUM_NAMES(Weapons::Bullet::DamageType, {"SINGLE_TARGET", Weapons::Bullet::DamageType::SINGLE_TARGET},
              {"AREA_TARGET", Weapons::Bullet::DamageType::AREA_TARGET})
GA_ENUM_NAMES(Weapons::Bullet::BulletType, {"SERIAL", Weapons::Bullet::BulletType::SERIAL},
              {"PARALLEL", Weapons::Bullet::BulletType::PARALLEL})
GA_ENUM_NAMES(Weapons::Bullet::Shooter, {"ENEMY", Weapons::Bullet::Shooter::ENEMY},
              {"PLAYER", Weapons::Bullet::Shooter::PLAYER})
