/*
 * Registers the two base classes of the ad units as abstract components.
 */
#include "ads/BaseAd.h"

namespace Ads {

GA_REGISTER_ABSTRACT_COMPONENT(BaseAd)
GA_REGISTER_ABSTRACT_COMPONENT(BaseRewardAd)

}  // namespace Ads
