/*
 * Applies the shared upgrade rule in float: with start 1, step 0.5 and maximum 2, three upgrades
 * give 2.5, held at 2 unless growth is infinite.
 */
#include "weapons/WeaponUpgradeFloatValue.h"

namespace Assets {

void WeaponUpgradeFloatValue::Describe(Platform::TypeBuilder<WeaponUpgradeFloatValue>& t) {
    DescribeValue(t);
}

WeaponUpgradeFloatValue::WeaponUpgradeFloatValue(float start, float increase, bool infinite, float max) {
    startValue = start;
    upgradeIncreaseValue = increase;
    isInfinityIncrease = infinite;
    maxValue = max;
}

float WeaponUpgradeFloatValue::GetFinalValue(int countIncrease) const {
    return FinalValue(countIncrease);
}

}  // namespace Assets
