/*
 * Runs a grenade from arming to blast: a fuse drives the countdown picture, then the bodies in the
 * radius take damage. Init sets the level, sizes the ring and starts Fuse, which counts down frame
 * by frame and ends in Explode. The armed flag lets Explode take effect once per Init. Radius and
 * damage are the template's values, held within limits, times the factors of the upgrade entry
 * chosen for the level.
 */
#include "weapons/Grenade.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "mechanics/IHitBody.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "weapons/GrenadeData.h"

namespace Weapons {

namespace {

// These limits bind the template's own values, before upgrade factors: a radius of 10 with a
// factor of 1.5 still gives 15.
constexpr int MaxDamage = 10000;
constexpr float MaxFuseSeconds = 30.0f;
constexpr float MaxRadius = 10.0f;
// How long a blast effect stays when its particles give no length of their own.
constexpr float EffectFallbackSeconds = 2.0f;

// A running total of Init calls over all grenades; an explosion does not lower it.
std::uint64_t armedCount = 0;

int ClampLevel(int value) {
    return std::clamp(value, 1, Grenade::maxLevel);
}

}  // namespace

void Grenade::Describe(Platform::TypeBuilder<Grenade>& t) {
    t.Field("key", &Grenade::key);
    t.Field("icon", &Grenade::icon);
    t.Field("damage", &Grenade::damage);
    t.Field("timeToExplosion", &Grenade::timeToExplosion);
    t.Field("radiusExplosion", &Grenade::radiusExplosion);
    t.Field("explosionEffect", &Grenade::explosionEffect);
    t.Field("radiusExplosionRenderer", &Grenade::radiusExplosionRenderer);
    t.Field("fillTimerRadiusSpriteRenderer", &Grenade::fillTimerRadiusSpriteRenderer);
    t.Field("testEffect", &Grenade::testEffect);
    t.Field("upgradeDatas", &Grenade::upgradeDatas);
}

std::uint64_t Grenade::ArmedCount() {
    return armedCount;
}

float Grenade::TimeToExplosion() const {
    // The finite test comes first because clamp would let NaN through. NaN or infinity gives 0, an
    // immediate explosion; 45 gives 30.
    return std::isfinite(timeToExplosion) ? std::clamp(timeToExplosion, 0.0f, MaxFuseSeconds) : 0.0f;
}

void Grenade::SetLevel(int value) {
    level = ClampLevel(value);
}

void Grenade::Init(GrenadeData& grenadeData) {
    SetLevel(grenadeData.UpgradeLevel);
    // Must precede StartRoutine, since Explode returns at once while the grenade is not armed.
    armed = true;
    ++armedCount;
    // The ring is sized first: a fuse of 0 explodes inside StartRoutine.
    const float radius = GetRadiusExsplosion();
    if (Platform::GameObject* ring = radiusExplosionRenderer.Get())
        ring->transform().SetLocalScale(glm::vec3(radius));
    StartRoutine(Fuse());
}

// An exact level wins, otherwise the nearest lower one, in whatever order the entries stand: with
// entries for 1 and 3, level 2 uses 1 and level 5 uses 3. The reference may point into
// upgradeDatas, so do not change that list while holding it.
const GrenadeUpgradeData& Grenade::UpgradeDataFor(int forLevel) const {
    static const GrenadeUpgradeData unit{};
    const GrenadeUpgradeData* below = nullptr;
    for (const GrenadeUpgradeData& entry : upgradeDatas) {
        if (entry.level == forLevel)
            return entry;
        if (entry.level < forLevel && (below == nullptr || entry.level > below->level))
            below = &entry;
    }
    // One warning per grenade object, as radius and damage both come through here repeatedly.
    if (!warnedMissingLevel) {
        warnedMissingLevel = true;
        if (below != nullptr) {
            Platform::Log::Warning(
                "grenade '{}' has no upgrade entry for level {}; it uses level {}'s (add a level {} entry "
                "to its template)",
                key, forLevel, below->level, forLevel);
        } else {
            Platform::Log::Warning(
                "grenade '{}' has no upgrade entry for level {} or below; it uses factors of 1 (add a level "
                "{} entry to its template)",
                key, forLevel, forLevel);
        }
    }
    return below != nullptr ? *below : unit;
}

const GrenadeUpgradeData& Grenade::GetNowUpgradeData() const {
    return UpgradeDataFor(level);
}

float Grenade::RadiusForLevel(int upgradeLevel) const {
    const float base = std::isfinite(radiusExplosion) ? std::clamp(radiusExplosion, 0.0f, MaxRadius) : 0.0f;
    const float factor = UpgradeDataFor(ClampLevel(upgradeLevel)).radius;
    // A factor that is not finite is ignored, and a negative one counts as 0.
    return std::isfinite(factor) ? base * std::max(factor, 0.0f) : base;
}

float Grenade::GetRadiusExsplosion() const {
    return RadiusForLevel(level);
}

Mechanics::Attack::AttackData Grenade::GetDamage() const {
    const double base = std::clamp(damage, 0, MaxDamage);
    const double power = GetNowUpgradeData().power;
    // Worked in double so that a huge product can be clamped before the cast to int, which is
    // undefined out of range. 25 x 1.5 = 37.5 gives 37. Unlike the radius, a power that is not
    // finite gives 0.
    double value = std::isfinite(power) ? std::trunc(base * power) : 0.0;
    value = std::clamp(value, 0.0, static_cast<double>(std::numeric_limits<int>::max()));
    Mechanics::Attack::AttackData attack;
    attack.SetKey(key);
    attack.SetDamage(static_cast<int>(value));
    return attack;
}

GrenadeData Grenade::GetGrenadeDate() const {
    GrenadeData data;
    data.Key = key;
    return data;
}

void Grenade::SetCountdown(float fraction) {
    countdown = fraction;
    // The fraction becomes degrees of arc: 0.25 gives 90.
    if (Platform::MeshRenderer* sprite = fillTimerRadiusSpriteRenderer.Get())
        sprite->SetFloat(ArcProperty, fraction * 360.0f);
}

Platform::Routine Grenade::Fuse() {
    const float fuse = TimeToExplosion();
    float remaining = fuse;
    while (remaining > 0) {
        remaining -= engine().time().deltaTime;
        // The last frame usually overshoots, and max keeps that from giving a negative arc. A fuse
        // of 0 never enters the loop, so there is no division by zero.
        SetCountdown(std::max(remaining, 0.0f) / fuse);
        co_await Platform::NextFrame{};
    }
    SetCountdown(1.0f);
    Explode();
}

void Grenade::Explode() {
    if (!armed)
        return;
    // Cleared before any damage or event, so a handler that leads back to Explode finds nothing to
    // do.
    armed = false;
    Platform::Engine& world = engine();
    const glm::vec3 at = transform().Position();
    const glm::quat rotation = transform().Rotation();
    const float radius = GetRadiusExsplosion();
    // GetDamage and OnExplode still use this grenade below, so Destroy must leave the object in
    // memory until this call is over.
    world.Destroy(gameObject());
    if (const Platform::GameObject* effect = explosionEffect.Get()) {
        Platform::GameObject& copy = world.Instantiate(*effect, at, rotation);
        // The effect is authored for a radius of 1: a scale of 0.5 with a radius of 4 becomes 2.
        copy.transform().SetLocalScale(copy.transform().LocalScale() * radius);
        world.Destroy(copy, Platform::EffectDuration(copy, EffectFallbackSeconds));
    }
    // A body is hit once however many of its colliders lie in the radius.
    std::vector<const IHitBody*> hit;
    const auto found = world.GetSystem<Platform::PhysicsWorld>().OverlapSphere(at, radius);
    for (Platform::Collider* collider : found) {
        const Platform::GameObject& go = collider->gameObject();
        // The list was taken before any damage, so an earlier hit may have begun to destroy a
        // later entry.
        if (go.IsBeingDestroyed())
            continue;
        IHitBody* body = FindHitBody(go);
        if (body == nullptr || std::find(hit.begin(), hit.end(), body) != hit.end())
            continue;
        hit.push_back(body);
        body->TakeDamage(GetDamage());
    }
    // Counts bodies, not colliders, and is raised even when the blast hit nothing.
    OnExplode.Raise(static_cast<int>(hit.size()));
}

GA_REGISTER_COMPONENT(Grenade)

}  // namespace Weapons
