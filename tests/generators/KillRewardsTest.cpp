// What a kill is worth: the coins boosted by the money talent and truncated, counted in the level's
// statistics, added to the balance and saved at once; and the burst of coins at the enemy's feet.
#include "generators/kill_rewards/EnemyGenerator.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <memory>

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

float moneyBoost = 1;

// A talents manager whose money talent multiplies by `moneyBoost`; every other buff is left alone.
class BoostingTalentsManager : public Boosters::Talents::TalentsManager {
    GA_COMPONENT(BoostingTalentsManager, Boosters::Talents::TalentsManager)
public:
    float GetBoostedTalentValue(float baseValue, BuffType buffType) const override {
        return buffType == BuffType::AddToGetMoney ? baseValue * moneyBoost : baseValue;
    }
};
GA_REGISTER_COMPONENT(BoostingTalentsManager)

class KillRewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.BootToMainScene();
        world.Engine().CreateObject("Talents").AddComponent<BoostingTalentsManager>();
        rewards = &world.Engine().CreateObject("KillRewards").AddComponent<EnemyGenerator>();
    }
    void TearDown() override { moneyBoost = 1; }

    static GameData::LevelSessionData& Statistics() {
        return GameDataManager::GetGameSessionData().LevelSessionData();
    }

    GameTest::GameWorld world;
    EnemyGenerator* rewards = nullptr;
};

TEST_F(KillRewardsTest, AKillIsBoostedTruncatedCountedAndSavedAtOnce) {
    struct Case {
        const char* what;
        int coin;
        float boost;
        int credited;
    };
    const Case cases[] = {
        {"10 boosted to 12.5 credits 12", 10, 1.25f, 12},
        {"a kill worth nothing", 0, 1.25f, 0},
        {"no boost", 7, 1.0f, 7},
        {"2.7 is truncated, not rounded", 3, 0.9f, 2},
    };
    Economy::CurrencyManager& currency = *Economy::CurrencyManager::Instance();
    int balance = currency.GetCoins();
    int kills = Statistics().CountMonsterDestroyed();
    int levelCoins = Statistics().CountGetCoins();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        moneyBoost = c.boost;
        rewards->UpdateCoins(c.coin);
        balance += c.credited;
        levelCoins += c.credited;
        EXPECT_EQ(Statistics().CountMonsterDestroyed(), ++kills) << "every kill counts, even one worth 0";
        EXPECT_EQ(Statistics().CountGetCoins(), levelCoins);
        EXPECT_EQ(currency.GetCoins(), balance);
        EXPECT_EQ(world.Save().Get("coinsAvailable"), Platform::SaveStore::Value(balance)) << "saved at once";
    }
}

TEST_F(KillRewardsTest, EightCoinsBurstAtKneeHeightWhateverTheEnemysHeight) {
    Platform::Engine& engine = world.Engine();
    auto coin = std::make_unique<Platform::GameObject>(engine, "Coin");
    coin->AddComponent<Coin>();
    Platform::GameObject& pooled = engine.CreateObject("CoinPool");
    pooled.SetActive(false);  // the pool makes its coins when it wakes, once its template is set
    auto& pool = pooled.AddComponent<CoinPoolManager>();
    pool.coin = coin.get();
    pool.noOfCoins = 10;
    engine.Content().AddTemplate(std::move(coin));
    pooled.SetActive(true);
    rewards->coinPoolManager = &pool;

    rewards->CreateCoinBlastAt({5, 3.5f, -2});
    EXPECT_EQ(pool.AvailableCoins(), 2);
    int flying = 0;
    for (const auto& child : pooled.Children()) {
        if (!child->ActiveSelf())
            continue;
        ++flying;
        const glm::vec3 at = child->transform().Position();
        EXPECT_FLOAT_EQ(at.y, 0.55f);
        EXPECT_LE(glm::distance(glm::vec2(at.x, at.z), glm::vec2(5, -2)), 0.25f + 1e-5f);
    }
    EXPECT_EQ(flying, 8);
}

}  // namespace
