/*
 * Turns a progress record into one running step count and evaluates each upgrade value at that
 * count. Fire rate is then mirrored around its start value, so growth shortens the interval.
 */
#include "weapons/FirearmUpgradeData.h"

namespace Assets {

void FirearmUpgradeData::Describe(Platform::TypeBuilder<FirearmUpgradeData>& t) {
    t.Field("price", &FirearmUpgradeData::price);
    t.Field("power", &FirearmUpgradeData::power);
    t.Field("fireRate", &FirearmUpgradeData::fireRate);
    t.Field("bullets", &FirearmUpgradeData::bullets);
}

int FirearmUpgradeData::GetIncreaseCount(const Weapons::FirearmData& data) {
    // Without this case a default record at level 0 would count as -5 steps.
    if (data.Level < 2)
        return data.UpgradeLevel;
    // Level 2, step 0 gives 0 + 10 - 5 = 5, one more than level 1, step 4, so the count runs on
    // without a gap.
    return data.UpgradeLevel + 5 * data.Level - 5;
}

int FirearmUpgradeData::GetPrice(const Weapons::FirearmData& data) const {
    return price.GetFinalValue(GetIncreaseCount(data));
}

int FirearmUpgradeData::GetBullets(const Weapons::FirearmData& data) const {
    return bullets.GetFinalValue(GetIncreaseCount(data));
}

float FirearmUpgradeData::GetPower(const Weapons::FirearmData& data) const {
    return power.GetFinalValue(GetIncreaseCount(data));
}

float FirearmUpgradeData::GetFireRate(const Weapons::FirearmData& data) const {
    // With a start of 0.5 and a grown value of 0.6 the interval is 1.0 - 0.6 = 0.4.
    const float interval = 2.0f * fireRate.StartValue() - fireRate.GetFinalValue(GetIncreaseCount(data));
    if (fireRate.IsInfinityIncrease() && interval < fireRate.MaxValue())
        return fireRate.MaxValue();
    return interval;
}

bool FirearmUpgradeData::IsMaxCountBullets(const Weapons::FirearmData& data) const {
    return bullets.GetFinalValue(GetIncreaseCount(data)) >= bullets.MaxValue();
}

}  // namespace Assets
