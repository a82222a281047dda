// The main menu as the shipped game lays it out, on the real content and a fresh save: the daily
// bonus over the main screen, the tab bar and its three screens, the audio switches on the shipped
// mixer, and the win panel's share and rating prompts. Controls are tapped through the UI's pointer
// path at the centre of their rectangles, so a covered or misbound control fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/CurrencyManager.h"
#include "flow/GamePlayManager.h"
#include "flow/TimeManager.h"
#include "game_data/GameDataManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Deployment.h"
#include "platform/services/Device.h"
#include "platform/ui/Text.h"
#include "support/ShippedGame.h"
#include "ui/WinPanel.h"

namespace {

// Drives the booted game in both fixtures: SetUp waits for the start panel, then each test taps
// named controls and reads the outcome from panel states, the save store, mixer levels and the
// device's action log. The steps of a test build on one another, so a tap depends on the screen
// the earlier ones left open. The fifth-level fixture differs just in the level it boots at. This
// link goes into the deployment settings in SetUp and comes back as the expected end of the shared
// text and as the rating action.
constexpr const char* kWebLink = "https://store.example/details?id=gun.arena";

class MainMenuInTheShippedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shipped.Boot(StartLevel()));
        // Nothing can be tapped before the start panel is up, so the boot gets up to 180 frames to
        // reach it.
        ASSERT_TRUE(engine->RunUntil([&] { return shipped.IsActive("StartPanel"); }, 180));
        Platform::DeploymentSettings settings;
        settings.storeLinks.web = kWebLink;
        engine->GetSystem<Platform::Deployment>().SetSettings(settings);
        // Empties the action log after the boot, so that a later count of one means the tap under
        // test.
        engine->GetSystem<Platform::Device>().ClearActions();
    }
    virtual int StartLevel() const { return 0; }
    float Level(const char* parameter) {
        // Starts at a value none of the tests expect (0, -20 or -80), so a parameter that is not
        // found cannot pass for a real level.
        float db = 99;
        EXPECT_TRUE(
            engine->Content().GetAsset<Platform::AudioMixer>("Audio/MainMixer")->GetFloat(parameter, db));
        return db;
    }
    std::string TextOf(const std::string& name) {
        return shipped.Object(name)->GetComponent<Platform::Text>()->GetText();
    }
    // Other panels have labels of the same names.
    std::string BonusText(const std::string& name) {
        return shipped.Object("DailyBonusPanel")
            ->transform()
            .Find(name)
            ->gameObject()
            .GetComponent<Platform::Text>()
            ->GetText();
    }
    void Slide() { engine->RunFrames(20); }  // longer than a slide of 0.2 real seconds

    ShippedGame shipped;
    // A reference to the pointer itself, not to the engine, so it shows whatever the pointer holds
    // after Boot. It stands after shipped because members are initialised in declaration order.
    std::unique_ptr<Platform::Engine>& engine = shipped.engine;
};

TEST_F(MainMenuInTheShippedGameTest, AFreshSaveGetsTheDailyBonusOnceAndTheClaimPaysAndSavesIt) {
    ASSERT_TRUE(shipped.IsActive("DailyBonusPanel"));
    EXPECT_TRUE(GameDataManager::GetDateTime("LastRewardedTime").has_value()) << "saved as it shows";
    engine->RunFrames(70);
    EXPECT_EQ(BonusText("coinsText"), "100");
    EXPECT_EQ(BonusText("totalCoinsText"), "100");
    EXPECT_EQ(BonusText("coinsMultiplierText"), "x");
    ASSERT_TRUE(shipped.Tap("ClaimBonusButton"));
    EXPECT_FALSE(shipped.IsActive("DailyBonusPanel"));
    EXPECT_FALSE(shipped.Tap("ClaimBonusButton")) << "one claim per showing";
    // The 100 coins must turn up in three places: the manager's balance, the save store and the
    // menu's label. A claim that pays without saving would pass the first check and fail the
    // second.
    EXPECT_EQ(Economy::CurrencyManager::Instance()->GetCoins(), 100);
    EXPECT_EQ(shipped.save->Get("coinsAvailable"), Platform::SaveStore::Value(100));
    EXPECT_EQ(TextOf("MenuCoinsText"), "100");
    EXPECT_TRUE(shipped.Tap("PlayButton")) << "the play control was never covered";
}

