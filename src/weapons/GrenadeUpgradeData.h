#pragma once
// One level of a grenade kind: how much its base damage and blast radius are multiplied by.
#include "platform/core/TypeInfo.h"

namespace Weapons {

class GrenadeUpgradeData {
public:
    static void Describe(Platform::TypeBuilder<GrenadeUpgradeData>& t);

    int Level() const { return level; }
    /// Coins of the level; nothing reads it.
    int Price() const { return price; }
    /// Damage factor.
    float Power() const { return power; }
    /// Radius factor.
    float Radius() const { return radius; }

    int level = 1;
    int price = 0;
    float power = 1.0f;
    float radius = 1.0f;
};

}  // namespace Weapons
