// The upgrade-value rule, the step count, the stats a firearm asset derives from saved progress,
// and the firearm catalogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_data/GameDataManager.h"
#include "platform/content/ContentLibrary.h"
#include "weapons/Bullet.h"
#include "weapons/FirearmAsset.h"
#include "weapons/FirearmsAssetsCollections.h"
#include "weapons/WeaponsArena.h"

namespace {

using Assets::FirearmAsset;
using Assets::FirearmUpgradeData;
using Assets::WeaponUpgradeFloatValue;
using Assets::WeaponUpgradeIntValue;
using Weapons::FirearmData;

// Builds an in-memory record without touching a save store. The functions under test turn its two
// numbers into one count of steps: five for each level above the first, plus the steps inside the
// current level.
FirearmData Progress(int level, int upgradeLevel) {
    FirearmData data;
    data.Key = "Pistol";
    data.Level = level;
    data.UpgradeLevel = upgradeLevel;
    return data;
}

TEST(FirearmUpgradeTest, TheStepCountIsFivePerCompletedLevelPlusTheStepsWithinTheLevel) {
    struct Case {
        int level, upgradeLevel, steps;
    };
    // Level 1 contributes no completed level, so 1/0 is zero steps. 3/2 has two completed levels:
    // 2 x 5 + 2 = 12. 10/4 gives 9 x 5 + 4 = 49.
    for (const Case& c : std::vector<Case>{{1, 0, 0}, {1, 4, 4}, {2, 0, 5}, {3, 2, 12}, {10, 4, 49}})
        EXPECT_EQ(FirearmUpgradeData::GetIncreaseCount(Progress(c.level, c.upgradeLevel)), c.steps)
            << c.level << "/" << c.upgradeLevel;
}

// Chains the two calculations the way a firearm's stats do: progress becomes a step count, and the
// count feeds a value that grows without limit. Each result must stop at the nearest end of int.
TEST(FirearmUpgradeTest, ProgressAtTheTopOfIntSaturatesTheStepCountAndTheMagazineInsteadOfWrapping) {
    // A record made in memory is not held to the store's ranges; its arithmetic still must not wrap.
    const WeaponUpgradeIntValue growing(10, 2, true, 0);
    struct Case {
        int level, upgradeLevel, steps, magazine;
    };
    // 2 with the largest upgrade level would be 5 past the top of int, so the count stays at the
    // top. The fourth row is in range and must stay exact: 999'999 x 5 + 10'000 = 5'009'995 steps,
    // and 10 + 2 x 5'009'995 = 10'020'000 rounds. In the last row the count still fits, but
    // doubling it does not, so the magazine stops at the lowest int. That int is written as a
    // subtraction because 2'147'483'648 by itself does not fit in an int.
    const Case cases[] = {
        {1, 2'147'483'647, 2'147'483'647, 2'147'483'647},
        {2, 2'147'483'647, 2'147'483'647, 2'147'483'647},
        {2'147'483'647, 4, 2'147'483'647, 2'147'483'647},
        {1'000'000, 10'000, 5'009'995, 10'020'000},
        {2, -2'147'483'647 - 1, -2'147'483'643, -2'147'483'647 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.upgradeLevel));
        const int steps = FirearmUpgradeData::GetIncreaseCount(Progress(c.level, c.upgradeLevel));
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(growing.GetFinalValue(steps), c.magazine);
        // A limited value is held at its start from below as well as at its maximum from above, so
        // even the hugely negative count of the last row gives at least 10.
        EXPECT_GE(WeaponUpgradeIntValue(10, 2, false, 16).GetFinalValue(steps), 10)
            << "never below the start";
    }
}

TEST(FirearmUpgradeTest, AValueGrowsByItsStepUntilItsMaximumUnlessItGrowsWithoutLimit) {
    struct Case {
        const char* what;
        WeaponUpgradeIntValue value;
        int steps;
        int expected;
    };
    // The braces hold start, step, the grows-without-limit flag and the maximum. Three steps of 2
    // from 10 land exactly on 16, and more steps change nothing. With the flag set neither bound
    // applies: the maximum of 0 does not cut 100 + 1000 x 50 = 50100, and 100 - 5 x 30 may pass
    // below zero to -50.
    const std::vector<Case> cases = {
        {"magazine at start", {10, 2, false, 16}, 0, 10},
        {"magazine below its maximum", {10, 2, false, 16}, 2, 14},
        {"magazine reaching its maximum", {10, 2, false, 16}, 3, 16},
        {"magazine far past its maximum", {10, 2, false, 16}, 1000, 16},
        {"a negative step stays at the start", {10, -3, false, 16}, 4, 10},
        {"infinite growth", {100, 50, true, 0}, 2, 200},
        {"infinite growth ignores the maximum", {100, 50, true, 0}, 1000, 50100},
        {"infinite growth may also fall", {100, -30, true, 0}, 5, -50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.GetFinalValue(c.steps), c.expected) << c.what;

    // The float version follows the same rule: 1.0 + 5 x 0.1 = 1.5, while 200 steps would give 21
    // and are cut to 3.
    const WeaponUpgradeFloatValue power(1.0f, 0.1f, false, 3.0f);
    EXPECT_FLOAT_EQ(power.GetFinalValue(5), 1.5f);
    EXPECT_FLOAT_EQ(power.GetFinalValue(200), 3.0f);
}

TEST(FirearmUpgradeTest, TheShotIntervalShrinksAsTheAuthoredFireRateGrows) {
    FirearmUpgradeData table;
    // The authored value rises, and the interval falls below its start by the same amount. After 7
    // steps the value is 0.5 + 0.14 = 0.64, so the interval is 0.5 - 0.14 = 0.36. The value stops
    // at 0.7, a gain of 0.2, so the interval never drops below 0.3 here.
    table.fireRate = WeaponUpgradeFloatValue(0.5f, 0.02f, false, 0.7f);
    struct Case {
        int steps;
        float interval;
    };
    // Division and remainder by 5 undo the step count: 7 steps become level 2 with upgrade level
    // 2, which counts back to 5 + 2 = 7.
    for (const Case& c : std::vector<Case>{{0, 0.5f}, {7, 0.36f}, {10, 0.3f}, {60, 0.3f}})
        EXPECT_NEAR(table.GetFireRate(Progress(1 + c.steps / 5, c.steps % 5)), c.interval, 1e-5f) << c.steps;

    // Growing without limit, the maximum is the shortest interval allowed.
    table.fireRate = WeaponUpgradeFloatValue(0.5f, 0.05f, true, 0.2f);
    // Here the maximum bounds the interval itself, not the growing value: 0.5 - 6 x 0.05 = 0.2 is
    // reached at step 6, and step 500 stays there.
    for (const Case& c : std::vector<Case>{{0, 0.5f}, {4, 0.3f}, {6, 0.2f}, {500, 0.2f}})
        EXPECT_NEAR(table.GetFireRate(Progress(1 + c.steps / 5, c.steps % 5)), c.interval, 1e-5f) << c.steps;
}

TEST(FirearmUpgradeTest, TheMagazineIsFullyUpgradedOnceItReachesItsMaximum) {
    FirearmUpgradeData table;
    // Two steps give 14 and three give exactly 16, which already counts as full. Level 4 is 15
    // steps, well past the maximum.
    table.bullets = WeaponUpgradeIntValue(10, 2, false, 16);
    EXPECT_FALSE(table.IsMaxCountBullets(Progress(1, 2)));
    EXPECT_TRUE(table.IsMaxCountBullets(Progress(1, 3)));
    EXPECT_TRUE(table.IsMaxCountBullets(Progress(4, 0)));
}

TEST(FirearmUpgradeTest, UpgradingWalksThroughTheStepsOfALevelIntoTheNextAndSavesEachStep) {
    WeaponsTest::WeaponsArena arena;
    auto* pistol = arena.Engine().Content().GetAsset<FirearmAsset>("Firearms/Pistol");
    ASSERT_NE(pistol, nullptr);

    // No record yet: the default progress is used and nothing is written.
    EXPECT_EQ(pistol->GetLevel(), 1);
    EXPECT_EQ(pistol->GetUpgradeLevel(), 0);
    EXPECT_FALSE(arena.Save().HasKey("FirearmsData"));

    std::vector<std::string> stored;
    // Five upgrades cover one whole level. The fifth does not store upgrade level 5; it moves to
    // level 2 and starts again at 0. The saved text is copied after each call so that every step
    // is seen to be written, not just the last.
    for (int i = 0; i < 5; ++i) {
        pistol->UpUpgradeLevel();
        stored.push_back(arena.Save().GetString("FirearmsData", ""));
    }
    EXPECT_EQ(stored, (std::vector<std::string>{
                          R"([{"Key":"Pistol","Level":1,"UpgradeLevel":1}])",
                          R"([{"Key":"Pistol","Level":1,"UpgradeLevel":2}])",
                          R"([{"Key":"Pistol","Level":1,"UpgradeLevel":3}])",
                          R"([{"Key":"Pistol","Level":1,"UpgradeLevel":4}])",
                          R"([{"Key":"Pistol","Level":2,"UpgradeLevel":0}])",
                      }));
    // Another kind's record joins the list; the stats follow the saved steps at once.
    arena.Engine().Content().GetAsset<FirearmAsset>("Firearms/Rifle")->UpUpgradeLevel();
    EXPECT_EQ(arena.Save().GetString("FirearmsData", ""),
              R"([{"Key":"Pistol","Level":2,"UpgradeLevel":0},{"Key":"Rifle","Level":1,"UpgradeLevel":1}])");
    // Level 2 with upgrade level 0 is five steps, so the asset's stats must equal the table's
    // values at step 5 without reloading the asset.
    const FirearmUpgradeData& table = pistol->UpgradeData();
    EXPECT_EQ(pistol->GetCountBulletsInMagazine(), table.bullets.GetFinalValue(5));
    EXPECT_FLOAT_EQ(pistol->GetPower(), table.power.GetFinalValue(5));
    EXPECT_EQ(pistol->GetUpgradePrice(), table.price.GetFinalValue(5));
}

TEST(FirearmUpgradeTest, UpgradingAtTheLastLevelTheStoreReadsBackStaysOnThatLevel) {
    WeaponsTest::WeaponsArena arena;
    auto* pistol = arena.Engine().Content().GetAsset<FirearmAsset>("Firearms/Pistol");
    ASSERT_NE(pistol, nullptr);
    // Starts one step before the level would roll over. Rolling over would store level 1000001,
    // which the store would not read back, so the level is kept and the upgrade level goes to 5.
    arena.Save().SetString("FirearmsData", R"([{"Key":"Pistol","Level":1000000,"UpgradeLevel":4}])");
    pistol->UpUpgradeLevel();
    EXPECT_EQ(arena.Save().GetString("FirearmsData", ""),
              R"([{"Key":"Pistol","Level":1000000,"UpgradeLevel":5}])");
    EXPECT_EQ(pistol->GetLevel(), 1'000'000) << "what was written reads back";
    // Checked after GetLevel, so the record just written has already been read once when this key
    // is looked for.
    EXPECT_FALSE(arena.Save().HasKey("FirearmsData.unreadable"));
}

TEST(FirearmUpgradeTest, TheDefaultFirearmIsMovedToTheFrontOfTheCatalogue) {
    WeaponsTest::WeaponsArena arena;
    auto& content = arena.Engine().Content();
    FirearmAsset* a = content.GetAsset<FirearmAsset>("Firearms/Pistol");
    FirearmAsset* b = content.GetAsset<FirearmAsset>("Firearms/Shotgun");
    FirearmAsset* c = content.GetAsset<FirearmAsset>("Firearms/Rifle");
    using List = std::vector<FirearmAsset*>;
    struct Case {
        const char* what;
        List list;
        FirearmAsset* defaultFirearm;
        List expected;
    };
    // The default is exchanged with the first entry and the others keep their places, so c in
    // front of {a, b, c} gives {c, b, a} and not {c, a, b}. A default that is not listed takes the
    // first place and the old first entry goes to the end. An empty list gains nothing even when a
    // default is set.
    const std::vector<Case> cases = {
        {"already first", {a, b, c}, a, {a, b, c}},
        {"further down swaps with the first", {a, b, c}, c, {c, b, a}},
        {"missing takes the first place", {a, b}, c, {c, b, a}},
        {"unset changes nothing", {b, a}, nullptr, {b, a}},
        {"an empty list stays empty", {}, a, {}},
    };
    for (const Case& k : cases) {
        Assets::FirearmsAssetsCollections collection;
        for (FirearmAsset* f : k.list)
            collection.allFirearms.emplace_back(f);
        collection.defaultFirearm = k.defaultFirearm;
        // Must run after both the list and the default are filled in, since it reorders what the
        // collection holds at that moment.
        collection.MoveDefaultFirst();
        List result;
        for (const auto& f : collection.AllFirearms())
            result.push_back(f.Get());
        EXPECT_EQ(result, k.expected) << k.what;
    }
}

TEST(FirearmUpgradeTest, TheShippedCatalogueOffersThePistolFirstThenTheShotgunTheRifleAndOneComingSoon) {
    WeaponsTest::WeaponsArena arena;
    auto* collection =
        arena.Engine().Content().GetAsset<Assets::FirearmsAssetsCollections>("FirearmsAssetsCollections");
    ASSERT_NE(collection, nullptr);
    std::vector<std::string> keys;
    for (const auto& f : collection->AllFirearms()) {
        // Stops the test on an empty reference before the lines below follow it. The key is
        // collected before the coming-soon check, so the Minigun still counts in the expected
        // order.
        ASSERT_TRUE(f);
        keys.push_back(f->Key());
        // A firearm that is coming soon is only shown: it fires nothing yet.
        if (f->FirearmType() == Weapons::FirearmType::ComingSoon)
            continue;
        // The key links the asset, its saved progress and its bullet.
        ASSERT_NE(f->Bullet(), nullptr) << f->Key();
        EXPECT_EQ(f->Bullet()->Key(), f->Key());
        EXPECT_GT(f->GetCountBulletsInMagazine(), 0);
        EXPECT_GT(f->GetFireRate(), 0.05f);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Pistol", "Shotgun", "Rifle", "Minigun"}));
    EXPECT_EQ(collection->GetFirearmsAsset("Minigun")->FirearmType(), Weapons::FirearmType::ComingSoon);
    EXPECT_EQ(collection->DefaultFirearm(), collection->GetFirearmsAsset("Pistol"));
    // Keys are matched with their case, and an unknown key gives null instead of the default
    // firearm.
    EXPECT_EQ(collection->GetFirearmsAsset("pistol"), nullptr);
    EXPECT_EQ(collection->GetFirearmsAsset("Crossbow"), nullptr);
}

}  // namespace
