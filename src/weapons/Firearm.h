#pragma once
// The firearm in the hero's hand: one per kind under the hero, one active at a time. It owns the
// magazine, copies and aims the bullets, reloads, and tells the hero and the HUD what happened.
// Its stats come from its asset evaluated at the saved upgrade progress, afresh on every query.
//
// Timing belongs to the caller: the hero shoots on his fire animation's shot frame, once his own
// fire timer has run FireRate seconds and his animator is not playing a reload. An empty magazine on
// a reloading firearm is refilled at once and Reload raises OnStartReloading, on which the hero plays
// the reload clip. The firearm counts as reloading (IsReloading, what the HUD shows) from Reload until
// the hero passes on the clip's end frame, or on a swap or revive that gives the reload up
// (ReloadingEnd), or until the next Init. IsReadyToShot is the same timing seen from the firearm
// alone, for drivers that have no hero.
#include <cstdint>
#include <string>
#include <vector>

#include "mechanics/HitBodyData.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "weapons/FirearmAsset.h"
#include "weapons/FirearmType.h"
#include "weapons/Weapon_Base.h"

namespace Platform {
class GameObject;
class ParticleEffect;
class Transform;
}  // namespace Platform

namespace Weapons {

class Bullet;

class Firearm : public Weapon_Base {
    GA_COMPONENT(Firearm, Weapon_Base)
public:
    static void Describe(Platform::TypeBuilder<Firearm>& t);

    Firearm();
    ~Firearm() override;

    /// Fills the magazine and ends any reload. The hero calls it at start and on every change.
    void Init();
    /// Fires at `target`: one bullet at it (serial bullets, scaled by Power), or one at every spawned
    /// enemy (parallel bullets, template damage); then the after-shot bookkeeping.
    void Shot(Platform::Transform* target);
    /// After-shot bookkeeping: one bullet off the magazine (however many left the muzzle), a reload
    /// when it is empty and the kind reloads, the muzzle flash, OnShot.
    void Shot();
    /// Raises OnStartReloading, then refills the magazine at once; the reload is in progress until
    /// ReloadingEnd or Init.
    void Reload();
    /// The hero's calls when the reload clip reaches its start frame, and its end frame (or is given
    /// up).
    void ReloadingStart();
    void ReloadingEnd();
    /// From Reload until the reload clip has ended (the magazine is already full meanwhile).
    bool IsReloading() const { return isReloading; }
    /// FireRate seconds of game time have passed since the last shot and no reload is in progress.
    bool IsReadyToShot() const;
    /// Magazine fill for the HUD slider, 0..1 (0 when the magazine size is not positive).
    float GetNormolizeNowCountBulletsInMagazine() const;

    void Attack(Platform::Object* target) override;
    void StartAttack(Platform::Transform* target) override;
    void FinishAttack() override;
    Platform::SubscriptionId SubscribeOnResultWeaponAttack(ResultHandler handler) override;
    void UnsubscribeOnResultWeaponAttack(Platform::SubscriptionId id) override;
    Platform::SubscriptionId SubscribeOnHitTarget(HitTargetHandler handler) override;
    void UnsubscribeOnHitTarget(Platform::SubscriptionId id) override;

    /// Where bullets start; the firearm's own transform when unset.
    Platform::Transform& FiringPoint() const;
    /// From the asset; defaults (Pistol, empty key, no bullet, reloading) when it is unset.
    Weapons::FirearmType FirearmType() const;
    const std::string& Key() const;
    Weapons::Bullet* Bullet() const;
    const std::string& Sprite() const;
    bool IsInfinityBullets() const;
    bool IsHasReloading() const;
    Assets::FirearmAsset* FirearmAsset() const { return firearmAsset.Get(); }
    /// From the saved progress (1, 1 s and 1 bullet without an asset).
    int CountBulletsInMagazine() const;
    float Power() const;
    float FireRate() const;
    int NowCountBulletsInMagazine() const { return nowCountBulletsInMagazine; }
    /// Bullets it fired that still exist.
    std::size_t BulletsLiveCount() const { return bulletsLive.size(); }

    Platform::Event<Firearm> OnShot{this};
    Platform::Event<Firearm> OnStartReloading{this};
    /// One of its bullets hit a damageable body (raised after OnHitTarget).
    Platform::Event<Firearm> OnBulletHit{this};
    Platform::Event<Firearm, const HitBodyData&> OnHitTarget{this};
    /// Never raised by a firearm.
    Platform::Event<Firearm, WeaponAttackResult> OnResultWeaponAttack{this};

    Platform::Ref<Platform::GameObject> firingPoint;
    Platform::Ref<Assets::FirearmAsset> firearmAsset;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct LiveBullet {
        Platform::Ref<Weapons::Bullet> bullet;
        Platform::SubscriptionId hit = 0;
        Platform::SubscriptionId miss = 0;
        Platform::SubscriptionId destroyed = 0;
    };

    Weapons::Bullet* SpawnBullet();
    void Bullet_OnHitTarget(Platform::Transform& target);
    void Bullet_OnDestroyed(Weapons::Bullet& bullet);

    /// The saved progress of the asset's kind, read again on a new frame or after an upgrade.
    const Weapons::FirearmData& Progress(const Assets::FirearmAsset& asset) const;

    mutable Weapons::FirearmData progress;
    mutable const Assets::FirearmAsset* progressAsset = nullptr;
    mutable long long progressFrame = -1;
    mutable std::uint64_t progressRevision = 0;
    int nowCountBulletsInMagazine = 0;
    Platform::Ref<Platform::ParticleEffect> shootEffect;
    std::vector<LiveBullet> bulletsLive;
    bool isReloading = false;
    bool hasShot = false;
    double lastShotTime = 0;
};

}  // namespace Weapons
