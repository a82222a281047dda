#pragma once
// An upgradeable float value of a firearm's upgrade table.
#include "weapons/WeaponUpgradeValueBase.h"

namespace Assets {

class WeaponUpgradeFloatValue : public WeaponUpgradeValueBase<float> {
public:
    static void Describe(Platform::TypeBuilder<WeaponUpgradeFloatValue>& t);

    WeaponUpgradeFloatValue() = default;
    WeaponUpgradeFloatValue(float start, float increase, bool infinite, float max);

    /// See WeaponUpgradeValueBase::GetFinalValue.
    float GetFinalValue(int countIncrease) const override;
};

}  // namespace Assets
