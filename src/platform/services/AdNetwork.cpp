/*
 * Simulates an ad service: requests become Pending entries in one time-ordered queue, and
 * AfterUpdate hands out those that are due. The fill mode, set per unit or for the whole network,
 * decides the answer; in Scripted mode requests queue nothing, and rewarded ads get their events
 * through Raise. Ads and network hold plain pointers to each other, and whichever is destroyed
 * first detaches itself from the other.
 */
#include "platform/services/AdNetwork.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace Platform {

namespace {
// Seconds a watched rewarded ad plays before the reward is earned and it closes.
constexpr double kPlaySeconds = 2.0;
// Less than any frame: "on the next frame".
constexpr double kNextFrame = 1e-6;
}  // namespace

// Matches the exact lower-case words that AdFillModeName returns, so a new mode needs an entry in
// both.
std::optional<AdFillMode> ParseAdFillMode(std::string_view text) {
    if (text == "fill")
        return AdFillMode::Fill;
    if (text == "nofill")
        return AdFillMode::NoFill;
    if (text == "error")
        return AdFillMode::Error;
    if (text == "scripted")
        return AdFillMode::Scripted;
    return std::nullopt;
}

const char* AdFillModeName(AdFillMode mode) {
    switch (mode) {
        case AdFillMode::Fill:
            return "fill";
        case AdFillMode::NoFill:
            return "nofill";
        case AdFillMode::Error:
            return "error";
        case AdFillMode::Scripted:
            return "scripted";
    }
    return "?";
}

// ---- rewarded ---------------------------------------------------------------------------------------

RewardedAd::RewardedAd(AdNetwork& owner, std::string unit) : network(&owner), unitId(std::move(unit)) {
    // The network keeps this address until the destructor removes it, so the ad has to stay where
    // it was built.
    network->rewardedAds.push_back(this);
}

RewardedAd::~RewardedAd() {
    if (network != nullptr)
        network->Forget(*this);
}

void RewardedAd::LoadAd(const AdRequest&) {
    if (network != nullptr)
        network->RequestLoad(*this);
}

void RewardedAd::Show() {
    if (network != nullptr)
        network->RequestShow(*this);
}

// Flags change before the event is raised, so a handler sees the finished state. A handler that
// reloads after FailedToLoad depends on it: with loading still set, RequestLoad would ignore the
// call.
void RewardedAd::Deliver(AdEvent event) {
    switch (event) {
        case AdEvent::Loaded:
            loaded = true;
            loading = false;
            OnAdLoaded.Raise();
            break;
        case AdEvent::FailedToLoad:
            loaded = false;
            loading = false;
            OnAdFailedToLoad.Raise();
            break;
        case AdEvent::FailedToShow:
            loaded = false;
            showing = false;
            OnAdFailedToShow.Raise();
            break;
        // showing stays true here, since the ad is on screen until Closed arrives.
        case AdEvent::UserEarnedReward:
            loaded = false;
            OnUserEarnedReward.Raise();
            break;
        case AdEvent::Closed:
            loaded = false;
            showing = false;
            OnAdClosed.Raise();
            break;
    }
}

// ---- interstitial -----------------------------------------------------------------------------------

InterstitialAd::InterstitialAd(AdNetwork& owner, std::string unit)
    : network(&owner), unitId(std::move(unit)) {
    network->interstitialAds.push_back(this);
}

InterstitialAd::~InterstitialAd() {
    if (network != nullptr)
        network->Forget(*this);
}

void InterstitialAd::LoadAd(const AdRequest&) {
    if (network != nullptr)
        network->RequestLoad(*this);
}

void InterstitialAd::Show() {
    // Nothing is played: the ad is used up and gone at once.
    if (loaded)
        loaded = false;
}

// ---- network ----------------------------------------------------------------------------------------

AdNetwork::AdNetwork(Engine& owner) : engine(owner) {}

// Ads may outlive the network; with the pointer cleared, their load calls, rewarded shows and
// destructors skip it.
AdNetwork::~AdNetwork() {
    for (RewardedAd* ad : rewardedAds)
        ad->network = nullptr;
    for (InterstitialAd* ad : interstitialAds)
        ad->network = nullptr;
}

// onComplete runs from a later AfterUpdate, not inside this call, and finds initialized already
// true. An empty callback is allowed.
void AdNetwork::Initialize(std::function<void()> onComplete) {
    Pending pending;
    pending.call = [this, done = std::move(onComplete)] {
        initialized = true;
        if (done)
            done();
    };
    Schedule(std::move(pending), kNextFrame);
}

std::unique_ptr<RewardedAd> AdNetwork::CreateRewardedAd(std::string unitId) {
    return std::make_unique<RewardedAd>(*this, std::move(unitId));
}

std::unique_ptr<InterstitialAd> AdNetwork::CreateInterstitialAd(std::string unitId) {
    return std::make_unique<InterstitialAd>(*this, std::move(unitId));
}

// Queues the event for each rewarded ad with this unit id, whatever state the ad is in; without a
// match nothing happens.
void AdNetwork::Raise(const std::string& unitId, AdEvent event) {
    for (RewardedAd* ad : rewardedAds) {
        if (ad->unitId != unitId)
            continue;
        Pending pending;
        pending.rewarded = ad;
        pending.event = event;
        Schedule(std::move(pending), kNextFrame);
    }
}

