// The session controller over whole levels: the first scene boots, the main scene loads, levels are
// entered, won and lost, and what the game did is read from its timeline, panels, lights and save.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/CurrencyManager.h"
#include "flow/Door.h"
#include "flow/ExitDoor.h"
#include "flow/GamePlayManager.h"
#include "flow/ScenesController.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "game_data/PlayerData.h"
#include "generators/EnemyGenerator.h"
#include "pickups/RewardMidLevelSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "player/Player.h"
#include "support/GameWorld.h"
#include "ui/MidLevelRewardPanel.h"

namespace {

using GameTest::GameWorld;
using GameTest::WorldOptions;

// Enters the current level from wherever the hero is and waits for its scene.
void EnterLevel(GameWorld& world) {
    // ContinueGame only starts the load: the loading panel shows at once, but the hero, the door
    // and the lines of the new level come later. Without the wait a test would still be looking at
    // the old scene.
    world.Game().ContinueGame();
    world.RunUntilLoaded();
}

// Wins the current level and waits until the level number has advanced.
void WinLevel(GameWorld& world) {
    // The number is read before GameWon because it advances about a second after that call. This
    // returns before the win panel is due at 2.5 seconds. It needs a level whose number can
    // advance: at level 1,000,000 a win leaves the number as it is and the condition never holds.
    const int level = world.Game().GetCurrLevel();
    world.Game().GameWon();
    world.RunUntil([&] { return world.Game().GetCurrLevel() == level + 1; }, 120);
}

bool IsBossScene(const std::string& name) {
    // Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
    // test: "Boss2" passes, while a name with "Boss" further in does not.
    return name.rfind("Boss", 0) == 0;
}

// Drops the progress reports between load start and load complete, so that exact comparisons of a
// timeline don't depend on how many there were. The order of the other lines is kept.
std::vector<std::string> WithoutLoadingReports(const std::vector<std::string>& timeline) {
    std::vector<std::string> out;
    for (const auto& line : timeline)
        if (line.rfind("Load Loading", 0) != 0)
            out.push_back(line);
    return out;
}

std::string SceneOf(const std::string& line) {
    // Takes the last word, so "Load Start Main" gives "Main". With no space in the line, rfind
    // returns npos, npos + 1 wraps to 0, and the whole line comes back.
    return line.substr(line.rfind(' ') + 1);
}

TEST(GamePlayManagerTest, AFreshInstallStartsAtLevelOneInTheMainSceneWithLightZeroSaved) {
    GameWorld world;
    // Set to a value other than 60 first, so that the 60 found after boot must have been set by
    // the game.
    world.Engine().time().targetFrameRate = -1;
    world.BootToMainScene();

    EXPECT_EQ(world.Game().GetCurrLevel(), 1);
    EXPECT_EQ(world.Engine().time().targetFrameRate, 60);
    // Level 1 is what a missing key means; the number is written by a win, not by booting.
    EXPECT_FALSE(world.Save().HasKey("levelNo"));
    // The fallback -1 differs from the expected 0, so a missing key fails here instead of passing
    // as light zero.
    EXPECT_EQ(world.Save().GetInt("indexDirectionlights", -1), 0);
    EXPECT_TRUE(world.Save().HasKey("newLevel"));
    EXPECT_TRUE(world.Save().GetBool("newLevel", false));
    // The record of a level is made when that level is entered, so the main scene leaves none.
    EXPECT_FALSE(world.Save().HasKey("LevelsData"));
    EXPECT_EQ(world.ActiveLight(), 0);
    EXPECT_EQ(world.Engine().Find("Directional Light"), nullptr) << "the scene's own light gives way";
    EXPECT_FALSE(world.IsPanelActive("Loading"));
    EXPECT_FALSE(world.IsPanelActive("Runtime"));
    EXPECT_EQ(WithoutLoadingReports(world.timeline),
              (std::vector<std::string>{"Load Start Main", "Load Complete Main", "UpdateDoor"}));
    // The flag reads the other way round from its name: true means a revive may still be offered.
    // Revive() turns it false and a defeat turns it true again.
    EXPECT_TRUE(GameDataManager::GetGameSessionData().IsPlayerHasUseRevive());
}

TEST(GamePlayManagerTest, StartGameShowsTheHudOpensTheMainExitAndEnablesTheHero) {
    GameWorld world;
    world.BootToMainScene();
    int opened = 0;
    Door* door = world.Engine().FindObjectOfType<Door>();
    ASSERT_NE(door, nullptr);
    // Subscribed after boot and before StartGame, so the one opening counted below comes from
    // StartGame.
    door->ExitDoor()->OnOpenDoor.Subscribe([&] { ++opened; });
    world.Game().StartGame();
    EXPECT_TRUE(world.IsPanelActive("Runtime"));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(world.Engine().FindObjectOfType<Player>()->IsPlayerEnabled());
}

TEST(GamePlayManagerTest, LevelsThatAreMultiplesOfTheBossScheduleLoadBossScenes) {
    struct Case {
        int level;
        bool boss;
    };
    // 5, 10 and 15 are boss levels; 4 and 11 sit next to them and show that the neighbours stay
    // ordinary.
    for (const Case c : {Case{4, false}, Case{5, true}, Case{10, true}, Case{11, false}, Case{15, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameWorld world;
        // The save is filled before boot because the controller takes its level from it while
        // starting.
        world.Save().SetInt("levelNo", c.level);
        world.BootToMainScene();
        EnterLevel(world);
        EXPECT_EQ(IsBossScene(world.ActiveScene()), c.boss) << world.ActiveScene();
        // The main scene raises no StartPlay, so the single entry of an ordinary level comes from
        // entering it. An exact count also catches the event being raised twice.
        const bool played = std::count(world.timeline.begin(), world.timeline.end(), "StartPlay") == 1;
        EXPECT_EQ(played, !c.boss) << "boss scenes never raise OnStartPlay";
        // The check is limited to boss levels because an ordinary even level, such as 4 here, does
        // offer a talent on its first visit.
        EXPECT_FALSE(c.boss && world.IsPanelActive("Talents")) << "boss scenes never offer a talent";
    }
}

TEST(GamePlayManagerTest, EnteringALevelReportsEachLoadStateInOrder) {
    GameWorld world;
    world.Save().SetInt("levelNo", 3);
    world.BootToMainScene();
    // A kill is counted in advance, so that the zero read below proves a reset and not merely a
    // counter that was never used.
    GameDataManager::GetGameSessionData().LevelSessionData().AddDestroyedMonster();
    world.timeline.clear();

    world.Game().ContinueGame();
    EXPECT_TRUE(world.IsPanelActive("Loading")) << "the loading panel shows at load start";
    EXPECT_FALSE(world.IsPanelActive("Runtime"));
    // Read before any frame has run, which places the reset of the session counters in
    // ContinueGame itself and not at the end of the load.
    EXPECT_EQ(GameDataManager::GetGameSessionData().LevelSessionData().CountMonsterDestroyed(), 0);
    world.RunUntilLoaded();

    const auto timeline = WithoutLoadingReports(world.timeline);
    // Must stop the test on failure, since the next line reads element 0 of the vector.
    ASSERT_EQ(timeline.size(), 6u);
    // The test doesn't fix which scene level 3 uses. It takes the name from the first entry and
    // then requires the load complete entry to carry the same one.
    const std::string scene = SceneOf(timeline[0]);
    EXPECT_EQ(timeline,
              (std::vector<std::string>{"Load Start " + scene, "StartChangeLevel", "Load Complete " + scene,
                                        "UpdateDoor", "StartPlay", "analytics lvl_start 3"}));
    EXPECT_FALSE(world.IsPanelActive("Loading"));
    EXPECT_TRUE(world.IsPanelActive("Runtime"));
    EXPECT_EQ(world.Engine().Find("Player")->transform().Position(), glm::vec3(0.0f, 1.05f, -3.25f));
}

TEST(GamePlayManagerTest, TheFirstVisitOfALevelCreatesItsRecordAndEvenLevelsOfferATalent) {
    struct Case {
        int level;
        const char* stored;  // LevelsData before the visit; null: none
        bool offered;
        const char* after;
    };
    // Level 4 offers a talent and stays false until one is taken. Level 3 has nothing to offer and
    // is recorded as true straight away. Level 10 is even but a boss level, so it makes no offer
    // and yet is recorded as false.
    const Case cases[] = {
        {4, nullptr, true, R"([{"LevelName":"Level 4","IsTakedTalent":false}])"},
        {3, nullptr, false, R"([{"LevelName":"Level 3","IsTakedTalent":true}])"},
        {4, R"([{"LevelName":"Level 4","IsTakedTalent":true}])", false,
         R"([{"LevelName":"Level 4","IsTakedTalent":true}])"},
        {10, nullptr, false, R"([{"LevelName":"Level 10","IsTakedTalent":false}])"},  // a boss level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.stored ? " already recorded" : ""));
        GameWorld world;
        world.Save().SetInt("levelNo", c.level);
        if (c.stored != nullptr)
            world.Save().SetString("LevelsData", c.stored);
        world.BootToMainScene();
        EnterLevel(world);
        EXPECT_EQ(world.IsPanelActive("Talents"), c.offered);
        // Comparing the whole stored text also shows that visiting a recorded level neither adds a
        // second entry nor resets its flag.
        EXPECT_EQ(world.StoredText("LevelsData"), c.after);
        EXPECT_EQ(world.Game().CurrentLevelData().LevelName, "Level " + std::to_string(c.level));
    }
}

TEST(GamePlayManagerTest, AWinSavesTheLevelAfterOneSecondAndShowsTheWinPanelAfterTwoAndAHalf) {
    GameWorld world;
    world.Save().SetInt("levelNo", 3);
    world.BootToMainScene();
    EnterLevel(world);
    world.timeline.clear();

    world.Game().GameWon();
    // The analytics line is sent inside GameWon, while "Win" is raised together with the save a
    // second later. Before any time has run, the timeline therefore holds this one entry.
    EXPECT_EQ(world.timeline,
              (std::vector<std::string>{"analytics lvl_complite 3 kills 0 coins 0 revives 0 hearts 0"}));
    world.RunSeconds(0.95);
    EXPECT_EQ(world.Save().GetInt("levelNo", -1), 3) << "not saved before one second";
    EXPECT_EQ(world.Game().GetCurrLevel(), 3);
    world.RunSeconds(0.1);
    EXPECT_EQ(world.Save().GetInt("levelNo", -1), 4);
    EXPECT_EQ(world.timeline.back(), "Win");
    // A win marks the coming level as new, and this mark is what later permits a rotation of the
    // scenery light.
    EXPECT_TRUE(world.Save().GetBool("newLevel", false));
    // 0.95 + 0.1 + 1.35 makes 2.4 seconds since the win, just short of the panel; the next 0.1
    // reaches 2.5.
    world.RunSeconds(1.35);
    EXPECT_FALSE(world.IsPanelActive("Win")) << "not before 2.5 s";
    world.RunSeconds(0.1);
    EXPECT_TRUE(world.IsPanelActive("Win"));
}

// Levels 1 to 1,000,000 are accepted. A win at the top stays there, and a stored number outside
// the range starts the game at level 1 with the old value kept under a second key.
TEST(GamePlayManagerTest, TheLevelNumberStaysWithinWhatTheStoreReadsBack) {
    struct Case {
        int stored;
        int played;
        int savedAfterWin;
        bool keptAside;
    };
    const Case cases[] = {
        {999'999, 999'999, 1'000'000, false},
        {1'000'000, 1'000'000, 1'000'000, false},  // the last level is won again and again
        {2'147'483'647, 1, 2, true},               // once, the next win wrapped round to -2147483648
        {-3, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameWorld world;
        world.Save().SetInt("levelNo", c.stored);
        world.BootToMainScene();
        EXPECT_EQ(world.Game().GetCurrLevel(), c.played);
        EnterLevel(world);
        world.Game().GameWon();
        // Time is stepped by hand, just past the one-second save. WinLevel waits for the number to
        // grow, which doesn't happen in the case of level 1,000,000.
        world.RunSeconds(1.1);
        EXPECT_EQ(world.Game().GetCurrLevel(), c.savedAfterWin);
        EXPECT_EQ(world.Save().GetInt("levelNo", -1), c.savedAfterWin);
        if (c.keptAside) {
            EXPECT_EQ(world.Save().GetInt("levelNo.unreadable", 0), c.stored);
        } else {
            // A number in range must not be copied aside, even when it is the highest one allowed.
            EXPECT_FALSE(world.Save().HasKey("levelNo.unreadable"));
        }
    }
}

TEST(GamePlayManagerTest, StoppingTheMusicCancelsAPendingWinPanel) {
    GameWorld world;
    world.BootToMainScene();
    EnterLevel(world);
    // WinLevel returns about one second after the win, when the panel still has some 1.5 seconds
    // to go. StopMusic therefore meets a pending panel, and the three seconds that follow run well
    // past its time.
    WinLevel(world);
    world.Game().StopMusic();
    world.RunSeconds(3);
    EXPECT_FALSE(world.IsPanelActive("Win"));
}

// One world is played through 17 levels, because the light index and the new-level mark have to
// carry over from one win to the next.
TEST(GamePlayManagerTest, TheSceneryLightRotatesOnEnteringLevelsSevenTwelveSeventeenOnlyOncePerWin) {
    GameWorld world;
    world.BootToMainScene();
    std::vector<std::pair<int, int>> lights;  // level, active light when it had loaded
    for (int level = 1; level <= 17; ++level) {
        ASSERT_EQ(world.Game().GetCurrLevel(), level);
        EnterLevel(world);
        // The light is noted after the load, before the win, so each pair tells which light the
        // level was played in.
        lights.emplace_back(level, world.ActiveLight());
        if (level == 7) {
            // A defeat and a replay of the same level: no second rotation.
            world.Game().GameOver();
            // Loads the same level again with no win in between. The mark was cleared when level 7
            // was first entered, so the light has to stay at 1.
            world.Game().ReloadCurrScene();
            world.RunUntilLoaded();
            EXPECT_EQ(world.ActiveLight(), 1) << "replaying level 7";
            // The fallback is true, so a missing key would fail: the mark must really be stored as
            // false.
            EXPECT_FALSE(world.Save().GetBool("newLevel", true));
        }
        WinLevel(world);
    }
    const std::vector<std::pair<int, int>> expected{{1, 0},  {2, 0},  {3, 0},  {4, 0},  {5, 0},  {6, 0},
                                                    {7, 1},  {8, 1},  {9, 1},  {10, 1}, {11, 1}, {12, 2},
                                                    {13, 2}, {14, 2}, {15, 2}, {16, 2}, {17, 0}};
    EXPECT_EQ(lights, expected);
    // The lights go 0, 1, 2 and back to 0 at level 17, and the saved index wraps with them.
    EXPECT_EQ(world.Save().GetInt("indexDirectionlights", -1), 0);
}

TEST(GamePlayManagerTest, EnteringLevelSixLeavesTheLightOfTheMainScene) {
    struct Case {
        int level;
        int lightWhileLoading;
    };
    // The saved light is 1 while the main scene shows 0. Entering level 5 switches to the saved
    // light as the load begins; entering level 6 makes no switch, so 0 stays.
    for (const Case c : {Case{5, 1}, Case{6, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameWorld world;
        world.Save().SetInt("levelNo", c.level);
        world.Save().SetInt("indexDirectionlights", 1);
        // With the mark off no rotation can take place, so the light seen below is either the
        // saved one or the one left by the main scene.
        world.Save().SetBool("newLevel", false);
        world.BootToMainScene();
        ASSERT_EQ(world.ActiveLight(), 0) << "the main scene always shows light 0";
        world.Game().ContinueGame();
        EXPECT_EQ(world.ActiveLight(), c.lightWhileLoading);
    }
}

TEST(GamePlayManagerTest, AReviveIsOfferedOncePerDefeat) {
    WorldOptions options;
    options.reviveAdReady = true;
    GameWorld world(options);
    world.Save().SetInt("levelNo", 2);
    world.BootToMainScene();
    EnterLevel(world);
    world.timeline.clear();

    world.Game().GameOver();
    EXPECT_TRUE(world.IsPanelActive("Revive"));
    EXPECT_FALSE(world.IsPanelActive("Defeat"));
    world.Game().Revive();
    EXPECT_FALSE(GameDataManager::GetGameSessionData().IsPlayerHasUseRevive());
    EXPECT_TRUE(world.Engine().FindObjectOfType<Player>()->IsPlayerEnabled());

    // The ad is still ready, but Revive() has used up the offer, so this second death ends in
    // defeat.
    world.Game().GameOver();
    EXPECT_TRUE(world.IsPanelActive("Defeat"));
    // The timeline was cleared before the first death, so this exact match also proves that the
    // first one, answered by a revive, reported neither a loss nor analytics.
    EXPECT_EQ(world.timeline,
              (std::vector<std::string>{"Lose", "analytics lvl_faild 2 kills 0 coins 0 revives 1 hearts 0"}));
    EXPECT_TRUE(GameDataManager::GetGameSessionData().IsPlayerHasUseRevive())
        << "offered again after a defeat";
}

// A revive offer left alone runs out after its countdown (five real seconds by default): then the
// defeat panel shows, once, and the next defeat may offer again.
TEST(GamePlayManagerTest, AReviveOfferThatRunsOutLeadsToOneDefeatAndNeverLoops) {
    WorldOptions options;
    options.reviveAdReady = true;
    options.standInRevivePanel = true;
    GameWorld world(options);
    world.Save().SetInt("levelNo", 2);
    world.BootToMainScene();
    EnterLevel(world);
    world.timeline.clear();

    world.Game().GameOver();
    EXPECT_TRUE(world.IsPanelActive("Revive"));
    EXPECT_FALSE(world.IsPanelActive("Defeat"));
    // 60 * 5 - 10 is 290 frames, about 4.8 seconds at 60 frames a second. The 20 after it make
    // 310, about 5.2, so the two checks stand on either side of the five-second limit.
    world.RunFrames(60 * 5 - 10);
    EXPECT_TRUE(world.IsPanelActive("Revive")) << "still counting down";
    world.RunFrames(20);
    EXPECT_FALSE(world.IsPanelActive("Revive"));
    EXPECT_TRUE(world.IsPanelActive("Defeat"));
    // Six more seconds are longer than another whole countdown, so a second offer that ran out
    // would add another "Lose" to the timeline.
    world.RunFrames(60 * 6);
    EXPECT_EQ(world.timeline,
              (std::vector<std::string>{"Lose", "analytics lvl_faild 2 kills 0 coins 0 revives 0 hearts 0"}));
    EXPECT_TRUE(GameDataManager::GetGameSessionData().IsPlayerHasUseRevive())
        << "offered again after a defeat";
}

TEST(GamePlayManagerTest, WithoutAReadyAdDeathGoesStraightToTheDefeatPanel) {
    GameWorld world;
    world.BootToMainScene();
    EnterLevel(world);
    world.Game().GameOver();
    EXPECT_FALSE(world.IsPanelActive("Revive"));
    EXPECT_TRUE(world.IsPanelActive("Defeat"));
    EXPECT_EQ(std::count(world.timeline.begin(), world.timeline.end(), "Lose"), 1);
}

TEST(GamePlayManagerTest, AWinThatComesAfterTheHeroDiedIsIgnoredAndTheLevelStaysToBeReplayed) {
    GameWorld world;
    world.Save().SetInt("levelNo", 4);
    world.BootToMainScene();
    EnterLevel(world);
    Player* hero = Player::Instance();
    ASSERT_NE(hero, nullptr);
    hero->EnablePlayer(true);
    // No revive ad is ready in a default world, so this death is final. With an offer open, a win
    // would be held back for the answer instead of being ignored.
    hero->Hit(100000);
    ASSERT_LE(hero->GetCurrentHealth(), 0);
    world.timeline.clear();

    world.Game().GameWon();
    // Three seconds cover both the save at one second and the panel at 2.5, so neither is merely
    // late.
    world.RunSeconds(3);
    EXPECT_EQ(world.Save().GetInt("levelNo", -1), 4);
    EXPECT_EQ(world.Game().GetCurrLevel(), 4);
    EXPECT_EQ(std::count(world.timeline.begin(), world.timeline.end(), "Win"), 0);
    EXPECT_FALSE(world.IsPanelActive("Win"));
}

TEST(GamePlayManagerTest, OpeningTheDoorAfterEveryThirdWinTurnsTheRewardModeOn) {
    struct Case {
        int levelWon;
        bool rewardMode;
    };
    // The schedule goes by the level that was won, not the current one: after winning level 3 the
    // number is already 4 when OpenDoor runs, and the mode must still turn on.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{4, false}, Case{6, true}}) {
        SCOPED_TRACE("won level " + std::to_string(c.levelWon));
        GameWorld world;
        world.Save().SetInt("levelNo", c.levelWon);
        world.BootToMainScene();
        EnterLevel(world);
        int opened = 0;
        // Looked up after the level has loaded, because the main scene has a door of its own.
        world.Engine().FindObjectOfType<Door>()->ExitDoor()->OnOpenDoor.Subscribe([&] { ++opened; });
        WinLevel(world);
        EXPECT_EQ(opened, 0) << "the exit stays shut until OpenDoor";
        world.Game().OpenDoor();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(RewardMidLevelSystem::Instance()->RewardPanel()->IsRewardModeEnabled, c.rewardMode);
    }
}

TEST(GamePlayManagerTest, ReplayingALevelRestoresTheGrenadesItStartedWith) {
    GameWorld world;
    world.BootToMainScene();
    EnterLevel(world);
    // The reference is kept across the reload and read again at the end, so the count has to be
    // put back in this same record.
    Weapons::GrenadeData& grenade = GameDataManager::GetPlayerData().NowUsedGrenadeData();
    ASSERT_EQ(grenade.Count, 3);
    // Leaves 3 - 2 = 1, so that the 3 after the replay can't be a count that was never touched.
    grenade.RemoveGrenade(2);
    world.Game().GameOver();
    world.Game().ReloadCurrScene();
    world.RunUntilLoaded();
    EXPECT_EQ(grenade.Count, 3);
    EXPECT_EQ(world.StoredText("GrenadeSaveKey"), R"([{"Key":"Greanade1","Count":3,"UpgradeLevel":1}])");
}

TEST(GamePlayManagerTest, LoadingTheFirstSceneAgainLeavesOneOfEachPersistentManager) {
    GameWorld world;
    world.BootToMainScene();
    GamePlayManager* game = GamePlayManager::Instance();
    ScenesController* scenes = ScenesController::Instance();
    Economy::CurrencyManager* coins = Economy::CurrencyManager::Instance();
    Generators::EnemyGenerator* enemies = Generators::EnemyGenerator::Instance();

    // Scene 0 is the one that brings the managers in, so loading it again puts the instances
    // already running to the test.
    ASSERT_TRUE(world.Engine().LoadScene(0));
    world.RunFrames(2);
    // The pointers must be the old ones: the first instance of each manager survives and keeps its
    // state, and the counts below show that no second object remains beside it.
    EXPECT_EQ(GamePlayManager::Instance(), game);
    EXPECT_EQ(ScenesController::Instance(), scenes);
    EXPECT_EQ(Economy::CurrencyManager::Instance(), coins);
    EXPECT_EQ(Generators::EnemyGenerator::Instance(), enemies);
    EXPECT_EQ(world.Engine().FindObjectsOfType<GamePlayManager>(true).size(), 1u);
    EXPECT_EQ(world.Engine().FindObjectsOfType<ScenesController>(true).size(), 1u);
    EXPECT_EQ(world.Engine().FindObjectsOfType<Economy::CurrencyManager>(true).size(), 1u);
    EXPECT_EQ(world.Engine().FindObjectsOfType<Generators::EnemyGenerator>(true).size(), 1u);

    EnterLevel(world);
    EXPECT_FALSE(IsBossScene(world.ActiveScene()));
}

// The last kill, then a killing hit half a second later (a shot that was already in flight): the level
// stays won, the hero keeps his health, no defeat or revive shows, and the next level is the one after.
TEST(GamePlayManagerTest, AHitAfterTheLastKillCannotLoseTheWonLevel) {
    for (const bool reviveAdReady : {false, true}) {
        SCOPED_TRACE(reviveAdReady ? "revive ad ready" : "no revive ad");
        WorldOptions options;
        options.reviveAdReady = reviveAdReady;
        GameWorld world(options);
        world.Save().SetInt("levelNo", 3);
        world.BootToMainScene();
        EnterLevel(world);
        Player* hero = Player::Instance();
        ASSERT_NE(hero, nullptr);
        hero->EnablePlayer(true);
        const int health = hero->GetCurrentHealth();
        ASSERT_GT(health, 0);
        world.timeline.clear();

        world.Game().GameWon();
        // Half a second falls before the one-second save, so the hit lands while the win is still
        // on its way.
        world.RunSeconds(0.5);
        hero->Hit(100000);
        EXPECT_EQ(hero->GetCurrentHealth(), health);
        world.Game().GameOver();  // even when told directly, a won level is not lost
        // 0.5 + 2.1 makes 2.6 seconds since the win, just past the moment the panel is due.
        world.RunSeconds(2.1);

        EXPECT_TRUE(world.IsPanelActive("Win"));
        EXPECT_FALSE(world.IsPanelActive("Defeat"));
        EXPECT_FALSE(world.IsPanelActive("Revive"));
        EXPECT_EQ(std::count(world.timeline.begin(), world.timeline.end(), "Win"), 1);
        EXPECT_EQ(std::count(world.timeline.begin(), world.timeline.end(), "Lose"), 0);
        EXPECT_EQ(world.Save().GetInt("levelNo", -1), 4);

        // The next level is level 4, and there the hero can be hurt again.
        EnterLevel(world);
        EXPECT_EQ(world.Game().GetCurrLevel(), 4);
        EXPECT_FALSE(world.Game().IsLevelWon());
        // The same hero object is used after the load. Entering the level has ended the won state,
        // so a single point of damage counts again.
        hero->Hit(1);
        EXPECT_LT(hero->GetCurrentHealth(), health);
    }
}

// The hero dies with a revive on offer, then the last enemy dies (a grenade or shot of his in flight).
// Taking the revive grants the win it held; declining drops it and the level is lost.
TEST(GamePlayManagerTest, AWinThatArrivesDuringTheReviveOfferWaitsForItsAnswer) {
    struct Case {
        const char* name;
        bool revive;
        int levelAfter;
        bool winPanel;
        bool defeatPanel;
    };
    for (const Case c : {Case{"revived", true, 5, true, false}, Case{"declined", false, 4, false, true}}) {
        SCOPED_TRACE(c.name);
        WorldOptions options;
        options.reviveAdReady = true;
        GameWorld world(options);
        world.Save().SetInt("levelNo", 4);
        world.BootToMainScene();
        EnterLevel(world);
        Player* hero = Player::Instance();
        ASSERT_NE(hero, nullptr);
        hero->EnablePlayer(true);
        hero->Hit(100000);
        // The hit alone brings up the offer, with no call to GameOver from the test. The rest
        // depends on the offer being open when the win arrives.
        ASSERT_TRUE(world.IsPanelActive("Revive"));
        world.timeline.clear();

        world.Game().GameWon();
        // Longer than both delays of a normal win, so a win that wasn't held would have raised the
        // level by now.
        world.RunSeconds(3);
        EXPECT_EQ(world.Game().GetCurrLevel(), 4) << "held while the offer is open";
        EXPECT_EQ(std::count(world.timeline.begin(), world.timeline.end(), "Win"), 0);

        world.Engine().Find("Revive")->SetActive(false);
        if (c.revive) {
            world.Game().Revive();
            EXPECT_GT(hero->GetCurrentHealth(), 0);
        } else {
            // What the offer does when its countdown runs out.
            GameDataManager::GetGameSessionData().SetIsPlayerHasUseRevive(false);
            // With the flag just set to false this is a final defeat although an ad is ready; left
            // true, the call would make another offer. The held win is dropped, so the level stays
            // at 4.
            world.Game().GameOver();
        }
        // Counted from the answer, not from GameWon: the held win starts its one-second and
        // 2.5-second delays when the revive is taken.
        world.RunSeconds(2.6);
        EXPECT_EQ(world.Game().GetCurrLevel(), c.levelAfter);
        EXPECT_EQ(world.Save().GetInt("levelNo", -1), c.levelAfter);
        EXPECT_EQ(world.IsPanelActive("Win"), c.winPanel);
        EXPECT_EQ(world.IsPanelActive("Defeat"), c.defeatPanel);
        EXPECT_EQ(std::count(world.timeline.begin(), world.timeline.end(), "Win"), c.winPanel ? 1 : 0);
        EXPECT_EQ(std::count(world.timeline.begin(), world.timeline.end(), "Lose"), c.defeatPanel ? 1 : 0);
        if (c.revive) {
            int opened = 0;
            world.Engine().FindObjectOfType<Door>()->ExitDoor()->OnOpenDoor.Subscribe([&] { ++opened; });
            world.Game().OpenDoor();
            EXPECT_EQ(opened, 1) << "the won level's exit opens as after any win";
        }
    }
}

TEST(GamePlayManagerTest, MusicPlaysTheFirstTrackThroughTheControllersSourceUnlessTheAudioKeySaysNo) {
    struct Case {
        const char* name;
        int audioKey;  // -1: absent, else the stored bool
        bool plays;
    };
    for (const Case c : {Case{"absent", -1, true}, Case{"true", 1, true}, Case{"false", 0, false}}) {
        SCOPED_TRACE(c.name);
        GameWorld world;
        if (c.audioKey >= 0)
            world.Save().SetBool("Audio", c.audioKey == 1);
        world.BootToMainScene();
        const auto* source = world.Engine().Find("GamePlayManager")->GetComponent<Platform::AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->IsPlaying(), c.plays);
        const auto& events = world.Engine().GetSystem<Platform::AudioSystem>().Events();
        // Matching the clip, the source and the loop flag leaves out sounds played by other
        // sources and anything played once.
        const auto played = std::count_if(events.begin(), events.end(), [&](const auto& e) {
            return e.kind == Platform::AudioSystem::AudioEvent::Kind::Play && e.clip == "Music/Theme" &&
                   e.source == source->InstanceId() && e.loop;
        });
        // Once as the controller starts, once more as the main scene's start panel shows.
        EXPECT_EQ(played, c.plays ? 2 : 0);

        world.Game().StopMusic();
        EXPECT_FALSE(source->IsPlaying());
        // The key is consulted when the game starts the music by itself; a direct call doesn't
        // look at it, so the "false" case plays here too.
        world.Game().PlayMusic();
        EXPECT_TRUE(source->IsPlaying()) << "asked for directly, it plays whatever the key says";
    }
}

}  // namespace
