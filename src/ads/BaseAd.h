#pragma once
// One ad unit of the game, whatever network plays it.
#include <functional>

#include "ads/AdsResult.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Ads {

class BaseAd : public Platform::Component {
    GA_COMPONENT(BaseAd, Platform::Component)
public:
    /// Creates the unit's ad with the network and asks for its first load.
    virtual void Init() = 0;
    virtual void ShowAd() = 0;
    /// Whether the ad is loaded and can be shown now.
    virtual bool IsAdReady() const = 0;
};

/// An ad that pays for something: its caller hears how it ended.
class BaseRewardAd : public BaseAd {
    GA_COMPONENT(BaseRewardAd, BaseAd)
public:
    using ResultCallback = std::function<void(const AdsResultData&)>;

    /// Raised at every successful load, so that buttons waiting for the ad can switch on.
    Platform::Event<BaseRewardAd> OnAdLoaded{this};

    void ShowAd() override { ShowAd(nullptr); }
    /// Shows the ad; `onResultAd` is called exactly once with how it ended.
    virtual void ShowAd(ResultCallback onResultAd) = 0;
};

}  // namespace Ads
