/*
 * Runs one offer from the exit door to the next level. Open has the reward system work out the
 * gains, then tests two flags: isHasReward, which the three card setters turn on, and
 * IsRewardModeEnabled, which is set from outside. Keep and Skip both lead to GoOn, Keep by way of
 * the ad's result callback, and isDecided blocks a second answer while that callback is pending.
 * The ad's load event can enable Keep only while no answer has been taken.
 */
#include "ui/MidLevelRewardPanel.h"

#include <string>

#include "ads/AdType.h"
#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "flow/GamePlayManager.h"
#include "pickups/RewardMidLevelSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "player/Player.h"
#include "ui/MidLevelRewardCardUI.h"

namespace UI {

void MidLevelRewardPanel::Describe(Platform::TypeBuilder<MidLevelRewardPanel>& t) {
    t.Field("healthRewardCardInfo", &MidLevelRewardPanel::healthRewardCardInfo);
    t.Field("coinsRewardCardInfo", &MidLevelRewardPanel::coinsRewardCardInfo);
    t.Field("weaponRewardCardInfo", &MidLevelRewardPanel::weaponRewardCardInfo);
    t.Field("keepButton", &MidLevelRewardPanel::keepButton);
    t.Field("skipButton", &MidLevelRewardPanel::skipButton);
    t.Operation("GetReward", &MidLevelRewardPanel::GetReward);
    t.Operation("SkipReward", &MidLevelRewardPanel::SkipReward);
    t.Operation("ClearCardInfo", &MidLevelRewardPanel::ClearCardInfo);
}

// Gives null when the ads manager or its AdMob part is absent, so OnEnable needs just one test
// before it listens.
Ads::BaseRewardAd* MidLevelRewardPanel::MidLevelAd() {
    Ads::AdsManager* ads = Ads::AdsManager::Instance();
    if (ads == nullptr || ads->AdMobManager() == nullptr)
        return nullptr;
    return ads->AdMobManager()->RewardMidLevelAd();
}

void MidLevelRewardPanel::OnEnable() {
    if (Ads::BaseRewardAd* ad = MidLevelAd()) {
        // The ad is remembered so that OnDisable unsubscribes from this same object instead of
        // asking the managers again, which may be gone by then.
        listenedAd = ad;
        adLoadedSubscription = ad->OnAdLoaded.Subscribe([this] { OnMidLevelAdLoaded(); });
    }
}

void MidLevelRewardPanel::OnDisable() {
    if (Ads::BaseRewardAd* ad = listenedAd.Get())
        ad->OnAdLoaded.Unsubscribe(adLoadedSubscription);
    listenedAd.Reset();
}

void MidLevelRewardPanel::Open() {
    // Must come before the test below: ClearCardInfo leaves isHasReward false, and only a card
    // setter turns it on again.
    if (RewardMidLevelSystem* rewards = RewardMidLevelSystem::Instance())
        rewards->CalculateReward();
    if (!isHasReward || !IsRewardModeEnabled) {
        // Close also clears cards that were just filled, as with gains on a level that is not a
        // reward level, so they do not carry over to a later opening.
        Close();
        if (Player* hero = Player::Instance())
            hero->LoadNextLevel();
        return;
    }
    // Cleared before the panel shows: a true left from the last opening would make both button
    // handlers return at once and OnMidLevelAdLoaded ignore a load.
    isDecided = false;
    Panel_Base::Open();
    const Ads::AdsManager* ads = Ads::AdsManager::Instance();
    // Skip starts usable whatever the ad's state, so the player can leave even when no ad loads.
    SetButtonsInteractable(ads != nullptr && ads->IsAdReady(Ads::AdType::MidlLevelAd), true);
    OnShown.Raise();
}

void MidLevelRewardPanel::Close() {
    Panel_Base::Close();
    ClearCardInfo();
}

void MidLevelRewardPanel::SetButtonsInteractable(bool keep, bool skip) {
    if (Platform::Button* button = keepButton.Get())
        button->SetInteractable(keep);
    if (Platform::Button* button = skipButton.Get())
        button->SetInteractable(skip);
}

void MidLevelRewardPanel::OnMidLevelAdLoaded() {
    // The decision test keeps a load that arrives after a tap from enabling Keep again once the
    // tap has disabled it.
    if (isDecided || !gameObject().ActiveInHierarchy())
        return;
    if (Platform::Button* button = keepButton.Get())
        button->SetInteractable(true);
}

void MidLevelRewardPanel::GetReward() {
    if (isDecided)
        return;
    // Set before the ad is requested, so a second tap on Keep, or a tap on Skip while the ad runs,
    // has no effect.
    isDecided = true;
    SetButtonsInteractable(false, false);
    Ads::AdsManager* ads = Ads::AdsManager::Instance();
    const GamePlayManager* game = GamePlayManager::Instance();
    // Reported on the tap and not on the ad's result, so ads that are not completed count too.
    // Level 0 is sent when there is no GamePlayManager.
    if (Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance())
        analytics->KeptMidLevelReward(game != nullptr ? game->GetCurrLevel() : 0);
    if (ads == nullptr) {
        Platform::Log::Error("MidLevelRewardPanel: no AdsManager; the reward is not kept");
        GoOn(false);
        return;
    }
    // The answer arrives later, when the panel may be destroyed, so the callback holds a Ref and
    // tests it instead of capturing `this`.
    Platform::Ref<MidLevelRewardPanel> self = this;
    ads->ShowMidLevelAd([self](const Ads::AdsResultData& data) {
        MidLevelRewardPanel* panel = self.Get();
        if (panel == nullptr)
            return;
        panel->GoOn(data.Result() == Ads::AdsResult::Completed);
    });
}

void MidLevelRewardPanel::SkipReward() {
    if (isDecided)
        return;
    isDecided = true;
    SetButtonsInteractable(false, false);
    GoOn(false);
}

// The way out of an offer that was shown. The reward is settled first, then Close wipes the cards.
// The event follows, so its listeners already see IsHasReward false while IsDecided is still true.
// Loading the next level comes last, after the listeners have run.
void MidLevelRewardPanel::GoOn(bool kept) {
    if (RewardMidLevelSystem* rewards = RewardMidLevelSystem::Instance())
        rewards->GetReward(kept);
    Close();
    OnRewardDecided.Raise(kept);
    if (Player* hero = Player::Instance())
        hero->LoadNextLevel();
}

void MidLevelRewardPanel::ShowCard(const Platform::Ref<MidLevelRewardCardUI>& card, bool shown) {
    if (MidLevelRewardCardUI* ui = card.Get())
        ui->gameObject().SetActive(shown);
}

// An amount of 25 gives "25 HP". isHasReward turns on even when no card is set in the layout, so
// the gain still counts for Open.
void MidLevelRewardPanel::SetHealthRewardCardInfo(int amount) {
    if (MidLevelRewardCardUI* card = healthRewardCardInfo.Get())
        card->SetText(std::to_string(amount) + HealthSuffix);
    ShowCard(healthRewardCardInfo, true);
    isHasReward = true;
}

void MidLevelRewardPanel::SetCoinsRewardCardInfo(int amount) {
    if (MidLevelRewardCardUI* card = coinsRewardCardInfo.Get())
        card->SetText(std::to_string(amount) + CoinsSuffix);
    ShowCard(coinsRewardCardInfo, true);
    isHasReward = true;
}

void MidLevelRewardPanel::SetWeaponRewardCardInfo(const std::string& icon, const std::string& name) {
    if (MidLevelRewardCardUI* card = weaponRewardCardInfo.Get()) {
        card->SetSpriteIcon(icon);
        card->SetText(name);
    }
    ShowCard(weaponRewardCardInfo, true);
    isHasReward = true;
}

// Leaves isDecided alone; only Open resets it, so a late tap after closing is still ignored.
void MidLevelRewardPanel::ClearCardInfo() {
    isHasReward = false;
    ShowCard(healthRewardCardInfo, false);
    ShowCard(coinsRewardCardInfo, false);
    ShowCard(weaponRewardCardInfo, false);
}

GA_REGISTER_COMPONENT(MidLevelRewardPanel)

}  // namespace UI
