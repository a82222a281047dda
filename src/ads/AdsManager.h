#pragma once
// The ads facade: what gameplay calls to show a rewarded ad (the answer comes to a callback, once)
// and to ask whether one is loaded. Single, pinned across scene loads; starts the ad network's
// manager when it wakes.
#include "ads/AdMobManager.h"
#include "ads/AdType.h"
#include "ads/AdsResult.h"
#include "ads/BaseAd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Ads {

class AdsManager : public Platform::Component {
    GA_COMPONENT(AdsManager, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<AdsManager>& t);

    /// The live AdsManager; null before the first scene has woken it and after it is gone.
    static AdsManager* Instance();

    void ShowMidLevelAd(BaseRewardAd::ResultCallback onResult);
    void ShowDoubleOnLevelCompletedAd(BaseRewardAd::ResultCallback onResult);
    void ShowReviveAd(BaseRewardAd::ResultCallback onResult);

    /// Whether the rewarded ad of kind `ad` is loaded; false for a kind the game does not know.
    bool IsAdReady(AdType ad) const;

    /// Starts the ad network's manager again.
    void Init();

    AdMob::AdMobManager* AdMobManager() const { return adMobManager.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    AdMob::AdMobRewardedAd* RewardedAd(AdType ad) const;
    void Show(AdType ad, BaseRewardAd::ResultCallback onResult);

    Platform::Ref<AdMob::AdMobManager> adMobManager;
};

}  // namespace Ads
