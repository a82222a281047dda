#pragma once
// A rewarded ad unit of the ad network. At most one caller waits for an answer at a time; the unit
// loads again after each show, and a failed load is tried again later, so an ad that was used once
// (or that the network had none of for a while) comes back.
#include <cstdint>
#include <memory>
#include <string>

#include "ads/BaseAd.h"

namespace Platform {
class RewardedAd;
}

namespace Ads::AdMob {

class AdMobRewardedAd : public BaseRewardAd {
    GA_COMPONENT(AdMobRewardedAd, BaseRewardAd)
public:
    static void Describe(Platform::TypeBuilder<AdMobRewardedAd>& t);
    AdMobRewardedAd();
    ~AdMobRewardedAd() override;

    void Init() override;
    using BaseRewardAd::ShowAd;
    void ShowAd(ResultCallback onResultAd) override;
    bool IsAdReady() const override;

    const std::string& RewardedUnitId() const { return rewardedUnitId; }
    /// The deployment's unit id, before Init.
    void SetRewardedUnitId(std::string unitId) { rewardedUnitId = std::move(unitId); }

    /// Seconds until a failed load is tried again: 30, doubling up to 5 minutes, on real time.
    double NextRetrySeconds() const { return retrySeconds; }
    static constexpr double kFirstRetrySeconds = 30;
    static constexpr double kLongestRetrySeconds = 300;

protected:
    void OnDestroy() override;

private:
    void Load();
    void Answer(AdsResult result, const char* message);
    void HandleUserEarnedReward();
    void HandleClosed();
    void HandleFailedToShow();
    void HandleFailedToLoad();
    void HandleLoaded();
    Platform::Routine AnswerNotLoaded(std::uint64_t request);
    Platform::Routine RetryLoad(double seconds);
    void Unsubscribe();

    std::string rewardedUnitId = "ca-app-pub-3940256099942544/5224354917";

    std::unique_ptr<Platform::RewardedAd> rewardedAd;
    ResultCallback OnResultAd;
    std::uint64_t pendingRequest = 0;  // which ShowAd the pending callback came from
    std::uint64_t lastRequest = 0;
    bool isShowing = false;
    double retrySeconds = kFirstRetrySeconds;
    Platform::RoutineHandle retryRoutine;
    Platform::SubscriptionId earnedSubscription = 0;
    Platform::SubscriptionId closedSubscription = 0;
    Platform::SubscriptionId failedToShowSubscription = 0;
    Platform::SubscriptionId failedToLoadSubscription = 0;
    Platform::SubscriptionId loadedSubscription = 0;
};

}  // namespace Ads::AdMob
