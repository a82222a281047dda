#pragma once
// The rewarded-ad network as the game sees it: initialise, create a rewarded ad or an interstitial for
// a unit id, load it with a request, ask whether it is loaded, show it, and hear the rewarded ad's
// events (loaded, failed to load, failed to show, user earned reward, closed).
//
// This build carries no ad network: the ads are played by a stand-in whose answers follow a fill mode
// (`gunarena play|sim --ads fill|nofill|error`):
//   Fill     a load succeeds 1 s after it was asked for; a shown rewarded ad raises earned-reward
//            2 s later, then closed
//   NoFill   every load fails 1 s after it was asked for
//   Error    loads succeed, every show fails on the next frame
//   Scripted nothing answers by itself; tests raise each event with Raise()
// A unit with an empty id never loads. Events are delivered on the main thread after the frame's
// updates, timed on the engine's unscaled clock (which the headless clock advances per frame), so the
// same run hears them at the same frames.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace Platform {

class AdNetwork;

/// What a load asks for; the stand-in needs nothing in it.
struct AdRequest {};

enum class AdFillMode { Fill, NoFill, Error, Scripted };

/// "fill", "nofill", "error", "scripted" → the mode; nullopt for anything else.
std::optional<AdFillMode> ParseAdFillMode(std::string_view text);
const char* AdFillModeName(AdFillMode mode);

/// Events a rewarded ad raises; also what a test raises in Scripted mode.
enum class AdEvent { Loaded, FailedToLoad, FailedToShow, UserEarnedReward, Closed };

class RewardedAd {
public:
    RewardedAd(AdNetwork& network, std::string unitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    const std::string& UnitId() const { return unitId; }
    void LoadAd(const AdRequest& request);
    /// True only between a successful load and the next show.
    bool IsLoaded() const { return loaded; }
    void Show();

    Event<RewardedAd> OnAdLoaded{this};
    Event<RewardedAd> OnAdFailedToLoad{this};
    Event<RewardedAd> OnAdFailedToShow{this};
    Event<RewardedAd> OnUserEarnedReward{this};
    Event<RewardedAd> OnAdClosed{this};

private:
    friend class AdNetwork;
    void Deliver(AdEvent event);

    AdNetwork* network;
    std::string unitId;
    bool loaded = false;
    bool loading = false;
    bool showing = false;
};

class InterstitialAd {
public:
    InterstitialAd(AdNetwork& network, std::string unitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    const std::string& UnitId() const { return unitId; }
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded; }
    void Show();

private:
    friend class AdNetwork;
    AdNetwork* network;
    std::string unitId;
    bool loaded = false;
    bool loading = false;
};

class AdNetwork : public EngineSystem {
public:
    explicit AdNetwork(Engine& engine);
    ~AdNetwork() override;

    void SetFillMode(AdFillMode mode) { fillMode = mode; }
    AdFillMode FillMode() const { return fillMode; }
    /// Tests: the unit `unitId` answers in `mode` whatever the network's mode is.
    void SetUnitFillMode(const std::string& unitId, AdFillMode mode) { unitModes[unitId] = mode; }
    /// Seconds from a load request to its answer (default 1).
    void SetLoadSeconds(double seconds) { loadSeconds = seconds; }

    /// Starts the network; `onComplete` is called on the next frame.
    void Initialize(std::function<void()> onComplete);
    bool IsInitialized() const { return initialized; }
    std::unique_ptr<RewardedAd> CreateRewardedAd(std::string unitId);
    std::unique_ptr<InterstitialAd> CreateInterstitialAd(std::string unitId);
    static AdRequest BuildDefaultRequest() { return {}; }

    /// Scripted mode: raises `event` on every rewarded ad of `unitId` on the next frame (Loaded makes
    /// it loaded; any other event makes it not loaded).
    void Raise(const std::string& unitId, AdEvent event);

    /// The rewarded ad on screen now; nullptr when none is (the window draws a card meanwhile).
    const RewardedAd* Playing() const;
    /// Loads asked for `unitId` so far (rewarded units).
    int LoadsRequested(const std::string& unitId) const;
    /// How many events are waiting to be delivered.
    std::size_t PendingEvents() const { return queue.size(); }

    int Order() const override { return 50; }
    void AfterUpdate() override;

private:
    friend class RewardedAd;
    friend class InterstitialAd;

    struct Pending {
        double at = 0;
        std::uint64_t sequence = 0;
        RewardedAd* rewarded = nullptr;
        InterstitialAd* interstitial = nullptr;
        AdEvent event = AdEvent::Loaded;
        std::function<void()> call;  // set for the initialisation callback
    };

    AdFillMode ModeOf(const std::string& unitId) const;
    void RequestLoad(RewardedAd& ad);
    void RequestShow(RewardedAd& ad);
    void RequestLoad(InterstitialAd& ad);
    void Schedule(Pending pending, double delaySeconds);
    void Forget(const RewardedAd& ad);
    void Forget(const InterstitialAd& ad);

    Engine& engine;
    AdFillMode fillMode = AdFillMode::Fill;
    std::map<std::string, AdFillMode> unitModes;
    std::map<std::string, int> loadsRequested;
    double loadSeconds = 1.0;
    bool initialized = false;
    std::vector<RewardedAd*> rewardedAds;
    std::vector<InterstitialAd*> interstitialAds;
    std::vector<Pending> queue;  // sorted by (at, sequence)
    std::uint64_t sequence = 0;
};

}  // namespace Platform
