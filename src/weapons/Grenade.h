#pragma once
// The live grenade on a grenade template. The hero copies the template at his grenade spawn point and
// arms the copy with his stock record; it lies where it was placed (any motion is its template's own
// physics), shows its blast radius as a ground ring and a circular countdown, and when its fuse runs
// out it explodes: every damageable body in the radius is hit once, the hero too if he stands in it.
// A grenade destroyed before its fuse ends (a scene change) never explodes.
//
// Lifecycle:
//   Init       (the hero, right after the copy) sets the level, starts the fuse, sizes the ring
//   fuse       a routine that advances every frame by the scaled frame time
//   explode    the object goes at the end of the frame; the blast effect stays for its duration
#include <cstdint>
#include <string>
#include <vector>

#include "mechanics/AttackData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "weapons/GrenadeUpgradeData.h"

namespace Platform {
class MeshRenderer;
}

namespace Weapons {

class GrenadeData;

class Grenade : public Platform::Component {
    GA_COMPONENT(Grenade, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<Grenade>& t);

    static constexpr int maxLevel = 5;
    /// The material property of the countdown sprite that holds its filled angle in degrees.
    static constexpr const char* ArcProperty = "_Arc1";

    /// The kind's identity; matches GrenadeData::Key.
    const std::string& Key() const { return key; }
    /// Sprite name shown on the grenade button.
    const std::string& Icon() const { return icon; }
    /// 1..maxLevel.
    int Level() const { return level; }
    /// Seconds from Init to the blast (0..30).
    float TimeToExplosion() const;

    /// Arms the grenade: Level from the record's UpgradeLevel (held within 1..5), the fuse starts and
    /// the ring takes the blast radius.
    void Init(GrenadeData& grenadeData);
    /// Level = value held within 1..maxLevel.
    void SetLevel(int value);
    /// radiusExplosion x the current level's radius factor, in metres: the ring, the effect and the
    /// blast search all use it.
    float GetRadiusExsplosion() const;
    /// The blast radius this kind has at `upgradeLevel` (held within 1..5); for a bot that asks a
    /// template where a grenade would reach.
    float RadiusForLevel(int upgradeLevel) const;
    /// A fresh hit: damage x the current level's power factor, truncated towards zero.
    Mechanics::Attack::AttackData GetDamage() const;
    /// The entry of the current level; when there is none, the highest entry below it, or factor 1
    /// when there is none below either (one warning per grenade names it).
    const GrenadeUpgradeData& GetNowUpgradeData() const;
    /// A new record with this grenade's key.
    GrenadeData GetGrenadeDate() const;

    /// True once Init has run and until the blast.
    bool IsArmed() const { return armed; }
    /// The countdown's fraction as last written (1 full, 0 empty).
    float Countdown() const { return countdown; }

    /// Raised at the blast, after every body was hit; the argument is how many bodies were hit.
    Platform::Event<Grenade, int> OnExplode{this};
    /// Grenades armed since the program started; the sim counts throws by its difference.
    static std::uint64_t ArmedCount();

    // designer-set
    std::string key;
    std::string icon;
    int damage = 100;              ///< 0..10000
    float timeToExplosion = 3.0f;  ///< seconds, 0..30
    float radiusExplosion = 3.0f;  ///< metres, 0..10
    Platform::Ref<Platform::GameObject> explosionEffect;
    Platform::Ref<Platform::GameObject> radiusExplosionRenderer;
    Platform::Ref<Platform::MeshRenderer> fillTimerRadiusSpriteRenderer;
    Platform::Ref<Platform::GameObject> testEffect;
    std::vector<GrenadeUpgradeData> upgradeDatas;

private:
    Platform::Routine Fuse();
    void SetCountdown(float fraction);
    void Explode();
    const GrenadeUpgradeData& UpgradeDataFor(int forLevel) const;

    int level = 1;
    bool armed = false;
    float countdown = 1.0f;
    mutable bool warnedMissingLevel = false;
};

}  // namespace Weapons
