#pragma once
// The panel at a reward level's exit: up to three cards list what the hero gained since the exit door
// opened (health " HP", coins " Coins", the last firearm taken), and the player keeps it all by
// watching the mid-level ad (Keep) or gives it up (Skip). Either way the hero then goes on to the next
// level, and each opening takes one decision: after the first tap neither button answers. Keep is
// usable exactly while the ad is loaded, also when it finishes loading with the panel already open.
// On a level that is not a reward level, or with nothing gained, the panel does not show and the
// hero goes on at once.
//
// Lifecycle:
//   OnEnable   listens to the mid-level ad's loads while the panel shows
//   OnDisable  stops listening
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "ui/base/Panel_Base.h"

namespace Platform {
class Button;
}
namespace Ads {
class BaseRewardAd;
}
class MidLevelRewardCardUI;

namespace UI {

class MidLevelRewardPanel : public Panel_Base {
    GA_COMPONENT(MidLevelRewardPanel, Panel_Base)
public:
    static void Describe(Platform::TypeBuilder<MidLevelRewardPanel>& t);

    /// The hero is at the exit: fills the cards and shows the panel on a reward level with a gain;
    /// otherwise closes it and lets the hero go on at once.
    void Open() override;
    /// Hides the panel and clears its cards.
    void Close() override;
    /// Keep: shows the mid-level ad; a completed ad keeps the gains. The hero goes on when the ad
    /// answers, whatever it answers. Once per opening.
    void GetReward();
    /// Skip: gives the gains up and lets the hero go on. Once per opening.
    void SkipReward();

    void SetIsRewardModeEnabled(bool value) { IsRewardModeEnabled = value; }
    /// The health card: `amount` followed by " HP", shown.
    void SetHealthRewardCardInfo(int amount);
    /// The coin card: `amount` followed by " Coins", shown.
    void SetCoinsRewardCardInfo(int amount);
    /// The weapon card: the firearm's picture and name, shown.
    void SetWeaponRewardCardInfo(const std::string& icon, const std::string& name);
    /// Hides the three cards; no reward noted.
    void ClearCardInfo();

    /// At least one card is filled.
    bool IsHasReward() const { return isHasReward; }
    /// This opening's decision has been taken (Keep or Skip tapped).
    bool IsDecided() const { return isDecided; }

    /// This level is a reward level; set by the session controller when the exit door opens.
    bool IsRewardModeEnabled = false;

    /// The panel showed its offer.
    Platform::Event<MidLevelRewardPanel> OnShown{this};
    /// The offer was answered and the hero goes on: true when kept (the ad completed), false when
    /// skipped or the ad did not complete.
    Platform::Event<MidLevelRewardPanel, bool> OnRewardDecided{this};

    // ---- designer-set fields ----
    Platform::Ref<MidLevelRewardCardUI> healthRewardCardInfo;
    Platform::Ref<MidLevelRewardCardUI> coinsRewardCardInfo;
    Platform::Ref<MidLevelRewardCardUI> weaponRewardCardInfo;
    Platform::Ref<Platform::Button> keepButton;
    Platform::Ref<Platform::Button> skipButton;

    static constexpr const char* HealthSuffix = " HP";
    static constexpr const char* CoinsSuffix = " Coins";

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowCard(const Platform::Ref<MidLevelRewardCardUI>& card, bool shown);
    void SetButtonsInteractable(bool keep, bool skip);
    void OnMidLevelAdLoaded();
    void GoOn(bool kept);
    static Ads::BaseRewardAd* MidLevelAd();

    bool isHasReward = false;
    bool isDecided = false;
    Platform::Ref<Ads::BaseRewardAd> listenedAd;
    Platform::SubscriptionId adLoadedSubscription = 0;
};

}  // namespace UI
