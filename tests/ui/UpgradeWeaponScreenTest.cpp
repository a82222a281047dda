// The weapon upgrade screen as the shipped game lays it out: brought up from the main menu's control,
// browsed with its arrows, bought from with its buttons, all tapped through the UI's pointer path.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include <string>
#include <vector>

#include "economy/CurrencyManager.h"
#include "flow/TimeManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/PlayerData.h"
#include "game_data/SaveKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/ShippedGame.h"
#include "ui/StartPanel.h"
#include "ui/screens/upgrade/FirearmsUpgradePanel.h"
#include "ui/screens/upgrade/GrenadeUpgradePanel.h"
#include "ui/screens/upgrade/UpgradeWeaponScreen.h"
#include "ui/screens/upgrade/UpgradeWeaponsTabButton.h"
#include "weapons/FirearmAsset.h"
#include "weapons/GrenadeAsset.h"

namespace {

using UI::Screens::FirearmsUpgradePanel;
using UI::Screens::GrenadeUpgradePanel;
using UI::Screens::UpgradeWeaponPanelType;
using UI::Screens::UpgradeWeaponScreen;

// Boots a complete shipped game for each test and keeps borrowed pointers to the screen and its
// two panels. Both panels are taken from the screen itself, so a test works on the same instances
// that its taps reach.
class UpgradeWeaponScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use the three pointers without null checks.
        ASSERT_TRUE(shipped.Boot());
        ASSERT_TRUE(shipped.engine->RunUntil([&] { return shipped.IsActive("StartPanel"); }, 180));
        screen = shipped.Object("UpgradeWeaponScreen")->GetComponent<UpgradeWeaponScreen>();
        ASSERT_NE(screen, nullptr);
        firearms = screen->Firearms();
        grenades = screen->Grenades();
        ASSERT_NE(firearms, nullptr);
        ASSERT_NE(grenades, nullptr);
    }
    // The time scale is static and outlives the fixture. Several tests end with the screen still
    // open and time at 0, which would otherwise carry over into the next test.
    void TearDown() override { TimeManager::SetTimeScale(1.0f); }

    // Each caller sets the balance before Open(), so the screen is first drawn with the coins that
    // the test is about.
    void Coins(int coins) { Economy::CurrencyManager::Instance()->SetCoins(coins, true); }
    int Balance() const { return Economy::CurrencyManager::Instance()->GetCoins(); }
    // A missing object or text yields a marker such as "<no text UpgradeFirearmName>" instead of a
    // crash, so the failed comparison names what was not found.
    std::string TextOf(const std::string& name) {
        Platform::GameObject* object = shipped.Object(name);
        const Platform::Text* text = object != nullptr ? object->GetComponent<Platform::Text>() : nullptr;
        return text != nullptr ? text->GetText() : "<no text " + name + ">";
    }
    // The name must belong to an existing object with a Button; neither pointer is checked here.
    bool Interactable(const std::string& name) {
        return shipped.Object(name)->GetComponent<Platform::Button>()->Interactable();
    }
    // Filled cells of a bar laid out as five cell images.
    int FilledCells(const std::string& bar) {
        int filled = 0;
        // Cell names count from 1: "UpgradePowerBarCell1" to "UpgradePowerBarCell5". A cell is
        // filled when its sprite is "Circle".
        for (int i = 1; i <= 5; ++i)
            filled +=
                shipped.Object(bar + "Cell" + std::to_string(i))->GetComponent<Platform::Image>()->Sprite() ==
                        "Circle"
                    ? 1
                    : 0;
        return filled;
    }
    // Needs the start panel to be up, which SetUp has waited for. A failed ASSERT leaves this
    // helper but not the calling test, whose later checks still run.
    void Open() {
        ASSERT_TRUE(shipped.Tap("UpgradeMenuButton"));
        ASSERT_TRUE(shipped.IsActive("UpgradeWeaponScreen"));
    }
    Weapons::FirearmData Stored(const std::string& key) {
        if (auto list = GameDataManager::GetFirearmsData())
            for (const auto& data : *list)
                if (data.Key == key)
                    return data;
        // A firearm without a saved record counts as level 1 with no steps bought, so a test that
        // expects "nothing sold" holds whether or not a record exists.
        return {key, 1, 0};
    }

    // Owns the running game. The pointers below lead into its objects and are good for as long as
    // it lives.
    ShippedGame shipped;
    UpgradeWeaponScreen* screen = nullptr;
    FirearmsUpgradePanel* firearms = nullptr;
    GrenadeUpgradePanel* grenades = nullptr;
};