TEST_F(MainMenuInTheShippedGameTest,
       TheTabsSlideBetweenTheThreeScreensAndTheUpgradeScreenHoldsTimeOnlyWhileShown) {
    // The two channels rest at different levels, music at 0 and sound at -20, which is what lets
    // the later switch back on tell a restored level from a plain 0.
    EXPECT_EQ(Level("MusicVolume"), 0.0f);
    EXPECT_EQ(Level("SoundVolume"), -20.0f);
    // The switches are stored as the strings "true" and "false", so the expected values are built
    // from std::string and not from a bool.
    EXPECT_EQ(shipped.save->Get("MusicData"), Platform::SaveStore::Value(std::string("true")));
    EXPECT_EQ(shipped.save->Get("SoundData"), Platform::SaveStore::Value(std::string("true")));

    ASSERT_TRUE(shipped.Tap("UpgradeMenuButton"));
    // Time stops with the tap, before the slide is over. The slide still finishes because it runs
    // on real time.
    EXPECT_EQ(TimeManager::NowTimeScale(), 0.0f);
    Slide();
    // Checked after the slide, since the screen being left stays active until the strip has
    // arrived.
    EXPECT_FALSE(shipped.IsActive("MainStartPanel"));
    ASSERT_TRUE(shipped.Tap("SettingsMenuButton"));
    Slide();
    EXPECT_FALSE(shipped.IsActive("UpgradeWeaponScreen"));
    EXPECT_EQ(TimeManager::NowTimeScale(), 1.0f) << "leaving the upgrade screen lets time run";

    ASSERT_TRUE(shipped.Tap("MusicButton"));
    ASSERT_TRUE(shipped.Tap("SoundButton"));
    EXPECT_EQ(Level("MusicVolume"), -80.0f);
    EXPECT_EQ(Level("SoundVolume"), -80.0f);
    EXPECT_EQ(shipped.save->Get("MusicData"), Platform::SaveStore::Value(std::string("false")));
    // Turning sound back on must bring back its own -20, not the 0 that music uses.
    ASSERT_TRUE(shipped.Tap("SoundButton"));
    EXPECT_EQ(Level("SoundVolume"), -20.0f);

    // The tap's result is not checked here; what matters is which screen is showing once a slide
    // would have had time to finish.
    shipped.Tap("ShopMenuButton");
    Slide();
    EXPECT_TRUE(shipped.IsActive("SettingsScreen")) << "a tab that does not work yet opens nothing";
    ASSERT_TRUE(shipped.Tap("MainMenuButton"));
    Slide();
    EXPECT_TRUE(shipped.IsActive("MainStartPanel"));
    EXPECT_FALSE(shipped.IsActive("SettingsScreen"));
    EXPECT_TRUE(shipped.Tap("PlayButton"));
}

// Winning the fifth level: the win panel's continue control hands the player to the rating prompt.
class MainMenuAtTheFifthLevelTest : public MainMenuInTheShippedGameTest {
protected:
    // SetUp reads this through the virtual call, so the boot itself already starts at level 5.
    int StartLevel() const override { return 5; }
};

TEST_F(MainMenuAtTheFifthLevelTest, TheWinPanelSharesTheExactTextAndTheRatingPromptOutlivesIt) {
    ASSERT_TRUE(shipped.Tap("PlayButton"));
    ASSERT_TRUE(shipped.EnterLevel());
    GamePlayManager* game = GamePlayManager::Instance();
    game->GameWon();
    // The win panel does not come up with GameWon itself, so the wait allows up to 240 frames.
    ASSERT_TRUE(engine->RunUntil([&] { return shipped.IsActive("WinPanel"); }, 240));

    ASSERT_TRUE(shipped.Tap("ShareButton"));
    ASSERT_TRUE(shipped.IsActive("SharePanel"));
    ASSERT_TRUE(shipped.Tap("ShareSheetButton"));
    // One tap on the sheet button must make exactly one action. Its text is the sentence with its
    // three trailing spaces and then the link, with nothing between them.
    ASSERT_EQ(engine->GetSystem<Platform::Device>().Actions().size(), 1u);
    EXPECT_EQ(engine->GetSystem<Platform::Device>().Actions()[0].text,
              std::string("Hey, this battle gun game is awesome, check this out.....   ") + kWebLink);
    ASSERT_TRUE(shipped.Tap("ShareCloseButton"));
    EXPECT_FALSE(shipped.IsActive("RuntimePanel")) << "the win panel still holds the HUD";
    EXPECT_TRUE(shipped.IsActive("WinPanel"));

    // Drops the share action, so that the single action counted at the end can only come from the
    // rating prompt.
    engine->GetSystem<Platform::Device>().ClearActions();
    ASSERT_TRUE(shipped.Tap("ContinueButton"));
    ASSERT_TRUE(shipped.IsActive("RateItPanel")) << "the prompt stays when the win panel closes";
    EXPECT_FALSE(shipped.IsActive("WinPanel"));
    ASSERT_TRUE(shipped.Tap("RateStar5"));
    ASSERT_TRUE(shipped.Tap("RateItButton"));
    EXPECT_FALSE(shipped.IsActive("RateItPanel"));
    // The HUD comes back once the prompt is gone: it was still held off after the share panel
    // closed, with the win panel open.
    EXPECT_TRUE(shipped.IsActive("RuntimePanel"));
    EXPECT_TRUE(GameDataManager::GetIsPlayerRatedIt());
    ASSERT_EQ(engine->GetSystem<Platform::Device>().Actions().size(), 1u);
    EXPECT_EQ(engine->GetSystem<Platform::Device>().Actions()[0].text, kWebLink);
}

}  // namespace
