// The mid-level reward in the shipped game: what the hero gains between the opening of a reward
// level's exit door and the exit is listed on the panel, kept by a completed ad or given up, and the
// decision is applied when the next level starts. Also: no panel when there is nothing to keep or the
// level is no reward level, the weapon card following every change, and one decision per opening.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdMobManager.h"
#include "ads/AdMobRewardedAd.h"
#include "ads/AdType.h"
#include "ads/AdsManager.h"
#include "characters/enemies/Spike.h"
#include "economy/CurrencyManager.h"
#include "flow/GamePlayManager.h"
#include "generators/CoinBoxGenerator.h"
#include "pickups/RewardMidLevelSystem.h"
#include "pickups/TreasureBox.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/GridGraph.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "support/ShippedGame.h"
#include "ui/MidLevelRewardCardUI.h"
#include "ui/MidLevelRewardPanel.h"
#include "weapons/Bullet.h"
#include "weapons/Firearm.h"

namespace {

// Boots the shipped game and plays one round end: win a level, fix a baseline of health and coins,
// open the exit door, gain something, walk out, and read what the next level starts with.
// WinAndOpenTheDoor sets that baseline and fills the gameplay, hero and currency pointers, so it
// has to run before ReachTheExit. NextLevelLoaded compares with sceneAtWin, which a test records
// before walking out. The pointers lead into the game held by shipped; a test that loops over
// cases replaces that game and calls WinAndOpenTheDoor again to refresh them.
class MidLevelRewardTest : public ::testing::Test {
protected:
    // Boots at `level`, enters it, wins it and opens the exit door with the hero at `healthAtDoor`.
    void WinAndOpenTheDoor(int level, int healthAtDoor) {
        // The ASSERT_ macros return from the enclosing function, which is why this helper is void
        // and hands its results over through the fixture's fields.
        ASSERT_TRUE(G().Boot(level));
        ASSERT_TRUE(G().EnterLevel());
        gameplay = GamePlayManager::Instance();
        hero = Player::Instance();
        currency = Economy::CurrencyManager::Instance();
        ASSERT_NE(gameplay, nullptr);
        gameplay->GameWon();
        // The level counter moves on some frames after the win, so winning level 3 puts the
        // rewards of level 4 under test. Health and coins are set after this wait, so that what
        // happens during the win is not mistaken for a gain.
        ASSERT_TRUE(G().Engine().RunUntil([&] { return gameplay->GetCurrLevel() == level + 1; }, 200));
        hero->SetHealth(healthAtDoor);
        savedCoins = currency->GetCoins();
        // Set back with the flag true so that the coins in memory and the stored coinsAvailable
        // start from one number; later checks compare both with savedCoins.
        currency->SetCoins(savedCoins, true);
        // The door comes last because gains count from its opening: 80 health here and 100 at the
        // exit is a gain of 20.
        gameplay->OpenDoor();
        G().Engine().RunFrames(2);
    }
    // The hero walks out: disabled at the exit, the panel asked for.
    void ReachTheExit() {
        hero->EnablePlayer(false);
        gameplay->EnableAdPanel();
        G().Engine().RunFrames(1);
    }
    // Gives empty text both when the card object does not exist and when it or a parent is
    // inactive, so a hidden card can be checked without touching its component.
    std::string CardText(const std::string& card) {
        Platform::GameObject* go = G().Object(card);
        return go != nullptr && go->ActiveInHierarchy() ? go->GetComponent<MidLevelRewardCardUI>()->Text()
                                                        : "";
    }
    // Waits up to 300 frames for two things at once: a scene with another name than sceneAtWin,
    // and an active RuntimePanel in it.
    bool NextLevelLoaded() {
        return G().Engine().RunUntil(
            [&] { return G().Engine().ActiveScene().Name() != sceneAtWin && G().IsActive("RuntimePanel"); },
            300);
    }
    UI::MidLevelRewardPanel& Panel() {
        return *G().Object("MidLevelRewardPanel")->GetComponent<UI::MidLevelRewardPanel>();
    }