TEST_F(UpgradeWeaponScreenTest, TheMenuControlShowsTheScreenWithGameTimeStoppedAndItsCloseControlRestartsIt) {
    std::vector<float> scales;
    // Subscribed before Open(), so the stop itself is recorded as the first entry.
    const auto id = TimeManager::OnChangeTimeScale.Subscribe([&](float s) { scales.push_back(s); });
    Open();
    EXPECT_EQ(TimeManager::NowTimeScale(), 0.0f);
    EXPECT_TRUE(shipped.IsActive("FirearmsUpgradePanel"));
    EXPECT_FALSE(shipped.IsActive("GrenadeUpgradePanel"));
    EXPECT_FALSE(Interactable("FirearmsTabButton")) << "the open tab is selected";
    EXPECT_EQ(TextOf("UpgradeFirearmName"), "Pistol");
    EXPECT_EQ(TextOf("UpgradeFirearmLevel"), "Level: 1");

    ASSERT_TRUE(shipped.Tap("GrenadesTabButton"));
    EXPECT_EQ(screen->NowOpenPanel(), UpgradeWeaponPanelType::Grenade);
    EXPECT_TRUE(shipped.IsActive("GrenadeUpgradePanel"));
    EXPECT_FALSE(shipped.IsActive("FirearmsUpgradePanel"));
    EXPECT_FALSE(Interactable("GrenadesTabButton"));
    EXPECT_TRUE(Interactable("FirearmsTabButton"));
    // Tap reports false when the button does not accept the click, which shows the selected tab is
    // off for the pointer too.
    EXPECT_FALSE(shipped.Tap("GrenadesTabButton")) << "a selected tab takes no click";

    ASSERT_TRUE(shipped.Tap("UpgradeCloseButton"));
    EXPECT_FALSE(shipped.IsActive("UpgradeWeaponScreen"));
    EXPECT_TRUE(shipped.IsActive("MainStartPanel"));
    EXPECT_EQ(TimeManager::NowTimeScale(), 1.0f);
    // Exactly two changes are allowed, one stop and one restart. A change of scale on the tab
    // switch in between would add an entry and fail here.
    EXPECT_EQ(scales, (std::vector<float>{0.0f, 1.0f}));
    // The event is static while the handler refers to the local vector, so the handler has to go
    // before the vector does.
    TimeManager::OnChangeTimeScale.Unsubscribe(id);
}

TEST_F(UpgradeWeaponScreenTest, StartingTheGameWhileTheScreenIsUpLetsTimeRunAndTheScreenStaysClosed) {
    Open();
    shipped.Object("StartPanel")->GetComponent<StartPanel>()->StartGame();
    shipped.engine->RunFrames(1);
    EXPECT_EQ(TimeManager::NowTimeScale(), 1.0f);
    // Looks at the screen's own flag, not at whether it can be seen: a screen hidden merely
    // because its parent is hidden would reappear with the menu.
    EXPECT_FALSE(screen->gameObject().ActiveSelf()) << "it does not come back with the menu";
}

TEST_F(UpgradeWeaponScreenTest, TheArrowsWrapRoundBothCataloguesAtBothEnds) {
    Open();
    const int countFirearms = firearms->CountFirearms();
    ASSERT_GE(countFirearms, 4);
    // The catalogue opens on index 0, so one step back must land on count - 1, and the step
    // forward after it must return to 0.
    ASSERT_TRUE(shipped.Tap("FirearmPrevButton"));
    EXPECT_EQ(firearms->NowSelectIndexFirearms(), countFirearms - 1) << "previous on the first: the last";
    ASSERT_TRUE(shipped.Tap("FirearmNextButton"));
    EXPECT_EQ(firearms->NowSelectIndexFirearms(), 0) << "next on the last: the first";
    EXPECT_EQ(TextOf("UpgradeFirearmName"), "Pistol");

    ASSERT_TRUE(shipped.Tap("GrenadesTabButton"));
    const int countGrenades = grenades->CountGrenades();
    ASSERT_GE(countGrenades, 2);
    // Taps count - 1 times, which ends on the last grenade without wrapping; the next tap is the
    // one that wraps.
    for (int i = 1; i < countGrenades; ++i)
        ASSERT_TRUE(shipped.Tap("GrenadeNextButton"));
    EXPECT_EQ(grenades->NowSelectIndexGrenades(), countGrenades - 1);
    ASSERT_TRUE(shipped.Tap("GrenadeNextButton"));
    EXPECT_EQ(grenades->NowSelectIndexGrenades(), 0);
    ASSERT_TRUE(shipped.Tap("GrenadePrevButton"));
    EXPECT_EQ(grenades->NowSelectIndexGrenades(), countGrenades - 1);
}

