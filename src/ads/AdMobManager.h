#pragma once
// The ad network's side of the ads facade: starts the network and every ad unit found on its scene
// object and below it. The deployment's unit ids ("adUnits" of --config) replace the designer's.
#include <vector>

#include "ads/AdMobRewardedAd.h"
#include "ads/BaseAd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Ads::AdMob {

class AdMobManager : public Platform::Component {
    GA_COMPONENT(AdMobManager, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<AdMobManager>& t);

    /// The live AdMobManager; null before one woke and after it is gone.
    static AdMobManager* Instance();

    /// Starts the network (without waiting for it) and then every ad unit, in order.
    void Init();

    AdMobRewardedAd* RewardMidLevelAd() const { return rewardMidLevelAd.Get(); }
    AdMobRewardedAd* RewardDoubleOnLevelCompletedAd() const { return rewardDoubleOnLevelCompletedAd.Get(); }
    AdMobRewardedAd* RewardReviveAd() const { return rewardReviveAd.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CollectAds();
    void ApplyDeploymentUnits();

    Platform::Ref<AdMobRewardedAd> rewardMidLevelAd;
    Platform::Ref<AdMobRewardedAd> rewardDoubleOnLevelCompletedAd;
    Platform::Ref<AdMobRewardedAd> rewardReviveAd;

    std::vector<BaseAd*> allAds;
    bool collected = false;
};

}  // namespace Ads::AdMob