    ShippedGame& G() { return *shipped; }
    // Held by pointer so that a test can destroy one game and start a fresh one between its cases.
    std::unique_ptr<ShippedGame> shipped = std::make_unique<ShippedGame>();
    GamePlayManager* gameplay = nullptr;
    Player* hero = nullptr;
    Economy::CurrencyManager* currency = nullptr;
    int savedCoins = 0;
    std::string sceneAtWin;
};

// The same gains meet both buttons: Keep must carry 100 health and 500 more coins into the next
// level, Skip must put back 80 health and the coins counted before the door opened.
TEST_F(MidLevelRewardTest, GainsAfterTheDoorOpensAreListedAndKeptByACompletedAdOrGivenUpBySkip) {
    struct Case {
        const char* button;
        bool kept;
    };
    for (const Case c : {Case{"KeepButton", true}, Case{"SkipButton", false}}) {
        SCOPED_TRACE(c.button);
        // Reset first, because a plain assignment would build the new game while the old one still
        // exists, and both would meet in the singletons reached through Instance().
        shipped.reset();
        shipped = std::make_unique<ShippedGame>();
        WinAndOpenTheDoor(3, 80);
        sceneAtWin = G().Engine().ActiveScene().Name();
        // Going from 80 to 100 health gives the card text "20 HP". The 500 coins are added with
        // the flag false, which leaves the stored count for the decision to settle.
        hero->SetHealth(100);
        currency->AddCoins(500, false);
        std::vector<bool> decisions;
        Panel().OnRewardDecided.Subscribe([&](bool kept) { decisions.push_back(kept); });

        ReachTheExit();
        ASSERT_TRUE(G().IsActive("MidLevelRewardPanel"));
        EXPECT_EQ(CardText("healthRewardCardInfo"), "20 HP");
        EXPECT_EQ(CardText("coinsRewardCardInfo"), "500 Coins");
        EXPECT_EQ(CardText("weaponRewardCardInfo"), "");
        ASSERT_TRUE(G().Tap(c.button));
        // After the first tap neither button may answer, otherwise one opening could report two
        // decisions and the size check below would fail.
        EXPECT_FALSE(G().Tap("KeepButton") || G().Tap("SkipButton")) << "one decision per opening";
        ASSERT_TRUE(NextLevelLoaded());
        G().Engine().RunFrames(2);

        ASSERT_EQ(decisions.size(), 1u);
        EXPECT_EQ(decisions[0], c.kept);
        EXPECT_FALSE(G().IsActive("MidLevelRewardPanel"));
        EXPECT_EQ(hero->GetCurrentHealth(), c.kept ? 100 : 80);
        EXPECT_EQ(currency->GetCoins(), savedCoins + (c.kept ? 500 : 0));
        // Reads the store itself and not the manager, since kept coins must also have been saved.
        // A missing key would read as -1 and fail.
        EXPECT_EQ(G().save->GetInt("coinsAvailable", -1), savedCoins + (c.kept ? 500 : 0));
        EXPECT_FALSE(RewardMidLevelSystem::Instance()->IsRewardModeActive());
    }
}

TEST_F(MidLevelRewardTest, WithNothingGainedOrOnALevelThatIsNoRewardLevelThePanelStaysShutAndTheHeroGoesOn) {
    struct Case {
        int level;  // won
        bool gain;
        int healthAfter;
    };
    // Winning level 7 turns no reward on: gains made after the door opened are still taken back.
    for (const Case c : {Case{3, false, 70}, Case{7, true, 70}}) {
        SCOPED_TRACE(c.level);
        shipped.reset();
        shipped = std::make_unique<ShippedGame>();
        WinAndOpenTheDoor(c.level, 70);
        sceneAtWin = G().Engine().ActiveScene().Name();
        // In the level 7 case 95 health against 70 at the door is a gain of 25, with 500 coins on
        // top, yet the next level must start with 70 and savedCoins.
        if (c.gain) {
            hero->SetHealth(95);
            currency->AddCoins(500, false);
        }
        // Counting from before the exit also catches a panel that opens and closes again after the
        // single IsActive check below.
        int shown = 0;
        Panel().OnShown.Subscribe([&] { ++shown; });
        ReachTheExit();
        EXPECT_FALSE(G().IsActive("MidLevelRewardPanel"));
        ASSERT_TRUE(NextLevelLoaded());
        G().Engine().RunFrames(2);
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(hero->GetCurrentHealth(), c.healthAfter);
        EXPECT_EQ(currency->GetCoins(), savedCoins);
    }
}

TEST_F(MidLevelRewardTest, TheWeaponCardShowsTheLastFirearmTakenAlsoTheDefaultOneWhenAPickedUpWeaponRunsOut) {
    // Health stays at 100 and the test adds no coins, which leaves the weapon as the reason for
    // the panel to open.
    WinAndOpenTheDoor(3, 100);
    Weapons::Firearm* start = hero->GetNowFirearm();
    ASSERT_NE(start, nullptr);
    Platform::GameObject* arrow = G().Engine().Content().Template("Bullets/CrossbowArrow");
    ASSERT_NE(arrow, nullptr);
    hero->ChangeBullet(arrow, 0);
    ASSERT_TRUE(G().Engine().RunUntil([&] { return hero->GetNowFirearm() != start; }, 120));
    EXPECT_EQ(Panel().IsHasReward(), true);
    hero->ResetWeapon();  // what the HUD does when the magazine has run down
    // The hero gets the same Firearm object back, so comparing pointers is enough. He ends with
    // the weapon he had at the door and the card still names it: the last change counts, not a
    // difference from the start.
    ASSERT_TRUE(G().Engine().RunUntil([&] { return hero->GetNowFirearm() == start; }, 120));
    ReachTheExit();
    ASSERT_TRUE(G().IsActive("MidLevelRewardPanel"));
    EXPECT_EQ(CardText("weaponRewardCardInfo"), "Pistol");
}

TEST_F(MidLevelRewardTest, TheTreasureBoxesOfARewardLevelStandOnOpenFloorAndPayUnsavedCoins) {
    WinAndOpenTheDoor(3, 100);
    const std::vector<TreasureBox*> boxes = G().Engine().FindObjectsOfType<TreasureBox>();
    ASSERT_GE(boxes.size(), 4u) << "pattern 1 of level 4";
    // Summed from the generator's own event, so the coin check holds whatever amount a box pays.
    int paid = 0;
    G().Object("Pickups")->GetComponent<CoinBoxGenerator>()->OnCoinBoxOpened.Subscribe(
        [&](int c) { paid += c; });
    // The list is taken once, before the first box opens. A box is read before the hero reaches
    // it; after the frames that follow it is gone and its pointer must not be used again.
    for (TreasureBox* box : boxes) {
        // An offset of 0.55 puts the hero at 1.05 over a box at height 0.5, close enough for their
        // colliders to overlap.
        hero->transform().SetPosition(box->transform().Position() + glm::vec3(0, 0.55f, 0));
        G().Engine().RunFrames(3);
    }
    EXPECT_TRUE(G().Engine().FindObjectsOfType<TreasureBox>().empty()) << "every box opened";
    EXPECT_EQ(currency->GetCoins(), savedCoins + paid);
    // No decision has been made yet, so the store must still hold the count from before the door
    // opened.
    EXPECT_EQ(G().save->GetInt("coinsAvailable", -1), savedCoins);
}

TEST_F(MidLevelRewardTest, EveryBoxMarkLiesOnOpenFloorAwayFromSpikesInEveryGameAndBossArena) {
    ASSERT_TRUE(G().Boot());
    // This pointer is used across the scene loads below, which requires the Pickups object to
    // outlive them.
    const CoinBoxGenerator* boxes = G().Object("Pickups")->GetComponent<CoinBoxGenerator>();
    ASSERT_EQ(boxes->coinBoxPatterns.size(), 21u);
    for (const char* arena : {"Game1", "Game2", "Game3", "Boss1", "Boss2"}) {
        SCOPED_TRACE(arena);
        // Turns the digit in the name into a scene index: Game1 gives 2, Game3 gives 4, Boss1
        // gives 5 and Boss2 gives 6. If the scene order changes, the wait for the arena's name
        // below runs out and fails.
        const int index =
            std::string(arena).rfind("Game", 0) == 0 ? 2 + (arena[4] - '1') : 5 + (arena[4] - '1');
        ASSERT_TRUE(G().Engine().LoadScene(index));
        ASSERT_TRUE(G().Engine().RunUntil([&] { return G().Engine().ActiveScene().Name() == arena; }, 120));
        G().Engine().RunFrames(2);
        Platform::GridGraph* grid = G().Engine().GetSystem<Platform::NavigationSystem>().Graph();
        ASSERT_NE(grid, nullptr);
        const std::vector<Spike*> spikes = G().Engine().FindObjectsOfType<Spike>();
        // Crosses the whole pattern list with the arena, so a pattern can be given to another of
        // these arenas without a new check.
        for (std::size_t p = 0; p < boxes->coinBoxPatterns.size(); ++p) {
            for (const auto& mark : boxes->coinBoxPatterns[p]->Children()) {
                const glm::vec3 at = mark->transform().Position();
                int x = 0;
                int z = 0;
                // A mark outside the grid ends the test here, because x and z then name no cell to
                // ask Walkable about.
                ASSERT_TRUE(grid->CellOf(at, x, z)) << "pattern " << p << " " << mark->Name();
                EXPECT_TRUE(grid->Walkable(x, z)) << "pattern " << p << " " << mark->Name();
                for (const Spike* spike : spikes) {
                    // Height is dropped and the distance measured along the floor: a spike 1 by 1
                    // away gives 1.41 and fails, one 1.2 by 1.2 away gives 1.70 and passes.
                    const glm::vec3 d = spike->transform().Position() - at;
                    EXPECT_GT(glm::length(glm::vec2(d.x, d.z)), 1.5f)
                        << "pattern " << p << " " << mark->Name();
                }
            }
        }
    }
}

TEST_F(MidLevelRewardTest, KeepIsUsableOnceTheAdHasLoadedEvenLateAndOnlyACompletedAdKeepsTheGains) {
    struct Case {
        const char* what;
        std::vector<Platform::AdEvent> answer;  // what the ad does once shown
        bool kept;
    };
    const Case cases[] = {
        {"watched to the end", {Platform::AdEvent::UserEarnedReward, Platform::AdEvent::Closed}, true},
        {"closed early", {Platform::AdEvent::Closed}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shipped.reset();
        shipped = std::make_unique<ShippedGame>();
        WinAndOpenTheDoor(3, 80);
        sceneAtWin = G().Engine().ActiveScene().Name();
        const std::string unit =
            Ads::AdsManager::Instance()->AdMobManager()->RewardMidLevelAd()->RewardedUnitId();
        auto& network = G().Engine().GetSystem<Platform::AdNetwork>();
        // Scripted mode comes first so that the events raised here decide what the ad does; the
        // failure then leaves no ad ready, which the assertion below confirms before the panel
        // opens.
        network.SetUnitFillMode(unit, Platform::AdFillMode::Scripted);
        network.Raise(unit, Platform::AdEvent::FailedToLoad);
        G().Engine().RunFrames(1);
        ASSERT_FALSE(Ads::AdsManager::Instance()->IsAdReady(Ads::AdType::MidlLevelAd));
        hero->SetHealth(100);
        std::vector<bool> decisions;
        Panel().OnRewardDecided.Subscribe([&](bool kept) { decisions.push_back(kept); });

        ReachTheExit();
        ASSERT_TRUE(G().IsActive("MidLevelRewardPanel"));
        // The unanswered tap must not count as a decision either: the later tap on Keep has to
        // work, and decisions must end with one entry.
        EXPECT_FALSE(G().Tap("KeepButton")) << "no ad loaded: Keep does not answer";
        network.Raise(unit, Platform::AdEvent::Loaded);
        G().Engine().RunFrames(2);
        ASSERT_TRUE(G().Tap("KeepButton")) << "the ad loaded while the panel was up";
        // The events go out in the listed order, the reward before Closed. With Closed alone the
        // decision is false and health goes back from 100 to 80.
        for (Platform::AdEvent event : c.answer)
            network.Raise(unit, event);
        ASSERT_TRUE(NextLevelLoaded()) << "the hero goes on whatever the ad answered";
        G().Engine().RunFrames(2);
        ASSERT_EQ(decisions.size(), 1u);
        EXPECT_EQ(decisions[0], c.kept);
        EXPECT_EQ(hero->GetCurrentHealth(), c.kept ? 100 : 80);
    }
}

}  // namespace
