#pragma once
// The bookkeeper of the mid-level reward. When a level's exit door opens it notes the hero's health
// and the coin balance; what he gains from then until he walks out (health, coins credited without
// saving, the last firearm taken) is provisional. At the exit the reward panel lists the gains and
// the player keeps them by watching the mid-level ad or gives them up. When the next level starts
// loading the decision is applied: kept coins are saved; given-up health is set back to the note,
// the default firearm returns, and the unsaved coins vanish when the currency reloads its balance.
//
// One for the whole game (Instance), pinned across scene loads.
//
// Lifecycle:
//   Awake      claims the single instance
//   Start      clears its notes; listens to the session controller (OnWin, OnStartChangeLevel,
//              OnUpdateDoor) and to the hero's weapon changes
//   OnDestroy  removes those subscriptions and the exit door's
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace UI {
class MidLevelRewardPanel;
}
namespace Weapons {
class Firearm;
}
class CoinBoxGenerator;
class Door;
class ExitDoor;
class GamePlayManager;
class Player;

class RewardMidLevelSystem : public Platform::Component {
    GA_COMPONENT(RewardMidLevelSystem, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<RewardMidLevelSystem>& t);

    /// The live RewardMidLevelSystem; null before the first scene has woken it and after it is gone.
    static RewardMidLevelSystem* Instance();

    /// The mid-level reward panel; null when the scene set-up gives none.
    UI::MidLevelRewardPanel* RewardPanel() const;

    /// Whether this level is a reward level (written to the panel).
    void SetRewardModeEnabled(bool value);
    /// The player's decision: true when he kept the gains and the ad completed.
    void GetReward(bool value);
    /// Applies or takes back the gains, then clears the notes; nothing unless recording.
    void GetReward();
    /// Fills the panel's health and coin cards with the gains since the door opened (above 0 only).
    void CalculateReward();
    /// Clears the notes: not recording, no snapshot, no decision.
    void ResetReward();

    /// Recording: the door has opened and gains are provisional.
    bool IsRewardModeActive() const { return isRewardModeActive; }
    int PlayerHealth() const { return playerHealth; }
    int StartCoins() const { return startCoins; }
    bool IsGetReward() const { return isGetReward; }

    // ---- designer-set fields ----
    Platform::Ref<UI::MidLevelRewardPanel> rewardPanel;
    int activateEachLevel = 3;                         ///< carried; nothing reads it
    Platform::Ref<CoinBoxGenerator> coinBoxGenerator;  ///< carried; nothing reads it

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnUpdateDoor(Door& door);
    void OnOpenDoor();
    void OnChangedWeapon(Weapons::Firearm& firearm);
    void Unsubscribe();

    Platform::Ref<ExitDoor> exitDoor;
    bool isRewardModeActive = false;
    int playerHealth = 0;
    int startCoins = 0;
    bool isGetReward = false;

    Platform::Ref<GamePlayManager> listenedGame;
    Platform::Ref<Player> listenedHero;
    Platform::SubscriptionId winSubscription = 0;
    Platform::SubscriptionId changeLevelSubscription = 0;
    Platform::SubscriptionId updateDoorSubscription = 0;
    Platform::SubscriptionId weaponSubscription = 0;
    Platform::SubscriptionId openDoorSubscription = 0;
};
