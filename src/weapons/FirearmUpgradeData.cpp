/*
 * Reduces a saved level and step to one count of steps bought and evaluates the price, power, fire
 * rate and magazine curves at it.
 */
#include "weapons/FirearmUpgradeData.h"

#include <algorithm>
#include <limits>

namespace Assets {

void FirearmUpgradeData::Describe(Platform::TypeBuilder<FirearmUpgradeData>& t) {
    t.Field("price", &FirearmUpgradeData::price);
    t.Field("power", &FirearmUpgradeData::power);
    t.Field("fireRate", &FirearmUpgradeData::fireRate);
    t.Field("bullets", &FirearmUpgradeData::bullets);
}

int FirearmUpgradeData::GetIncreaseCount(const Weapons::FirearmData& data) {
    // Level 3 step 2 gives 2 + 15 - 5 = 12. Level 1 would come out the same by the formula; the
    // branch keeps levels of 0 or less from giving a negative offset.
    if (data.Level < 2)
        return data.UpgradeLevel;
    // In 64 bits and held within int: a record made in memory is not bound by the store's ranges.
    const long long steps = static_cast<long long>(data.UpgradeLevel) + 5LL * data.Level - 5;
    return static_cast<int>(
        std::clamp<long long>(steps, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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
    // With a start of 1.0 and a grown value of 1.3 the interval is 0.7 s.
    const float interval = 2.0f * fireRate.StartValue() - fireRate.GetFinalValue(GetIncreaseCount(data));
    // Endless growth would drive the interval to zero and below, so it stops here: with a maxValue
    // of 0.2, a computed 0.1 becomes 0.2.
    if (fireRate.IsInfinityIncrease() && interval < fireRate.MaxValue())
        return fireRate.MaxValue();
    return interval;
}

bool FirearmUpgradeData::IsMaxCountBullets(const Weapons::FirearmData& data) const {
    return bullets.GetFinalValue(GetIncreaseCount(data)) >= bullets.MaxValue();
}

}  // namespace Assets