TEST_F(UpgradeWeaponScreenTest, ThePriceFollowsTheStepsBoughtSoFar) {
    // The pistol: 100, then 50 more per step; 5 steps per completed level.
    struct Case {
        int level;
        int upgradeLevel;
        int price;
    };
    // Steps bought are (level - 1) * 5 + upgradeLevel, and the price is 100 + 50 * steps. Level 2
    // with 0 gives 5 steps and 350; level 3 with 2 gives 12 steps and 700. The pair {1, 4} and {2,
    // 0} checks that the price keeps climbing across a level change.
    for (const Case c : {Case{1, 0, 100}, Case{1, 4, 300}, Case{2, 0, 350}, Case{3, 2, 700}}) {
        // Saved while the screen is closed, so the following Show() has to pick up the new record;
        // Close() readies the screen for the next case.
        GameDataManager::SaveFirearm({"Pistol", c.level, c.upgradeLevel});
        screen->Show();
        EXPECT_EQ(TextOf("UpgradeFirearmPrice"), std::to_string(c.price)) << c.level << "/" << c.upgradeLevel;
        screen->Close();
    }
}

TEST_F(UpgradeWeaponScreenTest, UpgradingFromTheLastStepOfALevelStartsTheNextWithOneCell) {
    // Four of level 1's five steps are bought, so the next purchase is the fifth: it completes the
    // level and resets the step count to 0.
    GameDataManager::SaveFirearm({"Pistol", 1, 4});
    Coins(1000);
    Open();
    // A bar shows one cell more than the steps bought in the level: 4 steps fill 5 cells here, and
    // 0 steps fill 1 cell after the purchase.
    EXPECT_EQ(FilledCells("UpgradePowerBar"), 5);
    EXPECT_EQ(FilledCells("UpgradeBulletsBar"), 5) << "the pistol's bullets are endless";
    std::vector<UI::Screens::FirearmUpgradePurchase> sold;
    firearms->OnUpgradePurchased.Subscribe(
        [&](const UI::Screens::FirearmUpgradePurchase& p) { sold.push_back(p); });
    ASSERT_TRUE(shipped.Tap("UpgradeButton"));
    EXPECT_EQ(Stored("Pistol").Level, 2);
    EXPECT_EQ(Stored("Pistol").UpgradeLevel, 0);
    EXPECT_EQ(Balance(), 1000 - 300);
    // Reads the saved balance rather than the one in memory. The default of -1 makes a missing key
    // differ from any balance expected here.
    EXPECT_EQ(GameDataManager::GetInt(SaveKeys::CoinsAvailable, -1), 700);
    EXPECT_EQ(TextOf("UpgradeFirearmLevel"), "Level: 2");
    EXPECT_EQ(FilledCells("UpgradePowerBar"), 1);
    EXPECT_EQ(FilledCells("UpgradeFireRateBar"), 1);
    EXPECT_EQ(TextOf("UpgradeFirearmPrice"), "350");
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0].key, "Pistol");
    // The report mixes two moments: the price is the 300 that was paid, not the 350 now shown,
    // while level, step and balance are those after the purchase.
    EXPECT_EQ(sold[0].price, 300);
    EXPECT_EQ(sold[0].firearmLevel, 2);
    EXPECT_EQ(sold[0].upgradeLevel, 0);
    EXPECT_EQ(sold[0].balance, 700);
}

TEST_F(UpgradeWeaponScreenTest, ShowingTheScreenTwiceAndPressingUpgradeOnceChargesOnePriceForOneStep) {
    Coins(1000);
    Open();
    // Shows a screen that is already open. If that hooked up the button a second time, one tap
    // would buy two steps for 100 + 150 and leave 750 instead of 900.
    screen->Show();
    ASSERT_TRUE(shipped.Tap("UpgradeButton"));
    EXPECT_EQ(Balance(), 900);
    EXPECT_EQ(Stored("Pistol").UpgradeLevel, 1);
}

