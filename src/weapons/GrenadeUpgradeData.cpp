/*
 * Binds the authored names of one upgrade level to its members; no value is checked or clamped
 * here.
 */
#include "weapons/GrenadeUpgradeData.h"

namespace Weapons {

void GrenadeUpgradeData::Describe(Platform::TypeBuilder<GrenadeUpgradeData>& t) {
    t.Field("level", &GrenadeUpgradeData::level);
    t.Field("price", &GrenadeUpgradeData::price);
    t.Field("power", &GrenadeUpgradeData::power);
    t.Field("radius", &GrenadeUpgradeData::radius);
}

}  // namespace Weapons
