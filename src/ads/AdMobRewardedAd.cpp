/*
 * Runs one rewarded ad through load, show, answer and reload. ShowAd stores the caller's callback,
 * and the ad's events or a delayed routine end in Answer, which hands over the result and forgets
 * the callback. A closed ad or a failed show loads the next one at once, while a failed load waits
 * on a timer that grows with each failure.
 */
#include "ads/AdMobRewardedAd.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/services/AdNetwork.h"

namespace Ads::AdMob {

namespace {
constexpr const char* kReplacedMessage = "Запуск нової реклами коли не завершився запуск попередньої";
}

void AdMobRewardedAd::Describe(Platform::TypeBuilder<AdMobRewardedAd>& t) {
    t.Field("rewardedUnitId", &AdMobRewardedAd::rewardedUnitId);
}

AdMobRewardedAd::AdMobRewardedAd() = default;

AdMobRewardedAd::~AdMobRewardedAd() = default;

void AdMobRewardedAd::Init() {
    // A repeated Init keeps the existing ad, so its handlers are not subscribed twice.
    if (rewardedAd)
        return;
    if (rewardedUnitId.empty())
        Platform::Log::Warning("ads: '{}' has no unit id; its ad will never load", gameObject().Name());
    rewardedAd = engine().GetSystem<Platform::AdNetwork>().CreateRewardedAd(rewardedUnitId);
    earnedSubscription = rewardedAd->OnUserEarnedReward.Subscribe([this] { HandleUserEarnedReward(); });
    closedSubscription = rewardedAd->OnAdClosed.Subscribe([this] { HandleClosed(); });
    failedToLoadSubscription = rewardedAd->OnAdFailedToLoad.Subscribe([this] { HandleFailedToLoad(); });
    failedToShowSubscription = rewardedAd->OnAdFailedToShow.Subscribe([this] { HandleFailedToShow(); });
    loadedSubscription = rewardedAd->OnAdLoaded.Subscribe([this] { HandleLoaded(); });
    // Comes after the subscriptions, so an event raised during the load already finds its handler.
    Load();
}

void AdMobRewardedAd::Load() {
    if (rewardedAd)
        rewardedAd->LoadAd(Platform::AdNetwork::BuildDefaultRequest());
}

void AdMobRewardedAd::ShowAd(ResultCallback onResultAd) {
    if (OnResultAd) {
        Platform::Log::Warning("ads: '{}' asked to show again before the last show was answered",
                               gameObject().Name());
        // The earlier caller gets its answer before its callback is overwritten below.
        Answer(AdsResult::Failed, kReplacedMessage);
    }
    OnResultAd = std::move(onResultAd);
    // Numbers start at 1, so the 0 that Answer leaves in pendingRequest matches no request.
    const std::uint64_t request = ++lastRequest;
    pendingRequest = request;
    if (IsAdReady()) {
        isShowing = true;
        rewardedAd->Show();
        return;
    }
    // An ad on screen answers its events to whoever waits then; with nothing to show, the caller is
    // told so rather than left waiting.
    if (isShowing)
        return;
    // The answer normally comes a frame later, outside the caller's own call; it is given at once
    // only if the routine cannot start.
    if (OnResultAd && !StartRoutine(AnswerNotLoaded(request)))
        Answer(AdsResult::Failed, "Ad not loaded");
}

Platform::Routine AdMobRewardedAd::AnswerNotLoaded(std::uint64_t request) {
    co_await Platform::NextFrame{};
    // If show 1 found no ad and show 2 followed in the same frame, pendingRequest is 2 and request
    // 1 was already answered, so its routine stays silent.
    if (pendingRequest == request && !isShowing)
        Answer(AdsResult::Failed, "Ad not loaded");
}

bool AdMobRewardedAd::IsAdReady() const {
    return rewardedAd != nullptr && rewardedAd->IsLoaded();
}

void AdMobRewardedAd::Answer(AdsResult result, const char* message) {
    if (!OnResultAd)
        return;
    // Moved out and cleared before the call, so a callback may call ShowAd again without its new
    // request being wiped afterwards.
    ResultCallback callback = std::move(OnResultAd);
    OnResultAd = nullptr;
    pendingRequest = 0;
    callback(AdsResultData(result, message));
}

void AdMobRewardedAd::HandleUserEarnedReward() {
    Answer(AdsResult::Completed, "Ad show completed");
}

void AdMobRewardedAd::HandleClosed() {
    isShowing = false;
    // After an earned reward the callback is already used up, so this does nothing unless a new
    // ShowAd came in between.
    Answer(AdsResult::Closed, "Ad closed");
    Load();
}

void AdMobRewardedAd::HandleFailedToShow() {
    isShowing = false;
    Answer(AdsResult::Failed, "Ad failed to show");
    Load();
}

void AdMobRewardedAd::HandleFailedToLoad() {
    Answer(AdsResult::Failed, "Ad failed to load");
    if (retryRoutine)
        StopRoutine(retryRoutine);
    const double wait = retrySeconds;
    // The wait just taken is the value before doubling: 30, 60, 120, 240, then 300, since 480 is
    // capped.
    retrySeconds = std::min(retrySeconds * 2, kLongestRetrySeconds);
    Platform::Log::Debug("ads: '{}' did not load; trying again in {} s", gameObject().Name(), wait);
    retryRoutine = StartRoutine(RetryLoad(wait));
}

Platform::Routine AdMobRewardedAd::RetryLoad(double seconds) {
    co_await Platform::WaitRealSeconds{static_cast<float>(seconds)};
    // Cleared before the load, so a failure raised during it does not stop this routine while it
    // is still running.
    retryRoutine = {};
    Load();
}

void AdMobRewardedAd::HandleLoaded() {
    retrySeconds = kFirstRetrySeconds;
    OnAdLoaded.Raise();
}

void AdMobRewardedAd::Unsubscribe() {
    if (!rewardedAd)
        return;
    rewardedAd->OnUserEarnedReward.Unsubscribe(earnedSubscription);
    rewardedAd->OnAdClosed.Unsubscribe(closedSubscription);
    rewardedAd->OnAdFailedToLoad.Unsubscribe(failedToLoadSubscription);
    rewardedAd->OnAdFailedToShow.Unsubscribe(failedToShowSubscription);
    rewardedAd->OnAdLoaded.Unsubscribe(loadedSubscription);
}

void AdMobRewardedAd::OnDestroy() {
    // Must come before the reset, because the handlers are removed through the ad itself.
    Unsubscribe();
    rewardedAd.reset();
}

GA_REGISTER_COMPONENT(AdMobRewardedAd)

}  // namespace Ads::AdMob