TEST_F(UpgradeWeaponScreenTest, TooFewCoinsLeaveTheUpgradeButtonOffAndADirectCallBuysNothing) {
    // One coin short of the pistol's first price of 100.
    Coins(99);
    Open();
    EXPECT_FALSE(Interactable("UpgradeButton"));
    // Calling the handler directly goes around the disabled button, so the handler must check the
    // balance itself.
    firearms->UpgradeButtonClick();
    EXPECT_EQ(Balance(), 99);
    EXPECT_EQ(Stored("Pistol").UpgradeLevel, 0);
}

TEST_F(UpgradeWeaponScreenTest, AFirearmComingSoonAndAClosedGrenadeAreNeverSoldEvenWithALargeBalance) {
    Coins(1'000'000);
    Open();
    // Stops at the first firearm marked ComingSoon, so the catalogue has to contain one. The
    // balance is large so that a refusal cannot come from a lack of coins.
    while (firearms->NowSelectFirearmAsset()->FirearmType() != Weapons::FirearmType::ComingSoon)
        ASSERT_TRUE(shipped.Tap("FirearmNextButton"));
    const std::string key = firearms->NowSelectFirearmAsset()->Key();
    EXPECT_FALSE(Interactable("UpgradeButton"));
    EXPECT_FALSE(shipped.Object("UpgradeFirearmGlow")->GetComponent<Platform::Image>()->Enabled());
    firearms->UpgradeButtonClick();

    ASSERT_TRUE(shipped.Tap("GrenadesTabButton"));
    // Steps to the first grenade that is not open; the catalogue must hold one for the loop to
    // end.
    while (grenades->NowSelectGranadeAsset()->IsOpen())
        ASSERT_TRUE(shipped.Tap("GrenadeNextButton"));
    const Assets::GrenadeAsset& closed = *grenades->NowSelectGranadeAsset();
    EXPECT_EQ(TextOf("UpgradeGrenadeName"), "Coming soon!");
    EXPECT_EQ(shipped.Object("UpgradeGrenadeIcon")->GetComponent<Platform::Image>()->Sprite(),
              closed.SilhouetteIcon());
    EXPECT_FALSE(Interactable("BuyGrenadeButton"));
    grenades->BuyButtonCkick();

    EXPECT_EQ(Balance(), 1'000'000);
    EXPECT_EQ(Stored(key).UpgradeLevel, 0);
    // Three is the stock a new game starts with, so an unchanged 3 means the direct call added
    // nothing.
    EXPECT_EQ(GameDataManager::GetPlayerData().NowUsedGrenadeData().Count, 3);
}

TEST_F(UpgradeWeaponScreenTest, BuyingAGrenadeAddsOneToTheShownStockAndChargesItsPriceOnce) {
    Coins(500);
    Open();
    ASSERT_TRUE(shipped.Tap("GrenadesTabButton"));
    const Assets::GrenadeAsset& kind = *grenades->NowSelectGranadeAsset();
    ASSERT_TRUE(kind.IsOpen());
    EXPECT_EQ(TextOf("UpgradeGrenadeName"), kind.GrenadeName() + " (x3)");
    std::vector<UI::Screens::GrenadePurchase> sold;
    grenades->OnGrenadePurchased.Subscribe([&](const UI::Screens::GrenadePurchase& p) { sold.push_back(p); });
    ASSERT_TRUE(shipped.Tap("BuyGrenadeButton"));
    EXPECT_EQ(TextOf("UpgradeGrenadeName"), kind.GrenadeName() + " (x4)");
    EXPECT_EQ(Balance(), 500 - kind.Price());
    EXPECT_EQ(GameDataManager::GetInt(SaveKeys::CoinsAvailable, -1), 500 - kind.Price());
    // Searches the stored text itself, which proves that the new count reached the save and not
    // just the label.
    EXPECT_NE(shipped.save->GetString(SaveKeys::GrenadeSaveKey).find(R"("Count":4)"), std::string::npos);
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0].key, kind.Key());
    EXPECT_EQ(sold[0].count, 4);
    EXPECT_EQ(sold[0].balance, 500 - kind.Price());
}

}  // namespace