const RewardedAd* AdNetwork::Playing() const {
    for (const RewardedAd* ad : rewardedAds)
        if (ad->showing)
            return ad;
    return nullptr;
}

AdFillMode AdNetwork::ModeOf(const std::string& unitId) const {
    auto it = unitModes.find(unitId);
    return it != unitModes.end() ? it->second : fillMode;
}

int AdNetwork::LoadsRequested(const std::string& unitId) const {
    auto it = loadsRequested.find(unitId);
    return it != loadsRequested.end() ? it->second : 0;
}

void AdNetwork::RequestLoad(RewardedAd& ad) {
    if (ad.loading)
        return;  // one answer per request in flight
    // Counted after the in-flight check, so repeated calls during one load count once; scripted
    // loads are counted as well.
    ++loadsRequested[ad.unitId];
    ad.loading = true;
    const AdFillMode mode = ModeOf(ad.unitId);
    // loading stays set until Raise delivers Loaded or FailedToLoad, and further loads are ignored
    // meanwhile.
    if (mode == AdFillMode::Scripted)
        return;
    Pending pending;
    pending.rewarded = &ad;
    // Error mode loads normally and fails only when shown. An empty unit id gets no fill in any
    // mode that reaches this line.
    const bool fills = !ad.unitId.empty() && (mode == AdFillMode::Fill || mode == AdFillMode::Error);
    pending.event = fills ? AdEvent::Loaded : AdEvent::FailedToLoad;
    Schedule(std::move(pending), loadSeconds);
}

void AdNetwork::RequestShow(RewardedAd& ad) {
    // Read at show time, so a mode changed after loading decides how the show ends.
    const AdFillMode mode = ModeOf(ad.unitId);
    Pending pending;
    pending.rewarded = &ad;
    if (!ad.loaded) {
        pending.event = AdEvent::FailedToShow;
        Schedule(std::move(pending), kNextFrame);
        return;
    }
    ad.loaded = false;
    ad.showing = true;
    if (mode == AdFillMode::Scripted)
        return;
    // Reached in Error mode, or in NoFill when the mode changed after the ad had loaded.
    if (mode != AdFillMode::Fill) {
        pending.event = AdEvent::FailedToShow;
        Schedule(std::move(pending), kNextFrame);
        return;
    }
    pending.event = AdEvent::UserEarnedReward;
    // Reward and close share one due time, and the sequence number keeps the reward first: shown
    // at 10.0, both are due at 12.0. The first call passes a copy because pending is used again.
    Schedule(pending, kPlaySeconds);
    pending.event = AdEvent::Closed;
    Schedule(std::move(pending), kPlaySeconds);
}

void AdNetwork::RequestLoad(InterstitialAd& ad) {
    if (ad.loading || ad.loaded)
        return;
    const AdFillMode mode = ModeOf(ad.unitId);
    // Checked before loading is set, so a scripted interstitial request leaves the ad untouched.
    if (mode == AdFillMode::Scripted)
        return;
    ad.loading = true;
    Pending pending;
    pending.interstitial = &ad;
    pending.event =
        (!ad.unitId.empty() && mode != AdFillMode::NoFill) ? AdEvent::Loaded : AdEvent::FailedToLoad;
    Schedule(std::move(pending), loadSeconds);
}

void AdNetwork::Schedule(Pending pending, double delaySeconds) {
    // The floor matters to AfterUpdate: an entry made by a handler is due at now + 1e-6, beyond
    // the loop's 1e-9 tolerance, so it waits for a later frame and cannot keep the loop running.
    pending.at = engine.time().unscaledTime + std::max(delaySeconds, kNextFrame);
    pending.sequence = ++sequence;
    // Needs at and sequence filled in first. Sorting at insertion lets AfterUpdate look only at
    // the front; equal times keep the order of their requests.
    auto at = std::upper_bound(queue.begin(), queue.end(), pending, [](const Pending& a, const Pending& b) {
        return a.at < b.at || (a.at == b.at && a.sequence < b.sequence);
    });
    queue.insert(at, std::move(pending));
}

void AdNetwork::Forget(const RewardedAd& ad) {
    std::erase(rewardedAds, &ad);
    // Queued entries point at the ad too, and would otherwise be delivered to a destroyed object.
    std::erase_if(queue, [&](const Pending& p) { return p.rewarded == &ad; });
}

void AdNetwork::Forget(const InterstitialAd& ad) {
    std::erase(interstitialAds, &ad);
    std::erase_if(queue, [&](const Pending& p) { return p.interstitial == &ad; });
}

void AdNetwork::AfterUpdate() {
    if (queue.empty())
        return;
    const double now = engine.time().unscaledTime;
    // Handlers may ask for more (a reload after a close); those wait for their own time.
    while (!queue.empty() && queue.front().at <= now + 1e-9) {
        // Taken out of the queue before it runs, because a handler may schedule more or destroy an
        // ad, and both change the queue.
        Pending due = std::move(queue.front());
        queue.erase(queue.begin());
        if (due.call) {
            due.call();
        } else if (due.rewarded != nullptr) {
            due.rewarded->Deliver(due.event);
        } else if (due.interstitial != nullptr) {
            // Interstitials raise no events; the answer shows only in these two flags.
            due.interstitial->loading = false;
            due.interstitial->loaded = due.event == AdEvent::Loaded;
        }
    }
}

}  // namespace Platform
