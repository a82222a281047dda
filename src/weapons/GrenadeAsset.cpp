/*
 * Binds authored field names to members and pulls numbers into range once an asset is loaded. The
 * range checks run in OnLoaded alone, so a value written to a member later is not checked.
 */
#include "weapons/GrenadeAsset.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace Assets {

namespace {

// An authored mistake is repaired, not refused: 7 becomes 5 and 0 becomes 1, while a value already
// in range passes without a warning.
int Cells(const GrenadeAsset& asset, const char* field, int value) {
    const int held = std::clamp(value, 1, 5);
    if (held != value)
        Platform::Log::Warning("grenade asset '{}': {} {} is outside 1..5; {} is shown", asset.key, field,
                               value, held);
    return held;
}

}  // namespace

void GrenadeAsset::Describe(Platform::TypeBuilder<GrenadeAsset>& t) {
    t.Field("key", &GrenadeAsset::key);
    t.Field("grenadeName", &GrenadeAsset::grenadeName);
    t.Field("power", &GrenadeAsset::power);
    t.Field("explosionRadius", &GrenadeAsset::explosionRadius);
    t.Field("price", &GrenadeAsset::price);
    t.Field("icon", &GrenadeAsset::icon);
    t.Field("silhouetteIcon", &GrenadeAsset::silhouetteIcon);
    t.Field("isOpen", &GrenadeAsset::isOpen);
}

void GrenadeAsset::OnLoaded() {
    power = Cells(*this, "power", power);
    explosionRadius = Cells(*this, "explosionRadius", explosionRadius);
    if (price < 0) {
        Platform::Log::Warning("grenade asset '{}': price {} is below 0; it is sold for 0", key, price);
        price = 0;
    }
}

GA_REGISTER_ASSET(GrenadeAsset)

}  // namespace Assets
