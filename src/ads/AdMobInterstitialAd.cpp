/*
 * Holds one interstitial of the ad network: Init creates it for the configured unit id and asks
 * for a load, ShowAd does nothing until that load has finished, and OnDestroy drops it.
 */
#include "ads/AdMobInterstitialAd.h"

#include "platform/core/Engine.h"
#include "platform/services/AdNetwork.h"

namespace Ads::AdMob {

void AdMobInterstitialAd::Describe(Platform::TypeBuilder<AdMobInterstitialAd>& t) {
    t.Field("interstitialUnitId", &AdMobInterstitialAd::interstitialUnitId);
}

// Defined here because the header only forward-declares InterstitialAd, and the unique_ptr needs
// the full type.
AdMobInterstitialAd::AdMobInterstitialAd() = default;

AdMobInterstitialAd::~AdMobInterstitialAd() = default;

void AdMobInterstitialAd::Init() {
    interstitialAd = engine().GetSystem<Platform::AdNetwork>().CreateInterstitialAd(interstitialUnitId);
    interstitialAd->LoadAd(Platform::AdNetwork::BuildDefaultRequest());
}

void AdMobInterstitialAd::ShowAd() {
    if (IsAdReady())
        interstitialAd->Show();
}

bool AdMobInterstitialAd::IsAdReady() const {
    return interstitialAd != nullptr && interstitialAd->IsLoaded();
}

void AdMobInterstitialAd::OnDestroy() {
    interstitialAd.reset();
}

GA_REGISTER_COMPONENT(AdMobInterstitialAd)

}  // namespace Ads::AdMob
