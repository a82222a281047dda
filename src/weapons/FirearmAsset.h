#pragma once
// One firearm kind as the designer authors it: kind, identity, bullet, pictures and upgrade table.
// Its stats are not numbers of their own: every query evaluates the upgrade table at the progress
// saved for this kind's key, so an upgrade bought in the menu applies from the next query on.
#include <cstdint>
#include <string>

#include "platform/core/DataAsset.h"
#include "platform/core/Object.h"
#include "weapons/FirearmData.h"
#include "weapons/FirearmType.h"
#include "weapons/FirearmUpgradeData.h"

namespace Weapons {
class Bullet;
}

namespace Assets {

class FirearmAsset : public Platform::DataAsset {
    GA_ASSET(FirearmAsset, Platform::DataAsset)
public:
    static void Describe(Platform::TypeBuilder<FirearmAsset>& t);

    /// Upgrade steps per level.
    static constexpr int MaxUpgradeLevel = 5;

    Weapons::FirearmType FirearmType() const { return firearmType; }
    /// Identity: links the asset, its saved progress and its bullet.
    const std::string& Key() const { return key; }
    const std::string& NameFirearm() const { return nameFirearm; }
    /// The bullet template it fires; null when the designer left it unset.
    Weapons::Bullet* Bullet() const;
    /// Sprite names of the HUD and upgrade-screen pictures.
    const std::string& Sprite() const { return sprite; }
    const std::string& GlowSprite() const { return glowSprite; }
    /// Never used up: no power-up glow, and the upgrade screen shows its magazine bar full.
    bool IsInfinityBullets() const { return isInfinityBullets; }
    /// An empty magazine is refilled by a reload; otherwise it ends the firearm's use.
    bool IsHasReloading() const { return isHasReloading; }
    const FirearmUpgradeData& UpgradeData() const { return upgradeData; }

    /// The saved progress of this key, or a fresh unsaved one (level 1, step 0) when there is none.
    Weapons::FirearmData GetFireamsData() const;
    int GetLevel() const;
    int GetUpgradeLevel() const;
    /// The upgrade table evaluated at the saved progress.
    float GetPower() const;
    float GetFireRate() const;
    int GetCountBulletsInMagazine() const;
    int GetUpgradePrice() const;
    bool IsMaxCountBullets() const;
    /// One upgrade step more (a new level after every fifth), saved at once. The caller has already
    /// taken the price.
    void UpUpgradeLevel();
    /// Counts the upgrades saved through any firearm asset, so that a copy of the progress can tell
    /// it is out of date.
    static std::uint64_t SavedRevision();

    Weapons::FirearmType firearmType = Weapons::FirearmType::Pistol;
    std::string key;
    std::string nameFirearm;
    Platform::Ref<Weapons::Bullet> bullet;
    std::string sprite;
    std::string glowSprite;
    bool isInfinityBullets = false;
    bool isHasReloading = true;
    FirearmUpgradeData upgradeData;
};

}  // namespace Assets
