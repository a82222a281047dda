/*
 * Applies the shared upgrade rule in int, so steps are whole: start 10, step 5 and maximum 22 give
 * 20 after two upgrades and 22 after three.
 */
#include "weapons/WeaponUpgradeIntValue.h"

namespace Assets {

void WeaponUpgradeIntValue::Describe(Platform::TypeBuilder<WeaponUpgradeIntValue>& t) {
    DescribeValue(t);
}

WeaponUpgradeIntValue::WeaponUpgradeIntValue(int start, int increase, bool infinite, int max) {
    startValue = start;
    upgradeIncreaseValue = increase;
    isInfinityIncrease = infinite;
    maxValue = max;
}

int WeaponUpgradeIntValue::GetFinalValue(int countIncrease) const {
    return FinalValue(countIncrease);
}

}  // namespace Assets
