/*
 * Starts the ad network and the ad units on this object and below it. Init gathers the units if
 * Awake has not done so, lets the deployment settings replace their unit ids, starts the network
 * and then calls Init on each unit. The ids must be in place first, because a unit reads its id
 * when its Init creates the ad.
 */
#include "ads/AdMobManager.h"

#include <string>

#include "ads/AdMobInterstitialAd.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/log/Log.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Deployment.h"

namespace Ads::AdMob {

namespace {
using Single = Platform::SingleInstance<AdMobManager>;
}

void AdMobManager::Describe(Platform::TypeBuilder<AdMobManager>& t) {
    t.Field("rewardMidLevelAd", &AdMobManager::rewardMidLevelAd);
    t.Field("rewardDoubleOnLevelCompletedAd", &AdMobManager::rewardDoubleOnLevelCompletedAd);
    t.Field("rewardReviveAd", &AdMobManager::rewardReviveAd);
}

AdMobManager* AdMobManager::Instance() {
    return Single::Instance();
}

void AdMobManager::Awake() {
    // The facade above pins the tree this manager lives in.
    if (!Single::Claim(*this, Platform::SingleInstancePin::None))
        return;
    CollectAds();
}

void AdMobManager::OnDestroy() {
    Single::Release(*this);
}

void AdMobManager::CollectAds() {
    // The facade may start the units before this manager has woken.
    allAds = gameObject().GetComponentsInChildren<BaseAd>(true);
    // Set even when the list came out empty, so Init does not search a second time.
    collected = true;
}

void AdMobManager::ApplyDeploymentUnits() {
    const auto* deployment = engine().FindSystem<Platform::Deployment>();
    // Without a Deployment system the units keep the ids they already have.
    if (deployment == nullptr)
        return;
    const Platform::AdUnitIds& units = deployment->Settings().adUnits;
    // An empty id or an unset reference changes nothing: with only units.revive filled, just
    // rewardReviveAd gets a new id.
    auto apply = [](AdMobRewardedAd* ad, const std::string& unit) {
        if (ad != nullptr && !unit.empty())
            ad->SetRewardedUnitId(unit);
    };
    apply(rewardMidLevelAd.Get(), units.midLevel);
    apply(rewardDoubleOnLevelCompletedAd.Get(), units.doubleCoins);
    apply(rewardReviveAd.Get(), units.revive);
    // No field refers to an interstitial, so they are picked out of allAds by type, and they all
    // get the same id.
    if (!units.interstitial.empty())
        for (BaseAd* ad : allAds)
            if (auto* interstitial = dynamic_cast<AdMobInterstitialAd*>(ad))
                interstitial->SetInterstitialUnitId(units.interstitial);
}

void AdMobManager::Init() {
    if (!collected)
        CollectAds();
    ApplyDeploymentUnits();
    // Its answer changes nothing: the units ask for their ads at once.
    engine().GetSystem<Platform::AdNetwork>().Initialize([] {});
    if (allAds.empty())
        Platform::Log::Warning("ads: '{}' holds no ad unit; no ad will ever be ready", gameObject().Name());
    for (BaseAd* ad : allAds)
        ad->Init();
}

GA_REGISTER_COMPONENT(AdMobManager)

}  // namespace Ads::AdMob
