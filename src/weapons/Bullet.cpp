/*
 * Flies a projectile and settles what it hurts. Fire works out one launch velocity and hands it to
 * the rigid body; nothing here steers the bullet afterwards. Trigger and collision callbacks both
 * lead to Contact, which filters out what the bullet passes through, deals damage through
 * HitSingle or HitArea, and ends in Destroy. The lifetime routine reaches Destroy too, so the
 * ended flag decides which of them comes first and makes the later ones do nothing.
 */
#include "weapons/Bullet.h"

#include <algorithm>
#include <cmath>

#include "characters/enemies/Enemy_Base.h"
#include "mechanics/AttackData.h"
#include "mechanics/IHitBody.h"
#include "platform/core/Engine.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "ui/HitFeedback.h"
#include "weapons/Firearm.h"
#include "weapons/IBullet.h"

namespace Weapons {

namespace {

constexpr float DegreesToRadians = 0.017453292f;
// Effects left behind carry no logic of their own to remove them; they go once they have played.
constexpr float ExplosionFallbackSeconds = 2.0f;

// Gives zero for a vector too short to divide by. A STRAIGHT shot at a target directly overhead
// has no horizontal part, so it gets zero velocity instead of NaN.
glm::vec3 NormalizedOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

// Hit sparks are feedback the designer can switch off; blasts show what an area attack reached and
// always play.
bool ShowsExplosion(const Platform::GameObject& effect) {
    const auto* particles = effect.GetComponent<Platform::ParticleEffect>();
    return particles == nullptr || particles->GetKind() != Platform::ParticleEffect::Kind::Sparks ||
           UI::HitFeedback::HitSparksOn();
}

}  // namespace

void Bullet::Describe(Platform::TypeBuilder<Bullet>& t) {
    t.Field("fireRate", &Bullet::fireRate);
    t.Field("speed", &Bullet::speed);
    t.Field("damage", &Bullet::damage);
    t.Field("fireType", &Bullet::fireType);
    t.Field("angle", &Bullet::angle);
    t.Field("damageType", &Bullet::damageType);
    t.Field("areaRadius", &Bullet::areaRadius);
    t.Field("bulletType", &Bullet::bulletType);
    t.Field("shooter", &Bullet::shooter);
    t.Field("explosionGO", &Bullet::explosionGO);
    t.Field("rb", &Bullet::rb);
    t.Field("customBullet", &Bullet::customBullet);
    t.Field("key", &Bullet::key);
    t.Field("shootEffect", &Bullet::shootEffect);
    t.Field("autoDestroyDelay", &Bullet::autoDestroyDelay);
    t.Field("enemyLayerMask", &Bullet::enemyLayerMask);
    t.Operation("Destroy", &Bullet::Destroy);
}

Bullet::Bullet() = default;
Bullet::~Bullet() = default;

Platform::ParticleEffect* Bullet::ShootEffect() const {
    return shootEffect.Get();
}

Platform::Transform* Bullet::NowTarget() const {
    Platform::GameObject* target = nowTarget.Get();
    return target != nullptr ? &target->transform() : nullptr;
}

void Bullet::Init(Firearm* firearm) {
    ownerFirearm = firearm;
}

void Bullet::FiredBy(Platform::GameObject& firer) {
    // Attacks and firearms hang below the body they belong to; the whole body is the shooter.
    Platform::GameObject* body = &firer;
    // Climbs from the firer and stops at the first object with a hit body. For a muzzle under a
    // weapon under an enemy, that is the enemy if neither of the lower two has one.
    for (Platform::GameObject* o = &firer; o != nullptr; o = o->Parent()) {
        if (FindHitBody(*o) != nullptr) {
            body = o;
            break;
        }
    }
    firingBody = body;
}

Platform::Rigidbody* Bullet::Body() const {
    if (Platform::Rigidbody* body = rb.Get())
        return body;
    return GetComponent<Platform::Rigidbody>();
}

void Bullet::Start() {
    autoDestroyTimerRoutine =
        std::make_unique<CoroutineHandler::CoroutineObject<>>(*this, [this] { return AutoDestroyTimer(); });
    autoDestroyTimerRoutine->Start();
    // The contact rules read this copy, so changing shooter after Start does not alter whom the
    // bullet hurts.
    playerFired = shooter == Shooter::PLAYER;
    // Both shooters' bullets are trigger volumes: a solid bullet would shove the bodies it hits and
    // cost a simulated body per shot, and the contact check is the same either way.
    if (auto* collider = GetComponent<Platform::Collider>())
        collider->SetIsTrigger(true);
}

Platform::Routine Bullet::AutoDestroyTimer() {
    // A delay of 30 waits 20 seconds and a negative one counts as 0. If a contact has ended the
    // bullet by then, the Destroy below returns at once.
    co_await Platform::WaitSeconds{std::clamp(autoDestroyDelay, 0.0f, 20.0f)};
    Destroy();
}

void Bullet::Fire(Platform::Transform* target) {
    if (IsBeingDestroyed() || ended)
        return;
    // The hero's firearm flashes by itself; an enemy's attack has no muzzle of its own.
    if (shooter == Shooter::ENEMY)
        UI::HitFeedback::EnemyShot(transform());
    nowTarget = target != nullptr ? &target->gameObject() : nullptr;
    Platform::Transform& self = transform();
    const glm::vec3 position = self.Position();
    const glm::vec3 forward = self.Forward();

    // Returns before any velocity is set here: movement is left wholly to customBullet, though
    // OnFire is still raised.
    if (fireType == FireType::CUSTOM) {
        if (IBullet* custom = customBullet.Get())
            custom->Fire(target);
        else
            Platform::Log::Warning("bullet '{}' ({}) is CUSTOM but has no customBullet; it will not move",
                                   key, gameObject().Name());
        OnFire.Raise();
        return;
    }

    glm::vec3 velocity(0.0f);
    if (target == nullptr) {
        Platform::Log::Warning("bullet '{}' fired without a target; it flies straight ahead", key);
        velocity = glm::vec3(forward.x, 0.0f, forward.z) * speed;
    } else if (fireType == FireType::STRAIGHT) {
        const glm::vec3 to = target->Position() - position;
        // The height difference is dropped before normalising, so the shot leaves level at full
        // speed even when the target stands higher or lower.
        velocity = NormalizedOrZero(glm::vec3(to.x, 0.0f, to.z)) * speed;
    } else if (fireType == FireType::PARABOLIC) {
        const glm::vec3 to = target->Position() - position;
        const float range = std::sqrt(to.x * to.x + to.z * to.z);
        const float theta = angle * DegreesToRadians;
        const float gravity = glm::length(engine().GetSystem<Platform::PhysicsWorld>().Gravity());
        // For a target at the same height this is the range equation: range 10, angle 45 and
        // gravity 10 give 10 * 10 / 1 = 100, a launch speed of 10. A height difference is added to
        // the range as to.y / tan(theta), so a target 2 higher at 45 degrees counts as range 12.
        // One 12 lower counts as -2, and the square root of that negative value is NaN, which the
        // check below catches.
        const float speedSquared = (range + to.y / std::tan(theta)) * gravity / std::sin(2.0f * theta);
        // Rising range * tan(theta) over a run of range makes the launch slope exactly theta,
        // whatever the target's height; the height affects only the speed.
        const glm::vec3 direction = NormalizedOrZero(glm::vec3(to.x, range * std::tan(theta), to.z));
        velocity = std::sqrt(speedSquared) * direction;
        // An unreachable target (or a flat angle) leaves no real launch speed.
        if (std::isnan(velocity.x) || std::isnan(velocity.y) || std::isnan(velocity.z) ||
            std::isinf(velocity.x) || std::isinf(velocity.y) || std::isinf(velocity.z))
            velocity = forward * speed;
    } else {
        // The target's position plays no part here; it is only remembered in nowTarget.
        velocity = glm::vec3(forward.x * speed, 0.0f, forward.z * speed);
    }

    if (Platform::Rigidbody* body = Body())
        body->SetVelocity(velocity);
    else
        Platform::Log::Warning("bullet '{}' ({}) has no rigid body to move", key, gameObject().Name());
    OnFire.Raise();
}

int Bullet::GetDamage() const {
    int result = damage;
    // Read at each hit, so a change of Power during the flight counts. Damage 15 at Power 1.5 is
    // 22.5, cut to 22. If the firearm is gone, the plain damage applies.
    if (const Firearm* owner = ownerFirearm.Get())
        result = static_cast<int>(static_cast<float>(damage) * owner->Power());
    Platform::Log::Debug("bullet '{}' damage {}", key, result);
    return result;
}

void Bullet::OnTriggerEnter(Platform::Collider& other) {
    Contact(other);
}

void Bullet::OnCollisionEnter(const Platform::Collision& collision) {
    if (collision.collider != nullptr)
        Contact(*collision.collider);
}

// The hero is hurt by enemy bullets and by any area hit, his own included; enemies only by the
// hero's bullets. A body that is neither is refused, yet touching it still uses the bullet up,
// because Contact calls Destroy either way.
bool Bullet::Accepts(const Platform::GameObject& go, bool area) const {
    if (go.GetComponent<Player>() != nullptr)
        return !playerFired || area;
    if (go.GetComponent<Characters::Enemies::Enemy_Base>() != nullptr)
        return playerFired;
    return false;
}

bool Bullet::PassesThrough(const Platform::GameObject& go) const {
    // Once the firing body is gone, or if FiredBy was never called, only the side check below
    // applies.
    if (const Platform::GameObject* body = firingBody.Get()) {
        if (go.transform().IsChildOf(body->transform()))
            return true;
    }
    if (playerFired)
        return go.GetComponent<Player>() != nullptr;
    return go.GetComponent<Characters::Enemies::Enemy_Base>() != nullptr;
}

void Bullet::Contact(Platform::Collider& other) {
    // The object lives on until the end of the frame, so further contacts can still arrive after
    // Destroy.
    if (ended)
        return;
    Platform::GameObject& touched = other.gameObject();
    // Bullets pass through each other (a parallel shot leaves the muzzle as one bunch) and through
    // trigger volumes that are no body, such as pick-ups and door zones.
    if (touched.GetComponent<Bullet>() != nullptr)
        return;
    // A body this bullet may not hurt would only swallow it: its own side lets it by.
    if (PassesThrough(touched))
        return;
    IHitBody* body = FindHitBody(touched);
    if (body == nullptr) {
        // Order matters: a trigger without a body is flown through, while a solid collider without
        // one counts as a miss. The miss returns before the area branch, so an area bullet deals
        // its damage only on touching a body, not on a wall or when its lifetime runs out.
        if (other.IsTrigger())
            return;
        OnMiss.Raise();
        Destroy();
        return;
    }
    // HitArea is not given the touched body: that body is hurt only if the sphere search finds it
    // on the searched layers.
    if (IsAreaAttack())
        HitArea();
    else
        HitSingle(other, *body);
    Destroy();
}

void Bullet::HitSingle(Platform::Collider& other, IHitBody& body) {
    if (!Accepts(other.gameObject(), false))
        return;
    Mechanics::Attack::AttackData attack;
    attack.SetDamage(GetDamage());
    body.TakeDamage(attack);
    OnHitTatget.Raise(other.transform());
}

void Bullet::HitArea() {
    auto& physics = engine().GetSystem<Platform::PhysicsWorld>();
    std::uint32_t mask = Platform::PhysicsWorld::AllLayers;
    if (!enemyLayerMask.empty()) {
        // Starts from no layers and adds each named one; keeping AllLayers here would make the
        // list pointless.
        mask = 0;
        for (const std::string& layer : enemyLayerMask)
            mask |= physics.GetMask({layer});
    }
    const std::vector<Platform::Collider*> found =
        physics.OverlapSphere(transform().Position(), areaRadius, mask);
    // A body made of several colliders is still hit once per blast.
    std::vector<const IHitBody*> hit;
    for (Platform::Collider* collider : found) {
        Platform::GameObject& go = collider->gameObject();
        // Objects already marked for removal can still turn up in the search during the same
        // frame.
        if (go.IsBeingDestroyed())
            continue;
        IHitBody* body = FindHitBody(go);
        if (body == nullptr || !Accepts(go, true))
            continue;
        // Compares bodies, not colliders, so two colliders that lead to the same body cause one
        // TakeDamage and one OnHitTatget.
        if (std::find(hit.begin(), hit.end(), body) != hit.end())
            continue;
        hit.push_back(body);
        Mechanics::Attack::AttackData attack;
        attack.SetDamage(GetDamage());
        body->TakeDamage(attack);
        OnHitTatget.Raise(collider->transform());
    }
}

void Bullet::Destroy() {
    if (ended)
        return;
    // Set before any event is raised, so a subscriber to OnDestroyed that calls Destroy again gets
    // an immediate return instead of a second explosion.
    ended = true;
    Platform::Engine& world = engine();
    Platform::Transform& self = transform();
    // Only schedules the removal, which is why self can still give the position and rotation for
    // the explosion copy below.
    world.Destroy(gameObject());
    if (const Platform::GameObject* effect = explosionGO.Get();
        effect != nullptr && ShowsExplosion(*effect)) {
        Platform::GameObject& copy = world.Instantiate(*effect, self.Position(), self.Rotation());
        // The copy is scheduled for removal on its own, since the bullet will be gone before the
        // effect has played.
        world.Destroy(copy, Platform::EffectDuration(copy, ExplosionFallbackSeconds));
    }
    OnDestroyed.Raise();
}

void Bullet::OnDestroy() {
    // The routine is made in Start, so it is null when the bullet is removed before Start has run.
    if (autoDestroyTimerRoutine)
        autoDestroyTimerRoutine->Stop();
    // For a bullet removed without Destroy, this keeps a subscriber below from starting Destroy on
    // an object that is already going.
    ended = true;
    OnDestroyed.Raise();
}

GA_REGISTER_COMPONENT(Bullet)

}  // namespace Weapons