namespace {

TEST_F(UpgradeWeaponScreenTest, APurchaseStoresTheLowerBalanceAndTheGoodsInOneTransaction) {
    Coins(1000);
    Open();
    std::vector<bool> inBatch;
    auto& coins = Economy::CurrencyManager::Instance()->OnUpdateCoins;
    // The handler runs at the moment the balance changes and samples whether a batch is open. It
    // is subscribed after Coins(1000), because that change would otherwise add an entry of its
    // own.
    const auto id = coins.Subscribe([&] { inBatch.push_back(shipped.save->InBatch()); });
    ASSERT_TRUE(shipped.Tap("UpgradeButton"));
    ASSERT_TRUE(shipped.Tap("GrenadesTabButton"));
    ASSERT_TRUE(shipped.Tap("BuyGrenadeButton"));
    coins.Unsubscribe(id);
    EXPECT_EQ(inBatch, (std::vector<bool>{true, true}))
        << "each balance is written inside its purchase's batch";
    // The batch must also be closed again once the purchases are done.
    EXPECT_FALSE(shipped.save->InBatch());
}

// The game killed in the middle of a purchase, after the balance was written and before the goods:
// the store keeps neither.
TEST(UpgradeWeaponPurchaseKilledTest, APurchaseKilledBetweenItsWritesKeepsNeitherTheCoinsNorTheGoods) {
    struct Case {
        const char* button;
        // Null when the button is on the firearms tab, which is the one the screen opens with.
        const char* tab;
    };
    for (const Case c : {Case{"UpgradeButton", nullptr}, Case{"BuyGrenadeButton", "GrenadesTabButton"}}) {
        SCOPED_TRACE(c.button);
        // Carries the save path from the child to the parent. Its arrival also tells the parent
        // that the purchase is half done.
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        // The game runs in a separate process, so that SIGKILL can end it with no destructor or
        // other cleanup getting to run.
        const pid_t game = fork();
        ASSERT_GE(game, 0);
        if (game == 0) {
            close(report[0]);
            ShippedGame shipped;
            // The child leaves through _exit, which keeps it out of the remaining tests. The code
            // tells how far it got: 2 for the boot, 3 for reaching the button, 4 for the pipe, 5
            // for a purchase that came back.
            if (!shipped.Boot() ||
                !shipped.engine->RunUntil([&] { return shipped.IsActive("StartPanel"); }, 180))
                _exit(2);
            Economy::CurrencyManager::Instance()->SetCoins(1000, true);
            (void)GameDataManager::GetPlayerData();
            if (!shipped.Tap("UpgradeMenuButton") || (c.tab != nullptr && !shipped.Tap(c.tab)))
                _exit(3);
            const std::string path = shipped.save->Path();
            // Subscribed after the balance was set to 1000, so the first call comes from the
            // purchase.
            Economy::CurrencyManager::Instance()->OnUpdateCoins.Subscribe([&] {
                // Mid-purchase: the lower balance is written, the goods are not yet.
                const auto size = static_cast<std::uint32_t>(path.size());
                // The length goes first, so the parent knows how many bytes of path to read.
                if (write(report[1], &size, sizeof size) != sizeof size ||
                    write(report[1], path.data(), path.size()) != static_cast<ssize_t>(path.size()))
                    _exit(4);
                // Holds the purchase open until the kill. The loop is needed because pause()
                // returns after a handled signal.
                for (;;)
                    pause();
            });
            shipped.Tap(c.button);
            _exit(5);
        }
        // With the parent's write end closed, a child that dies early gives the read an end of
        // file instead of leaving it blocked.
        close(report[1]);
        std::uint32_t size = 0;
        std::string path;
        if (read(report[0], &size, sizeof size) == sizeof size) {
            path.resize(size);
            if (read(report[0], path.data(), size) != static_cast<ssize_t>(size))
                path.clear();
        }
        close(report[0]);
        kill(game, SIGKILL);
        int status = 0;
        // Waits until the child is really gone before its save is opened, and collects the status
        // for the message below.
        waitpid(game, &status, 0);
        ASSERT_FALSE(path.empty()) << "the purchase never began (status " << status << ")";
        {
            // Opened read-only, so the check does not change what the kill left behind. The inner
            // scope releases the store before its directory is removed.
            auto opened = Platform::SaveStore::Open(path, Platform::SaveStore::Access::ReadOnly);
            ASSERT_NE(opened.store, nullptr) << opened.error;
            // An upgrade whose balance had been kept alone would show 900 here.
            EXPECT_EQ(opened.store->GetInt(SaveKeys::CoinsAvailable), 1000);
            EXPECT_FALSE(opened.store->HasKey(SaveKeys::FirearmsData));
            EXPECT_NE(opened.store->GetString(SaveKeys::GrenadeSaveKey).find(R"("Count":3)"),
                      std::string::npos);
        }
        // The killed child could not tidy up, so the parent removes the directory that held the
        // save.
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    }
}

}  // namespace
