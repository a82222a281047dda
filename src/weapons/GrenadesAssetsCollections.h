#pragma once
// The catalogue of grenade kinds, in the order the grenade shop pages through them.
#include <string_view>
#include <vector>

#include "platform/core/DataAsset.h"
#include "platform/core/Object.h"
#include "weapons/GrenadeAsset.h"

namespace Assets {

class GrenadesAssetsCollections : public Platform::DataAsset {
    GA_ASSET(GrenadesAssetsCollections, Platform::DataAsset)
public:
    static void Describe(Platform::TypeBuilder<GrenadesAssetsCollections>& t);

    const std::vector<Platform::Ref<GrenadeAsset>>& AllGrenades() const { return allGrenades; }
    /// The first asset whose key equals `key` exactly; null when none does.
    GrenadeAsset* GetGrenadeAsset(std::string_view key) const;

    std::vector<Platform::Ref<GrenadeAsset>> allGrenades;
};

}  // namespace Assets
