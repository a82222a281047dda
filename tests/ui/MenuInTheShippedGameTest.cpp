// The menu and the level-end panels as the shipped game lays them out: the first scene boots on the
// real content with a fresh save store, and every control is tapped through the UI's pointer path at
// the centre of its rectangle, as a thumb would, so a control that is covered, off screen or bound to
// the wrong operation fails here.
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "flow/Door.h"
#include "flow/ExitDoor.h"
#include "flow/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/Player.h"
#include "support/ShippedGame.h"

namespace {

class MenuInTheShippedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shipped.Boot());
        ASSERT_TRUE(RunUntil([&] { return IsActive("StartPanel"); }, 180)) << "no start panel in the menu";
        ASSERT_EQ(engine->ActiveScene().Name(), "Main");
        game = GamePlayManager::Instance();
        ASSERT_NE(game, nullptr);
        hero = Player::Instance();
        ASSERT_NE(hero, nullptr);
    }

    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        return engine->RunUntil(done, maxFrames);
    }

    Platform::GameObject* Object(const std::string& name) { return shipped.Object(name); }
    bool IsActive(const std::string& name) { return shipped.IsActive(name); }

    bool Tap(const std::string& name) { return shipped.Tap(name); }

    void EnterLevel() { ASSERT_TRUE(shipped.EnterLevel()); }

    // Lines of the analytics log that name `event`.
    int Reported(const std::string& event) {
        std::ifstream in(engine->GetSystem<Platform::AnalyticsLog>().Path());
        int count = 0;
        for (std::string line; std::getline(in, line);)
            count += line.find(event) != std::string::npos ? 1 : 0;
        return count;
    }

    // The revive offer (its ad is loaded by now) is left to run out: a countdown of a few real
    // seconds, then the defeat panel.
    void Die() {
        hero->Hit(1000000);
        ASSERT_TRUE(RunUntil([&] { return IsActive("DefeatPanel"); }, 120 + 60 * 6)) << "no defeat panel";
    }

    ShippedGame shipped;
    std::unique_ptr<Platform::Engine>& engine = shipped.engine;
    GamePlayManager* game = nullptr;
    Player* hero = nullptr;
};

TEST_F(MenuInTheShippedGameTest, ThePlayButtonStartsTheGameFromTheMenu) {
    EXPECT_EQ(Object("nowLevelText")->GetComponent<Platform::Text>()->GetText(), "Level: 1");
    EXPECT_FALSE(IsActive("RuntimePanel"));
    EXPECT_FALSE(hero->IsPlayerEnabled());
    EXPECT_EQ(Reported("play_button_tapped"), 0);

    ASSERT_TRUE(Tap("PlayButton"));
    EXPECT_GT(Reported("play_button_tapped"), 0);
    EXPECT_FALSE(IsActive("StartPanel"));
    EXPECT_TRUE(IsActive("RuntimePanel"));
    EXPECT_TRUE(hero->IsPlayerEnabled());
    EXPECT_TRUE(engine->FindObjectOfType<Door>()->ExitDoor()->IsOpen()) << "the way into the first level";
}

TEST_F(MenuInTheShippedGameTest, AfterAWinContinueOpensTheExitAndGivesTheHudBack) {
    ASSERT_TRUE(Tap("PlayButton"));
    EnterLevel();
    game->GameWon();
    ASSERT_TRUE(RunUntil([&] { return IsActive("WinPanel"); }, 240));
    EXPECT_FALSE(IsActive("RuntimePanel"));
    Door* door = engine->FindObjectOfType<Door>();
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->ExitDoor()->IsOpen());

    ASSERT_TRUE(Tap("ContinueButton"));
    EXPECT_FALSE(IsActive("WinPanel"));
    EXPECT_TRUE(door->ExitDoor()->IsOpen());
    EXPECT_TRUE(IsActive("RuntimePanel"));
    EXPECT_TRUE(hero->IsPlayerEnabled()) << "free to walk to the exit";
}

TEST_F(MenuInTheShippedGameTest, ReplayBringsTheHeroBackInTheSameLevel) {
    ASSERT_TRUE(Tap("PlayButton"));
    EnterLevel();
    const std::string lost = engine->ActiveScene().Name();
    Die();
    EXPECT_FALSE(IsActive("RuntimePanel"));

    ASSERT_TRUE(Tap("ReplayButton"));
    EXPECT_FALSE(IsActive("DefeatPanel"));
    ASSERT_TRUE(
        RunUntil([&] { return engine->ActiveScene().Name() != lost && IsActive("RuntimePanel"); }, 180))
        << "the level loads again";
    EXPECT_EQ(game->GetCurrLevel(), 1);
    EXPECT_GT(hero->GetCurrentHealth(), 0);
    EXPECT_TRUE(hero->IsAlive());
}

TEST_F(MenuInTheShippedGameTest, TheMenuButtonLeadsBackToTheStartPanelWithTheHeroReset) {
    ASSERT_TRUE(Tap("PlayButton"));
    EnterLevel();
    Die();

    ASSERT_TRUE(Tap("MenuButton"));
    EXPECT_FALSE(IsActive("DefeatPanel"));
    ASSERT_TRUE(RunUntil([&] { return IsActive("StartPanel"); }, 180));
    EXPECT_EQ(engine->ActiveScene().Name(), "Main");
    EXPECT_FALSE(IsActive("RuntimePanel"));
    EXPECT_GT(hero->GetCurrentHealth(), 0);

    ASSERT_TRUE(Tap("PlayButton"));
    EXPECT_TRUE(hero->IsAlive());
    EXPECT_TRUE(IsActive("RuntimePanel"));
}

}  // namespace
