/*
 * Binds the authored grenade list and looks up an entry by key with a linear scan in list order.
 */
#include "weapons/GrenadesAssetsCollections.h"

#include "platform/core/Component.h"

namespace Assets {

void GrenadesAssetsCollections::Describe(Platform::TypeBuilder<GrenadesAssetsCollections>& t) {
    t.Field("allGrenades", &GrenadesAssetsCollections::allGrenades);
}

GrenadeAsset* GrenadesAssetsCollections::GetGrenadeAsset(std::string_view key) const {
    for (const auto& grenade : allGrenades) {
        // Empty references are skipped before the key is read.
        if (grenade && grenade->Key() == key)
            return grenade.Get();
    }
    return nullptr;
}

GA_REGISTER_ASSET(GrenadesAssetsCollections)

}  // namespace Assets
