#pragma once
// An upgradeable int value of a firearm's upgrade table.
#include "weapons/WeaponUpgradeValueBase.h"

namespace Assets {

class WeaponUpgradeIntValue : public WeaponUpgradeValueBase<int> {
public:
    static void Describe(Platform::TypeBuilder<WeaponUpgradeIntValue>& t);

    WeaponUpgradeIntValue() = default;
    WeaponUpgradeIntValue(int start, int increase, bool infinite, int max);

    /// See WeaponUpgradeValueBase::GetFinalValue.
    int GetFinalValue(int countIncrease) const override;
};

}  // namespace Assets
