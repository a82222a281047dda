#pragma once
// Stand-in for the ads facade until the ad network is built: the persistent manager that gameplay asks
// whether a rewarded ad can be shown. No ad is ever ready, so every offer that needs one is skipped.
#include "ads/AdType.h"
#include "platform/core/Component.h"

namespace Ads {

class AdsManager : public Platform::Component {
    GA_COMPONENT(AdsManager, Platform::Component)
public:
    /// The live AdsManager; null before the first scene has woken it and after it is gone.
    static AdsManager* Instance();

    /// Whether the rewarded ad of kind `ad` is loaded. Always false for now.
    virtual bool IsAdReady(AdType ad) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Ads
