/*
 * Passes gameplay's requests for a rewarded ad to the unit that serves them. Each public show
 * method names its AdType, Show looks up the unit through RewardedAd, and the callback moves on to
 * that unit, or is answered here as failed when there is none. IsAdReady uses the same lookup.
 */
#include "ads/AdsManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/log/Log.h"

namespace Ads {

namespace {
using Single = Platform::SingleInstance<AdsManager>;
}

void AdsManager::Describe(Platform::TypeBuilder<AdsManager>& t) {
    t.Field("adMobManager", &AdsManager::adMobManager);
}

AdsManager* AdsManager::Instance() {
    return Single::Instance();
}

void AdsManager::Awake() {
    // A duplicate that loses the claim stops here, so it does not start the ad units again.
    if (!Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
        return;
    Init();
}

void AdsManager::OnDestroy() {
    Single::Release(*this);
}

// On a repeated call, rewarded units that already hold an ad ignore it, while interstitials are
// created and loaded anew.
void AdsManager::Init() {
    if (AdMob::AdMobManager* manager = adMobManager.Get())
        manager->Init();
    else
        Platform::Log::Warning("ads: '{}' has no ad network manager; no ad will ever be ready",
                               gameObject().Name());
}

AdMob::AdMobRewardedAd* AdsManager::RewardedAd(AdType ad) const {
    const AdMob::AdMobManager* manager = adMobManager.Get();
    if (manager == nullptr)
        return nullptr;
    switch (ad) {
        case AdType::MidlLevelAd:
            return manager->RewardMidLevelAd();
        case AdType::DoubleOnLevelCompletedAd:
            return manager->RewardDoubleOnLevelCompletedAd();
        case AdType::ReviveAd:
            return manager->RewardReviveAd();
    }
    // Reached when a number that names no kind, such as 3, was cast to AdType.
    return nullptr;
}

void AdsManager::Show(AdType ad, BaseRewardAd::ResultCallback onResult) {
    if (AdMob::AdMobRewardedAd* rewarded = RewardedAd(ad)) {
        rewarded->ShowAd(std::move(onResult));
        return;
    }
    Platform::Log::Warning("ads: no ad unit for ad kind {}; the show is answered as failed",
                           static_cast<int>(ad));
    // This answer runs inside the caller's own call, so callers must be ready for the callback
    // before Show returns.
    if (onResult)
        onResult(AdsResultData(AdsResult::Failed, "Ad not loaded"));
}

void AdsManager::ShowMidLevelAd(BaseRewardAd::ResultCallback onResult) {
    Show(AdType::MidlLevelAd, std::move(onResult));
}

void AdsManager::ShowDoubleOnLevelCompletedAd(BaseRewardAd::ResultCallback onResult) {
    Show(AdType::DoubleOnLevelCompletedAd, std::move(onResult));
}

void AdsManager::ShowReviveAd(BaseRewardAd::ResultCallback onResult) {
    Show(AdType::ReviveAd, std::move(onResult));
}

bool AdsManager::IsAdReady(AdType ad) const {
    const AdMob::AdMobRewardedAd* rewarded = RewardedAd(ad);
    // A missing manager, an unset unit and an unknown kind all come back as null and so count as
    // not ready.
    return rewarded != nullptr && rewarded->IsAdReady();
}

GA_REGISTER_COMPONENT(AdsManager)

}  // namespace Ads
