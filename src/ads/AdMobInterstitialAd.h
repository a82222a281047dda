#pragma once
// An interstitial unit of the ad network. Loaded at start, shown only when loaded; it pays for
// nothing, so it reports nothing. Nothing in the game shows it today.
#include <memory>
#include <string>

#include "ads/BaseAd.h"

namespace Platform {
class InterstitialAd;
}

namespace Ads::AdMob {

class AdMobInterstitialAd : public BaseAd {
    GA_COMPONENT(AdMobInterstitialAd, BaseAd)
public:
    static void Describe(Platform::TypeBuilder<AdMobInterstitialAd>& t);
    AdMobInterstitialAd();
    ~AdMobInterstitialAd() override;

    /// Every call makes a new interstitial and loads it.
    void Init() override;
    void ShowAd() override;
    bool IsAdReady() const override;

    const std::string& InterstitialUnitId() const { return interstitialUnitId; }
    void SetInterstitialUnitId(std::string unitId) { interstitialUnitId = std::move(unitId); }

protected:
    void OnDestroy() override;

private:
    std::string interstitialUnitId = "ca-app-pub-3940256099942544/1033173712";
    std::unique_ptr<Platform::InterstitialAd> interstitialAd;
};

}  // namespace Ads::AdMob
