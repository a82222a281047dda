// What a kill is worth: the coins boosted by the money talent and truncated, counted in the level's
// statistics, added to the balance and saved at once; and the burst of coins at the enemy's feet.
#include "generators/kill_rewards/EnemyGenerator.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <memory>

#include "boosters/talents/Talent.h"
#include "boosters/talents/TalentsManager.h"
#include "economy/CurrencyManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "game_data/LevelSessionData.h"
#include "pickups/Coin.h"
#include "pickups/CoinPoolManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "support/GameWorld.h"

namespace {

using Boosters::Talents::BuffType;
using Boosters::Talents::NumberType;
using Boosters::Talents::Talent;
using Boosters::Talents::TalentsManager;

class KillRewardsTest : public ::testing::Test {
protected:
    // The world boots first, so the two components are created in a running game. Both pointers
    // refer to objects made by the world's engine.
    void SetUp() override {
        world.BootToMainScene();
        talents = &world.Engine().CreateObject("Talents").AddComponent<TalentsManager>();
        rewards = &world.Engine().CreateObject("KillRewards").AddComponent<EnemyGenerator>();
    }

    // Returns a reference fetched anew at each call, so a test reads the current counts and not a
    // copy from an earlier moment.
    static GameData::LevelSessionData& Statistics() {
        return GameDataManager::GetGameSessionData().LevelSessionData();
    }
    /// The player owns exactly one money talent of `percent` % (none when 0), stored as a pick stores it.
    void OwnMoneyTalent(float percent) {
        // Talents left from the last case would spoil the next: the 25 % of the first two cases
        // would still be owned in the third, which expects no boost.
        talents->ClearTalentsToPlayer();
        if (percent == 0)
            return;
        money.key = "Greed";
        money.buffValues.resize(1);
        money.buffValues[0].buffType = BuffType::AddToGetMoney;
        money.buffValues[0].numberType = NumberType::Parcent;
        money.buffValues[0].value = percent;
        talents->AddTalentToPlayer(money);
    }

    GameTest::GameWorld world;
    TalentsManager* talents = nullptr;
    EnemyGenerator* rewards = nullptr;
    Talent money;
};

TEST_F(KillRewardsTest, AKillIsBoostedTruncatedCountedAndSavedAtOnce) {
    struct Case {
        const char* what;
        int coin;
        float percent;  // of the money talent owned; 0: none
        int credited;
    };
    // The boosts work out as 10 x 1.25 = 12.5, credited as 12, and 3 x 1.3 = 3.9, credited as 3.
    // Rounding would give 4 in the last case.
    const Case cases[] = {
        {"10 boosted to 12.5 credits 12", 10, 25, 12},
        {"a kill worth nothing", 0, 25, 0},
        {"no boost", 7, 0, 7},
        {"3.9 is truncated, not rounded", 3, 30, 3},
    };
    Economy::CurrencyManager& currency = *Economy::CurrencyManager::Instance();
    // The starting values are read and not assumed to be zero. From here the expected totals are
    // carried along by hand, case by case.
    int balance = currency.GetCoins();
    int kills = Statistics().CountMonsterDestroyed();
    int levelCoins = Statistics().CountGetCoins();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnMoneyTalent(c.percent);
        rewards->UpdateCoins(c.coin);
        balance += c.credited;
        levelCoins += c.credited;
        // The expected count goes up by one in each case, including the one that credits nothing.
        EXPECT_EQ(Statistics().CountMonsterDestroyed(), ++kills) << "every kill counts, even one worth 0";
        EXPECT_EQ(Statistics().CountGetCoins(), levelCoins);
        EXPECT_EQ(currency.GetCoins(), balance);
        EXPECT_EQ(world.Save().Get("coinsAvailable"), Platform::SaveStore::Value(balance)) << "saved at once";
    }
}

// The blast is asked for at height 3.5, yet the coins must appear at 0.55: only x and z come from
// the enemy.
TEST_F(KillRewardsTest, EightCoinsBurstAtKneeHeightWhateverTheEnemysHeight) {
    Platform::Engine& engine = world.Engine();
    auto coin = std::make_unique<Platform::GameObject>(engine, "Coin");
    coin->AddComponent<Coin>();
    Platform::GameObject& pooled = engine.CreateObject("CoinPool");
    pooled.SetActive(false);  // the pool makes its coins when it wakes, once its template is set
    auto& pool = pooled.AddComponent<CoinPoolManager>();
    // The pointer has to be taken before the coin is moved into the content library below, and set
    // before the pool is activated.
    pool.coin = coin.get();
    pool.noOfCoins = 10;
    engine.Content().AddTemplate(std::move(coin));
    pooled.SetActive(true);
    rewards->coinPoolManager = &pool;

    rewards->CreateCoinBlastAt({5, 3.5f, -2});
    // Ten coins in the pool less eight in the burst leaves two.
    EXPECT_EQ(pool.AvailableCoins(), 2);
    int flying = 0;
    for (const auto& child : pooled.Children()) {
        // Unused coins are children of the pool too, but inactive, so only active ones count as
        // part of the burst.
        if (!child->ActiveSelf())
            continue;
        ++flying;
        const glm::vec3 at = child->transform().Position();
        EXPECT_FLOAT_EQ(at.y, 0.55f);
        // Measured on the ground plane, x against x and z against z. The coins lie within 0.25 of
        // the spot, with a small allowance for float rounding.
        EXPECT_LE(glm::distance(glm::vec2(at.x, at.z), glm::vec2(5, -2)), 0.25f + 1e-5f);
    }
    EXPECT_EQ(flying, 8);
}

}  // namespace
