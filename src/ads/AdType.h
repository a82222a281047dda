#pragma once
// The rewarded ads of the game, by what they pay for; stored and sent as their numbers.
namespace Ads {

enum class AdType {
    MidlLevelAd = 0,               ///< the mid-level reward card
    DoubleOnLevelCompletedAd = 1,  ///< doubling the coins of a won level
    ReviveAd = 2,                  ///< reviving the hero
};

}  // namespace Ads
