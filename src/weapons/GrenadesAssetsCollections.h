#pragma once
// The catalogue of grenade kinds shown in the menu. It holds nothing yet; the grenade assets join it
// with the grenade shop.
#include "platform/core/DataAsset.h"

namespace Assets {

class GrenadesAssetsCollections : public Platform::DataAsset {
    GA_ASSET(GrenadesAssetsCollections, Platform::DataAsset)
};

}  // namespace Assets
