/*
 * Records health and coins when an exit door opens and settles the gains at the next level change.
 * Events drive it: OnUpdateDoor moves the listener to the current exit door, OnOpenDoor takes the
 * snapshot, and OnStartChangeLevel reaches the parameterless GetReward, which settles and clears.
 * In between, CalculateReward and OnChangedWeapon only fill the panel's cards. While
 * isRewardModeActive is false, weapon changes and level changes are ignored.
 */
#include "pickups/RewardMidLevelSystem.h"

#include "economy/CurrencyManager.h"
#include "flow/Door.h"
#include "flow/ExitDoor.h"
#include "flow/GamePlayManager.h"
#include "generators/CoinBoxGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/log/Log.h"
#include "player/Player.h"
#include "ui/MidLevelRewardPanel.h"
#include "weapons/Firearm.h"
#include "weapons/FirearmAsset.h"

namespace {
using Single = Platform::SingleInstance<RewardMidLevelSystem>;

// A missing currency manager counts as a balance of 0, so callers need no check of their own.
int Balance() {
    const Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance();
    return currency != nullptr ? currency->GetCoins() : 0;
}
}  // namespace

void RewardMidLevelSystem::Describe(Platform::TypeBuilder<RewardMidLevelSystem>& t) {
    t.Field("rewardPanel", &RewardMidLevelSystem::rewardPanel);
    t.Field("activateEachLevel", &RewardMidLevelSystem::activateEachLevel);
    t.Field("coinBoxGenerator", &RewardMidLevelSystem::coinBoxGenerator);
}

RewardMidLevelSystem* RewardMidLevelSystem::Instance() {
    return Single::Instance();
}

void RewardMidLevelSystem::Awake() {
    if (!Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
        return;
}

void RewardMidLevelSystem::Start() {
    // An instance that lost the claim in Awake must not subscribe, or each event would be handled
    // twice.
    if (Instance() != this)
        return;
    ResetReward();
    if (GamePlayManager* game = GamePlayManager::Instance()) {
        // The controller is remembered so that Unsubscribe goes back to the very object that
        // issued the ids, not to whatever Instance returns by then.
        listenedGame = game;
        winSubscription = game->OnWin.Subscribe([] {});
        // This picks the overload without a parameter, which applies the decision; GetReward(bool)
        // only stores it.
        changeLevelSubscription = game->OnStartChangeLevel.Subscribe([this] { GetReward(); });
        updateDoorSubscription = game->OnUpdateDoor.Subscribe([this](Door& door) { OnUpdateDoor(door); });
    } else {
        Platform::Log::Warning("RewardMidLevelSystem: no GamePlayManager; no reward is recorded");
    }
    if (Player* hero = Player::Instance()) {
        listenedHero = hero;
        weaponSubscription =
            hero->OnChangedWeapon.Subscribe([this](Weapons::Firearm& firearm) { OnChangedWeapon(firearm); });
    }
}

// The callbacks capture this, so they must be gone before the object is. Each source may already
// have been destroyed, in which case its reference yields null and is skipped.
void RewardMidLevelSystem::Unsubscribe() {
    if (GamePlayManager* game = listenedGame.Get()) {
        game->OnWin.Unsubscribe(winSubscription);
        game->OnStartChangeLevel.Unsubscribe(changeLevelSubscription);
        game->OnUpdateDoor.Unsubscribe(updateDoorSubscription);
    }
    listenedGame.Reset();
    if (Player* hero = listenedHero.Get())
        hero->OnChangedWeapon.Unsubscribe(weaponSubscription);
    listenedHero.Reset();
    if (ExitDoor* door = exitDoor.Get())
        door->OnOpenDoor.Unsubscribe(openDoorSubscription);
    exitDoor.Reset();
}

void RewardMidLevelSystem::OnDestroy() {
    // For an instance that never subscribed the references are empty, and this does nothing.
    Unsubscribe();
    Single::Release(*this);
}

UI::MidLevelRewardPanel* RewardMidLevelSystem::RewardPanel() const {
    return rewardPanel.Get();
}

void RewardMidLevelSystem::OnUpdateDoor(Door& door) {
    // The id belongs to the previous door, so it is used up here before the new subscription
    // overwrites it. Otherwise the old door could still start a recording.
    if (ExitDoor* previous = exitDoor.Get())
        previous->OnOpenDoor.Unsubscribe(openDoorSubscription);
    exitDoor = door.ExitDoor();
    if (ExitDoor* next = exitDoor.Get())
        openDoorSubscription = next->OnOpenDoor.Subscribe([this] { OnOpenDoor(); });
}

void RewardMidLevelSystem::OnOpenDoor() {
    // The snapshot is taken at the moment recording starts, since every later gain is measured
    // against it.
    isRewardModeActive = true;
    const Player* hero = Player::Instance();
    playerHealth = hero != nullptr ? hero->GetCurrentHealth() : 0;
    startCoins = Balance();
}

void RewardMidLevelSystem::OnChangedWeapon(Weapons::Firearm& firearm) {
    if (!isRewardModeActive)
        return;
    UI::MidLevelRewardPanel* panel = rewardPanel.Get();
    if (panel == nullptr)
        return;
    // The card shows the asset's name; a firearm without an asset falls back to its key.
    const Assets::FirearmAsset* asset = firearm.FirearmAsset();
    panel->SetWeaponRewardCardInfo(firearm.Sprite(), asset != nullptr ? asset->NameFirearm() : firearm.Key());
}

void RewardMidLevelSystem::SetRewardModeEnabled(bool value) {
    if (UI::MidLevelRewardPanel* panel = rewardPanel.Get())
        panel->SetIsRewardModeEnabled(value);
}

void RewardMidLevelSystem::GetReward(bool value) {
    isGetReward = value;
}

void RewardMidLevelSystem::CalculateReward() {
    UI::MidLevelRewardPanel* panel = rewardPanel.Get();
    if (panel == nullptr)
        return;
    const Player* hero = Player::Instance();
    // Noted health of 60 and a current 85 give a gain of 25. A loss comes out negative and fills
    // no card, and neither does a missing hero, whose gain is 0.
    const int healthGain = hero != nullptr ? hero->GetCurrentHealth() - playerHealth : 0;
    if (healthGain > 0)
        panel->SetHealthRewardCardInfo(healthGain);
    // Coins spent since the door opened lower this figure: 200 noted, 50 earned and 20 spent leave
    // a gain of 30.
    const int coinGain = Balance() - startCoins;
    if (coinGain > 0)
        panel->SetCoinsRewardCardInfo(coinGain);
}

void RewardMidLevelSystem::GetReward() {
    if (!isRewardModeActive)
        return;
    // The flag starts false and is cleared after each settlement, so a level change without any
    // decision counts as giving the gains up.
    if (isGetReward) {
        // The coins credited unsaved since the door opened survive the reload of the balance.
        if (Economy::CurrencyManager* currency = Economy::CurrencyManager::Instance())
            currency->SetCoins(currency->GetCoins(), true);
    } else if (Player* hero = Player::Instance()) {
        hero->SetHealth(playerHealth);
        Platform::Log::Info("RewardMidLevelSystem: the reward was not kept; health back to {}", playerHealth);
        hero->ResetWeapon();
    }
    // Clearing also ends the recording, so a repeated level-change event finds nothing to settle
    // and the next level starts with no old decision.
    ResetReward();
}

void RewardMidLevelSystem::ResetReward() {
    isRewardModeActive = false;
    playerHealth = 0;
    startCoins = 0;
    isGetReward = false;
}

GA_REGISTER_COMPONENT(RewardMidLevelSystem)
