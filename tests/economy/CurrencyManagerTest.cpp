// The coin balance against the save store and scene loads: provisional changes last only until the
// next scene has loaded.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "economy/CurrencyManager.h"
#include "flow/ScenesController.h"
#include "support/GameWorld.h"

namespace {

using Economy::CurrencyManager;
using GameTest::GameWorld;

// Booting is enough to write the key: the first scene load stores the balance even though nothing
// has changed it.
TEST(CurrencyManagerTest, AFreshInstallHasNoCoinsAndTheFirstSceneStoresZero) {
    GameWorld world;
    world.Boot();
    ASSERT_NE(CurrencyManager::Instance(), nullptr);
    EXPECT_EQ(CurrencyManager::Instance()->GetCoins(), 0);
    EXPECT_EQ(world.Save().Get("coinsAvailable"), Platform::SaveStore::Value(0));
}

TEST(CurrencyManagerTest, ChangesMadeWithoutSavingAreLostAtTheNextSceneLoad) {
    // Each case starts with 100 coins in the store. balanceBeforeLoad is what the manager reports
    // straight after the change; afterLoad is what both the manager and the store must hold once
    // the next scene has loaded.
    struct Case {
        const char* what;
        std::function<void(CurrencyManager&)> change;
        int balanceBeforeLoad;
        int afterLoad;
    };
    const Case cases[] = {
        {"an unsaved addition", [](CurrencyManager& c) { c.AddCoins(500, false); }, 600, 100},
        {"an unsaved addition saved later",
         [](CurrencyManager& c) {
             // The unsaved 500 survives here because the second call saves the whole balance, 100
             // + 500 = 600, and not just a difference.
             c.AddCoins(500, false);
             c.SetCoins(c.GetCoins(), true);
         },
         600, 600},
        {"a saved removal beyond the balance", [](CurrencyManager& c) { c.RemoveCoins(170, true); }, 0, 0},
        {"an unsaved removal", [](CurrencyManager& c) { c.RemoveCoins(30, false); }, 70, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld world;
        // The balance has to be in the store before booting, since that is when the manager picks
        // it up.
        world.Save().SetInt("coinsAvailable", 100);
        world.BootToMainScene();
        CurrencyManager& coins = *CurrencyManager::Instance();
        int updates = 0;
        // Subscribing after the boot keeps the boot's own announcements out of the count.
        coins.OnUpdateCoins.Subscribe([&] { ++updates; });

        c.change(coins);
        EXPECT_EQ(coins.GetCoins(), c.balanceBeforeLoad);
        EXPECT_GE(updates, 1);
        const int updatesBeforeLoad = updates;
        world.Scenes().LoadMainLevel();
        world.RunUntilLoaded();
        EXPECT_EQ(coins.GetCoins(), c.afterLoad);
        // The -1 default tells a missing key from a stored 0, which the removal beyond the balance
        // expects.
        EXPECT_EQ(world.Save().GetInt("coinsAvailable", -1), c.afterLoad);
        EXPECT_EQ(updates, updatesBeforeLoad + 1) << "the load announces the reloaded balance";
    }
}

TEST(CurrencyManagerTest, ANegativeStoredBalanceIsKeptAsideWithAWarningAndTheGameStartsFromZero) {
    GameWorld world;
    world.Save().SetInt("coinsAvailable", -250);
    // The capture has to exist before Boot, where the warning is raised.
    StorageTest::LogCapture log;
    world.Boot();
    EXPECT_EQ(CurrencyManager::Instance()->GetCoins(), 0);
    EXPECT_EQ(world.Save().Get("coinsAvailable"), Platform::SaveStore::Value(0));
    EXPECT_EQ(world.Save().Get("coinsAvailable.unreadable"), Platform::SaveStore::Value(-250))
        << "the first scene stores 0, but the balance that was there is not lost";
    int warnings = 0;
    // The closing quote is part of the search, so a line that only names
    // 'coinsAvailable.unreadable' is not counted. The level is ignored.
    for (const auto& [level, line] : log.lines)
        warnings += line.find("'coinsAvailable'") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
}

TEST(CurrencyManagerTest, TheBalanceNeverGoesBelowZeroNorWrapsAround) {
    GameWorld world;
    world.Boot();
    CurrencyManager& coins = *CurrencyManager::Instance();
    coins.SetCoins(-5, true);
    EXPECT_EQ(coins.GetCoins(), 0);
    coins.SetCoins(2'000'000'000, false);
    // The sum would be 4,000,000,000, more than a 32-bit int holds, so the balance stops at
    // 2,147,483,647 and does not turn negative.
    coins.AddCoins(2'000'000'000, false);
    EXPECT_EQ(coins.GetCoins(), 2'147'483'647);
    // A balance exactly equal to the price is enough.
    EXPECT_TRUE(coins.IsEnoughCoins(2'147'483'647));
}

}  // namespace
