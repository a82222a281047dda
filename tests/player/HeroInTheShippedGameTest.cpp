// The hero as the shipped game builds him: the first scene boots on the real content with a fresh
// save store, the main scene loads, play starts, and the on-screen stick is the one that steers him.
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <memory>

#include "flow/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/physics/CharacterMover.h"
#include "player/Player.h"
#include "support/ShippedGame.h"

namespace {

class HeroInTheShippedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shipped.Boot());
        game = GamePlayManager::Instance();
        ASSERT_NE(game, nullptr);
        hero = Player::Instance();
        ASSERT_NE(hero, nullptr);
        stick = engine->FindObjectOfType<Platform::FloatingJoystick>();
        ASSERT_NE(stick, nullptr) << "the HUD has no floating joystick";
    }

    /// Holds the stick at (x, y) for `frames` frames and lets go; returns how far the hero went.
    glm::vec3 Push(float x, float y, int frames) {
        const glm::vec3 before = hero->transform().Position();
        stick->SetAxes(x, y);
        engine->RunFrames(frames);
        stick->Release();
        engine->RunFrames(1);
        return hero->transform().Position() - before;
    }

    ShippedGame shipped;
    std::unique_ptr<Platform::Engine>& engine = shipped.engine;
    GamePlayManager* game = nullptr;
    Player* hero = nullptr;
    Platform::FloatingJoystick* stick = nullptr;
};

TEST_F(HeroInTheShippedGameTest, TheHerosStickIsTheHudsJoystickOnceThePlayerStarts) {
    // Before play starts the hero ignores the stick.
    EXPECT_LT(glm::length(Push(1, 0, 20)), 1e-4f);

    game->StartGame();
    const glm::vec3 moved = Push(1, 0, 30);  // half a second sideways
    EXPECT_GT(moved.x, 1.0f);
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
    EXPECT_NEAR(hero->transform().Position().y, 1.05f, 1e-5f);
    const glm::vec3 facing = hero->transform().Rotation() * glm::vec3(0, 0, 1);
    EXPECT_GT(facing.x, 0.99f) << "he faces the way he was pushed";
}

TEST_F(HeroInTheShippedGameTest, AHeroCarriedToTheNextLevelStandsAtItsStartAndWalksOn) {
    game->StartGame();
    Push(1, 0, 30);
    game->ContinueGame();
    ASSERT_TRUE(engine->RunUntil([&] { return engine->ActiveScene().Name() != "Main"; }, 120));
    engine->RunFrames(1);
    auto* mover = hero->GetComponent<Platform::CharacterMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->Enabled()) << "the mover is back on after the hero was placed";
    const glm::vec3 start = hero->transform().Position();
    EXPECT_NEAR(start.x, 0.0f, 0.05f);
    EXPECT_NEAR(start.z, -3.25f, 0.05f);

    const glm::vec3 moved = Push(-1, 0, 20);
    EXPECT_LT(moved.x, -0.5f);
}

}  // namespace
