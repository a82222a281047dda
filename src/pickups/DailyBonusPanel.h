#pragma once
// The daily bonus over the main menu: at most once per `dailyBonusIntervalTime` hours (local clock)
// it offers `totalCoins`, counts them up on screen and pays them when the claim control (bound to
// ClaimCoins) is pressed, with a shower of coin pictures flying to the coin counter.
//
// The bonus counts as given as soon as it shows: the moment is saved ("LastRewardedTime") whether
// or not the player claims. A saved moment in the future (the clock set back) keeps the panel hidden
// until the interval has passed from that moment. One claim per showing: the claim pays once and
// closes the panel.
//
// Lifecycle:
//   Awake   decides: not due → the panel's object deactivates; due → now is saved
//   Start   runs the count-up ("countCoins")
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Platform {
class GameObject;
class Text;
}  // namespace Platform
class GamePlayManager;
class StartPanel;
class UICoin;

class DailyBonusPanel : public Platform::Component {
    GA_COMPONENT(DailyBonusPanel, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<DailyBonusPanel>& t);

    /// Pays `totalCoins` (saved) with the coin shower and closes the panel; a second press of the
    /// same showing pays nothing.
    void ClaimCoins();
    /// Copies `noOfCoinsInUIAnimation` coin pictures over the screen, each flying to the coin counter.
    void DoCoinCollectingUIAnimation();

    int TotalCoins() const { return totalCoins; }
    bool IsClaimed() const { return isClaimed; }

    /// Raised once per showing when the bonus is paid, with the amount (already saved).
    Platform::Event<DailyBonusPanel, int> OnCoinsClaimed{this};

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::Routine CountCoins(int coins);
    void ShowCount(int shown);

    // designer-set
    int dailyBonusIntervalTime = 24;  // hours
    int totalCoins = 100;
    float counterDuration = 1;  // seconds
    Platform::Ref<Platform::Text> coinsText;
    Platform::Ref<Platform::Text> totalCoinsText;
    Platform::Ref<Platform::Text> coinsMultiplierText;
    int noOfCoinsInUIAnimation = 10;
    Platform::Ref<UICoin> coinPrefab;
    Platform::Ref<Platform::GameObject> animationCoinTarget;
    Platform::Ref<GamePlayManager> gamePlayManager;  // carried; nothing reads it
    Platform::Ref<StartPanel> startPanel;            // carried; nothing reads it

    int coinsAvailable = 0;  // read by nothing
    bool isClaimed = false;
};
