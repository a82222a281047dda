#pragma once
// One upgradeable number of a firearm (price, power, fire rate, magazine), authored as a start value
// that grows by a fixed step per upgrade bought, up to a maximum unless it grows without limit.
#include <algorithm>
#include <limits>
#include <type_traits>

#include "platform/core/TypeInfo.h"

namespace Assets {

template <typename T>
class WeaponUpgradeValueBase {
public:
    virtual ~WeaponUpgradeValueBase() = default;

    T StartValue() const { return startValue; }
    T UpgradeIncreaseValue() const { return upgradeIncreaseValue; }
    bool IsInfinityIncrease() const { return isInfinityIncrease; }
    T MaxValue() const { return maxValue; }

    /// The value after `countIncrease` upgrade steps: start + step x count, unclamped when it grows
    /// without limit, else kept within startValue..maxValue (a negative step stays at startValue).
    virtual T GetFinalValue(int countIncrease) const = 0;

    T startValue{};
    T upgradeIncreaseValue{};
    bool isInfinityIncrease = false;
    T maxValue{};

protected:
    /// The shared rule, computed in T.
    T FinalValue(int countIncrease) const {
        T value{};
        if constexpr (std::is_integral_v<T>) {
            // A large step count must saturate, not wrap round to a negative magazine or price.
            const long long exact = static_cast<long long>(startValue) +
                                    static_cast<long long>(upgradeIncreaseValue) * countIncrease;
            value = static_cast<T>(
                std::clamp<long long>(exact, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        } else {
            value = startValue + upgradeIncreaseValue * static_cast<T>(countIncrease);
        }
        if (isInfinityIncrease)
            return value;
        if (value < startValue)
            return startValue;
        return value < maxValue ? value : maxValue;
    }

    template <typename Derived>
    static void DescribeValue(Platform::TypeBuilder<Derived>& t) {
        t.Field("startValue", static_cast<T Derived::*>(&WeaponUpgradeValueBase::startValue));
        t.Field("upgradeIncreaseValue",
                static_cast<T Derived::*>(&WeaponUpgradeValueBase::upgradeIncreaseValue));
        t.Field("isInfinityIncrease",
                static_cast<bool Derived::*>(&WeaponUpgradeValueBase::isInfinityIncrease));
        t.Field("maxValue", static_cast<T Derived::*>(&WeaponUpgradeValueBase::maxValue));
    }
};

}  // namespace Assets
