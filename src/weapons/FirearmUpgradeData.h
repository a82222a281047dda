#pragma once
// A firearm's upgrade table: how its price, damage factor, fire rate and magazine follow from the
// number of upgrade steps the player has bought (5 per level, see GetIncreaseCount).
#include "weapons/FirearmData.h"
#include "weapons/WeaponUpgradeFloatValue.h"
#include "weapons/WeaponUpgradeIntValue.h"

namespace Assets {

class FirearmUpgradeData {
public:
    static void Describe(Platform::TypeBuilder<FirearmUpgradeData>& t);

    /// Steps bought so far: UpgradeLevel below level 2, else UpgradeLevel + 5 x Level - 5.
    static int GetIncreaseCount(const Weapons::FirearmData& data);
    /// Coins for the next step.
    int GetPrice(const Weapons::FirearmData& data) const;
    /// Magazine size.
    int GetBullets(const Weapons::FirearmData& data) const;
    /// Damage factor applied to the firearm's own bullets.
    float GetPower(const Weapons::FirearmData& data) const;
    /// Seconds between shots: the authored value grows, the interval shrinks by as much
    /// (2 x start - value); with infinite growth maxValue is the shortest interval allowed.
    float GetFireRate(const Weapons::FirearmData& data) const;
    /// The magazine has reached bullets.maxValue.
    bool IsMaxCountBullets(const Weapons::FirearmData& data) const;

    WeaponUpgradeIntValue price;
    WeaponUpgradeFloatValue power;
    WeaponUpgradeFloatValue fireRate;
    WeaponUpgradeIntValue bullets;
};

}  // namespace Assets
