// The flying coins: the pool that grows only by what a burst lacks, coins that fly to the hero and go
// back to the pool exactly once, coins the hero touches in mid-burst, and the coin sound that follows
// the sound setting.
#include "pickups/Coin.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "pickups/CoinPoolManager.h"
#include "pickups/PickupsLevel.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/storage/SaveStore.h"
#include "player/Player.h"

namespace {

constexpr const char* CoinSound = "Sfx/Coin";

class CoinTest : public PickupsTest::PickupsLevel {
protected:
    // A pool of `size` coins flying to `target`; each coin waits `wait` seconds before it follows.
    CoinPoolManager& Pool(int size, Platform::GameObject* target, float wait = 0.3f) {
        auto coin = std::make_unique<Platform::GameObject>(*engine, "Coin");
        coin->transform().SetLocalScale(glm::vec3(0.3f));
        coin->AddComponent<Platform::BoxCollider>();
        coin->AddComponent<Platform::Rigidbody>();
        coin->AddComponent<Platform::SphereCollider>().SetIsTrigger(true);
        auto& flying = coin->AddComponent<Coin>();
        flying.waitAfterExplosionTime = wait;
        flying.coinSound = CoinSound;
        Platform::GameObject& go = engine->CreateObject("CoinPool");
        go.SetActive(false);  // the pool makes its coins when it wakes, once its fields are set
        auto& pool = go.AddComponent<CoinPoolManager>();
        pool.coin = coin.get();
        pool.target = target;
        pool.noOfCoins = size;
        engine->Content().AddTemplate(std::move(coin));
        go.SetActive(true);
        return pool;
    }

    int CoinSounds() const {
        const auto& events = engine->GetSystem<Platform::AudioSystem>().Events();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [](const auto& e) {
            return e.kind == Platform::AudioSystem::AudioEvent::Kind::PlayClipAtPoint && e.clip == CoinSound;
        }));
    }

    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        return engine->RunUntil(done, frames);
    }
};

TEST_F(CoinTest, APoolOfTenServingTwoBurstsOfEightMakesSixMoreAndTakesBackEachCoinOnce) {
    Platform::GameObject& target = engine->CreateObject("Target");
    target.transform().SetPosition({0, 1, 6});
    CoinPoolManager& pool = Pool(10, &target);
    ASSERT_EQ(pool.AvailableCoins(), 10);

    pool.CreateCoinBlastAt({0, 0.55f, 0}, 8);
    pool.CreateCoinBlastAt({1, 0.55f, 0}, 8);
    EXPECT_EQ(pool.MadeCoins(), 16) << "exactly the six missing coins are made";
    EXPECT_EQ(pool.AvailableCoins(), 0);

    int most = 0;
    EXPECT_TRUE(RunUntil([&] {
        most = std::max(most, pool.AvailableCoins());
        return pool.AvailableCoins() == 16;
    }));
    engine->RunFrames(30);
    EXPECT_EQ(pool.AvailableCoins(), 16) << "no coin comes back twice";
    EXPECT_LE(most, 16);
    EXPECT_EQ(pool.MadeCoins(), 16);
    EXPECT_EQ(CoinSounds(), 16);
    for (const auto& child : pool.gameObject().Children())
        EXPECT_FALSE(child->ActiveSelf()) << "every coin is back, inactive";

    pool.CreateCoinBlastAt({0, 0.55f, 0}, 8);
    EXPECT_EQ(pool.MadeCoins(), 16) << "reused, not made";
    EXPECT_EQ(pool.AvailableCoins(), 8);
}

TEST_F(CoinTest, ACoinTheHeroTouchesInItsBurstFlightIsCollectedAtOnceWithSoundOnlyIfSoundIsOn) {
    struct Case {
        const char* what;
        bool touched;  // the hero stands in the burst; else the coin flies to him
        bool soundOn;
    };
    const Case cases[] = {
        {"touched, sound on", true, true},
        {"touched, sound off", true, false},
        {"flown to him, sound off", false, false},
    };
    Player& hero = Hero({0, 1.05f, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Audio::AudioManager::SetSondState(c.soundOn);
        engine->GetSystem<Platform::AudioSystem>().ClearEvents();
        CoinPoolManager& pool = Pool(1, &hero.gameObject(), c.touched ? 30.0f : 0.2f);
        const glm::vec3 burst = c.touched ? glm::vec3(0, 0.55f, 0) : glm::vec3(0, 0.55f, 6);
        pool.CreateCoinBlastAt(burst, 1);
        const double start = engine->time().time;
        EXPECT_TRUE(RunUntil([&] { return pool.AvailableCoins() == 1; }));
        if (c.touched) {
            EXPECT_LT(engine->time().time - start, 0.5) << "collected long before it would follow";
        }
        EXPECT_EQ(CoinSounds(), c.soundOn ? 1 : 0);
    }
}

}  // namespace

// Coins lie about where enemies die, in the way of the enemies still walking there. They are solid to
// the walls and the hero, but an enemy walks through them: standing on them, it would be carried up
// coin by coin onto a wall top, out of reach of every shot.
TEST_F(CoinTest, EnemiesWalkThroughLyingCoinsInsteadOfClimbingThem) {
    const char* const enemies[] = {"Enemies/TouchMeleeEnemy", "Enemies/MeleeEnemy", "Enemies/ShotEnemy",
                                   "Bosses/Boss1"};
    Platform::GameObject* coin = engine->Content().Template("Pickups/Coin");
    ASSERT_NE(coin, nullptr);
    float x = 0;
    for (const char* name : enemies) {
        SCOPED_TRACE(name);
        x += 10;
        Platform::GameObject* original = engine->Content().Template(name);
        ASSERT_NE(original, nullptr);
        Platform::GameObject& enemy = engine->Instantiate(*original, {x, 1, 0}, glm::quat(1, 0, 0, 0));
        for (int i = 0; i < 6; ++i)
            engine->Instantiate(
                *coin, {x, 0.15f + 0.1f * static_cast<float>(i % 2), 0.4f + 0.25f * static_cast<float>(i)},
                glm::quat(1, 0, 0, 0));
        engine->RunFrames(1);
        auto* mover = enemy.GetComponent<Platform::CharacterMover>();
        ASSERT_NE(mover, nullptr);
        const float startY = enemy.transform().Position().y;
        float highest = startY;
        for (int frame = 0; frame < 60; ++frame) {
            mover->Move({0, 0, 0.05f});
            highest = std::max(highest, enemy.transform().Position().y);
            engine->RunFrames(1);
        }
        EXPECT_LT(highest - startY, 0.02f);
        EXPECT_GT(enemy.transform().Position().z, 2.5f) << "walked on past the coins";
    }
}
