// The menu manager's switches, the start panel of the main menu and the stand-in level-end panels,
// over a whole small game: the first scene boots, the main scene loads, levels are entered and left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/Door.h"
#include "flow/ExitDoor.h"
#include "flow/GamePlayManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "support/GameWorld.h"
#include "ui/MenuManager.h"
#include "ui/MidLevelRewardPanel.h"
#include "ui/RuntimePanel.h"
#include "ui/StartPanel.h"
#include "ui/screens/MainStartPanel.h"

namespace {

using GameTest::GameWorld;

// Runs a small game in GameWorld and calls the menu manager, the panels and the game's own flow
// directly, then checks which panels are active and what the labels say. Tests that need a saved
// value write it before the boot, and the tests of the level-end panels first start the game and
// load a level. The order of these names is also the order of the flags from PanelStates, so one
// comparison covers the whole set.
const std::vector<std::string> kPanels = {"Start",  "Runtime", "Loading", "Win",
                                          "Defeat", "Revive",  "Reward",  "Talents"};

// Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a function
// that returns a reference.
MenuManager& Menu(GameWorld& world) {
    auto* menu = world.Engine().FindObjectOfType<MenuManager>();
    EXPECT_NE(menu, nullptr);
    return *menu;
}

// The object named `name`, active or not.
Platform::GameObject& Object(GameWorld& world, const std::string& name) {
    Platform::GameObject* found = nullptr;
    world.Engine().ForEachLiveObject(
        [&](Platform::GameObject& object) {
            if (object.Name() == name)
                found = &object;
            // Returning false ends the walk, so the first object with the name is the one
            // returned.
            return found == nullptr;
        },
        true);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

std::string TextOf(GameWorld& world, const std::string& name) {
    return Object(world, name).GetComponent<Platform::Text>()->GetText();
}

// One flag for each name in kPanels, in that order.
std::vector<bool> PanelStates(GameWorld& world) {
    std::vector<bool> states;
    for (const auto& name : kPanels)
        states.push_back(world.IsPanelActive(name));
    return states;
}

TEST(MenuManagerTest, EachSwitchTurnsItsOwnPanelOnAndOffAndNoOther) {
    struct Case {
        const char* panel;
        std::function<void(MenuManager&, bool)> enable;
        // False skips the second half of the check, which switches the panel off again.
        bool closes;  // the revive offer is only ever shown through the menu manager
    };
    const std::vector<Case> cases = {
        {"Runtime", [](MenuManager& m, bool f) { m.EnableRuntimePanel(f); }, true},
        {"Loading", [](MenuManager& m, bool f) { m.EnableLoadingPanel(f); }, true},
        {"Win", [](MenuManager& m, bool f) { m.EnableWinPanel(f); }, true},
        {"Defeat", [](MenuManager& m, bool f) { m.EnableDefeatPanel(f); }, true},
        // The reward panel only shows on a reward level with something to keep.
        {"Reward",
         [](MenuManager& m, bool f) {
             // Reward mode and some coins are set up just for switching on; switching off needs
             // neither.
             if (f) {
                 m.MidLevelRewardPanel()->SetIsRewardModeEnabled(true);
                 m.MidLevelRewardPanel()->SetCoinsRewardCardInfo(500);
             }
             m.EnableAdPanel(f);
         },
         true},
        {"Talents", [](MenuManager& m, bool f) { m.EnabledSelectTalentPanel(f); }, true},
        {"Revive", [](MenuManager& m, bool) { m.ShowRevivePanel(); }, false},
    };
    GameWorld world;
    world.BootToMainScene();
    MenuManager& menu = Menu(world);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Turns off whatever the boot or the previous case left showing, so that any active panel
        // afterwards comes from this switch.
        for (const auto& name : kPanels)
            Object(world, name).SetActive(false);
        std::vector<bool> expected(kPanels.size(), false);
        // Sets the one flag at the panel's place in kPanels; for "Win" that is index 3. A case
        // must use a name from that list, or the index would lie past the end.
        expected[static_cast<std::size_t>(std::find(kPanels.begin(), kPanels.end(), c.panel) -
                                          kPanels.begin())] = true;

        c.enable(menu, true);
        // Compares the full set of flags, so a switch that also turns on a second panel fails
        // here.
        EXPECT_EQ(PanelStates(world), expected);
        if (c.closes) {
            c.enable(menu, false);
            EXPECT_FALSE(world.IsPanelActive(c.panel));
        }
    }
}

TEST(MenuManagerTest, TheHudIsLabelledWithTheCurrentLevelWhicheverWayItIsSwitched) {
    GameWorld world;
    // Saved before the boot, so the level is already there when the game starts.
    world.Save().SetInt("levelNo", 7);
    world.BootToMainScene();
    MenuManager& menu = Menu(world);

    menu.EnableRuntimePanel(true);
    EXPECT_TRUE(world.IsPanelActive("Runtime"));
    EXPECT_EQ(TextOf(world, "currLvlTxt"), "Lvl 7");

    // Blanks the label, so that "Lvl 7" below can only have been written by switching the HUD off.
    Object(world, "currLvlTxt").GetComponent<Platform::Text>()->SetText("");
    menu.EnableRuntimePanel(false);
    EXPECT_FALSE(world.IsPanelActive("Runtime"));
    EXPECT_EQ(TextOf(world, "currLvlTxt"), "Lvl 7");
}

TEST(StartPanelTest, TheMainSceneOpensOnTheStartPanelWithTheLevelAboutToBePlayed) {
    struct Case {
        int savedLevel;  // 0: none saved
        const char* shown;
    };
    for (const Case c : {Case{0, "Level: 1"}, Case{12, "Level: 12"}}) {
        SCOPED_TRACE(c.shown);
        GameWorld world;
        // For 0 nothing is written, which tests a save without the key and not one that holds a
        // zero.
        if (c.savedLevel > 0)
            world.Save().SetInt("levelNo", c.savedLevel);
        // Boots without waiting for the main scene, so the moment before it has loaded can be
        // checked as well.
        world.Boot();
        EXPECT_FALSE(world.IsPanelActive("Start")) << "not over the loading of the main scene";
        world.RunUntilLoaded();
        EXPECT_TRUE(world.IsPanelActive("Start"));
        EXPECT_FALSE(world.IsPanelActive("Runtime"));
        EXPECT_EQ(TextOf(world, "nowLevelText"), c.shown);
    }
}

TEST(StartPanelTest, StartGameLeavesTheMenuForPlayWithTheHudTheOpenExitAndAnEnabledHero) {
    GameWorld world;
    world.BootToMainScene();
    int opened = 0;
    Door* door = world.Engine().FindObjectOfType<Door>();
    ASSERT_NE(door, nullptr);
    // Subscribed before the game starts, so the count shows that the exit opens exactly once.
    door->ExitDoor()->OnOpenDoor.Subscribe([&] { ++opened; });
    auto* hero = world.Engine().FindObjectOfType<Player>();
    ASSERT_FALSE(hero->IsPlayerEnabled());

    world.Engine().FindObjectOfType<StartPanel>(true)->StartGame();
    EXPECT_FALSE(world.IsPanelActive("Start"));
    EXPECT_TRUE(world.IsPanelActive("Runtime"));
    EXPECT_EQ(TextOf(world, "currLvlTxt"), "Lvl 1");
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(hero->IsPlayerEnabled());
}

TEST(StartPanelTest, ShowingTheStartPanelStartsTheMenuMusicUnlessTheSaveTurnedAudioOff) {
    struct Case {
        const char* name;
        // An int and not a bool, because a missing key is a case of its own: the music plays then,
        // as it does for true.
        int audioKey;  // -1: absent, else the stored bool
        bool plays;
    };
    for (const Case c : {Case{"absent", -1, true}, Case{"true", 1, true}, Case{"false", 0, false}}) {
        SCOPED_TRACE(c.name);
        GameWorld world;
        if (c.audioKey >= 0)
            world.Save().SetBool("Audio", c.audioKey == 1);
        world.BootToMainScene();
        const auto* music = Object(world, "GamePlayManager").GetComponent<Platform::AudioSource>();
        // Stops any music the boot has started, so that IsPlaying below reflects just the panel
        // being shown again.
        world.Game().StopMusic();
        Platform::GameObject& start = Object(world, "Start");
        // The panel is already up after the boot, so it must go off and on again to be shown anew.
        start.SetActive(false);
        start.SetActive(true);
        EXPECT_EQ(music->IsPlaying(), c.plays);
    }
}

TEST(MainStartPanelTest, ThePlayControlIsReportedToAnalyticsAndDoesNothingElse) {
    GameWorld world;
    world.BootToMainScene();
    // Drops what the boot recorded, so the comparison below is with this one call.
    world.timeline.clear();
    world.Engine().FindObjectOfType<UI::Screens::MainStartPanel>(true)->PlayButton();
    EXPECT_EQ(world.timeline, (std::vector<std::string>{"analytics play_button_tapped"}));
    // Leaving the menu is the work of StartGame on the start panel; this control on its own
    // changes no panel.
    EXPECT_TRUE(world.IsPanelActive("Start"));
    EXPECT_FALSE(world.IsPanelActive("Runtime"));
}

TEST(StartPanelTest, BackInTheMenuTheStartPanelShowsAgainWithTheNewLevel) {
    GameWorld world;
    world.BootToMainScene();
    world.Engine().FindObjectOfType<StartPanel>(true)->StartGame();
    // Goes on from the main scene into the first level, which has to be loaded before it can be
    // won.
    world.Game().ContinueGame();
    world.RunUntilLoaded();
    world.Game().GameWon();
    // The level number does not go up with GameWon itself, so the test waits up to 120 frames for
    // it before leaving for the menu.
    world.RunUntil([&] { return world.Game().GetCurrLevel() == 2; }, 120);

    world.Game().LoadMenuScene();
    world.RunFrames(1);
    EXPECT_FALSE(world.IsPanelActive("Start")) << "only once the main scene is in";
    world.RunUntilLoaded();
    EXPECT_EQ(world.ActiveScene(), "Main");
    EXPECT_TRUE(world.IsPanelActive("Start"));
    EXPECT_EQ(TextOf(world, "nowLevelText"), "Level: 2");
}

TEST(LevelEndPanelsTest, TheWinPanelTakesTheHudAwayResetAndGivesItBackWhenItCloses) {
    GameWorld world;
    world.BootToMainScene();
    world.Engine().FindObjectOfType<StartPanel>(true)->StartGame();
    world.Game().ContinueGame();
    world.RunUntilLoaded();
    auto* hud = world.Engine().FindObjectOfType<RuntimePanel>(true);
    // Half full, so a value of 0 later proves a reset and not a bar that was never filled.
    hud->SetRuntimeProgressBar(0.5f);

    world.Game().GameWon();
    world.RunUntil([&] { return world.IsPanelActive("Win"); }, 240);
    EXPECT_FALSE(world.IsPanelActive("Runtime"));
    EXPECT_EQ(hud->ProgressValue(), 0.0f);

    // Closing the win panel is enough to bring the HUD back; no switch for the HUD is called here.
    Menu(world).EnableWinPanel(false);
    EXPECT_TRUE(world.IsPanelActive("Runtime"));
}

TEST(LevelEndPanelsTest, TheDefeatPanelTakesTheHudAwayReset) {
    GameWorld world;
    world.BootToMainScene();
    world.Engine().FindObjectOfType<StartPanel>(true)->StartGame();
    world.Game().ContinueGame();
    world.RunUntilLoaded();
    auto* hud = world.Engine().FindObjectOfType<RuntimePanel>(true);
    hud->SetRuntimeProgressBar(0.5f);

    world.Game().GameOver();
    // Checked with no frames in between: the defeat panel is up as soon as GameOver returns,
    // unlike the win panel, which has to be waited for.
    EXPECT_TRUE(world.IsPanelActive("Defeat"));
    EXPECT_FALSE(world.IsPanelActive("Runtime"));
    EXPECT_EQ(hud->ProgressValue(), 0.0f);
}

}  // namespace
