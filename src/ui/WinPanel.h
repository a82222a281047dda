#pragma once
// The panel that closes a won level: it counts the level's coins up, offers a rewarded ad that pays
// them once more, hands the player to the rating prompt after the fifth and tenth levels, and gives
// the HUD back when it closes. Its controls are bound in the layout: the double-coins button to
// DoubleCoin, the continue button to EnableShareScreen, the session controller's OpenDoor and then
// the menu manager, which closes the panel.
//
// Lifecycle:
//   Start      listens to the double-coins ad's loads (until the panel is destroyed)
//   OnEnable   hides and resets the HUD, sets the texts, plays the effects, starts the coin count
//   OnDisable  shows the HUD again, unless the rating prompt has it
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Platform {
class AudioSource;
class Button;
class GameObject;
class ParticleEffect;
class Text;
}  // namespace Platform
namespace Ads {
class BaseRewardAd;
}
namespace UI {
class RateItPanel;
}
class GamePlayManager;
class RuntimePanel;

class WinPanel : public Platform::Component {
    GA_COMPONENT(WinPanel, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<WinPanel>& t);

    /// Shows the double-coins ad; a completed one pays the level's coins once more (saved). One
    /// request per opening: the button stays off until the panel opens again.
    void DoubleCoin();
    /// Opens the rating prompt at levels 6 and 11 (after winning the fifth and tenth) while unrated.
    void EnableShareScreen();
    /// Stops the coin count and counts the total up to the multiplied coins ("MultipliedCoinCount").
    void CountMultiplierTotalCoin();

    /// The coins of the level this opening shows.
    int TotalCoin() const { return totalCoin; }

    /// The double-coins ad completed and paid this many coins (already saved).
    Platform::Event<WinPanel, int> OnDoubleCoinsPaid{this};

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Platform::Routine CollectedCoinCount();
    Platform::Routine MultipliedCoinCount();
    void OnDoubleCoinsAdLoaded();
    void SetDoubleCoinsButtonInteractable(bool value);
    static Ads::BaseRewardAd* DoubleCoinsAd();

    // designer-set
    Platform::Ref<GamePlayManager> gamePlayManager;
    Platform::Ref<RuntimePanel> runtimePanel;
    Platform::Ref<Platform::Text> collectedCoinCount;
    Platform::Ref<Platform::Text> totalCoinCount;
    Platform::Ref<Platform::Text> levelCompletedText;
    Platform::Ref<Platform::Text> multiplierText;
    Platform::Ref<Platform::Text> _2XCoinText;
    float collectedCoinCountDuration = 1;
    float multiplierCoinCountDuration = 1;
    float winSoundDelay = 0.1f;  // seconds between coin ticks
    Platform::Ref<Platform::AudioSource> winSound;
    Platform::Ref<Platform::AudioSource> coinSound;
    Platform::Ref<Platform::ParticleEffect> titleStarEffect;
    Platform::Ref<Platform::ParticleEffect> coinsEffect;
    Platform::Ref<UI::RateItPanel> rateItPanel;
    Platform::Ref<Platform::Button> getDoubleCoinsButton;
    Platform::Ref<Platform::GameObject> commingSoonScreen;

    Platform::RoutineHandle collectedCoinCountRoutine;
    Platform::RoutineHandle multipliedCoinCountRoutine;
    int totalCoin = 0;
    float coinMultiplierLevel = 1;
    bool isShareScreenEnabled = false;
    bool isDoubleCoinsRequested = false;  // this opening's one request has been made

    Platform::Ref<Ads::BaseRewardAd> listenedAd;
    Platform::SubscriptionId adLoadedSubscription = 0;
};
