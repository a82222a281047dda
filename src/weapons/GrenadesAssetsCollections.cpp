/*
 * Registers the grenade catalogue as an asset type.
 */
#include "weapons/GrenadesAssetsCollections.h"

namespace Assets {

GA_REGISTER_ASSET(GrenadesAssetsCollections)

}  // namespace Assets
