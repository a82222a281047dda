#pragma once
// The shipped game, headless, for tests that need the real content: a fresh save store in a scratch
// folder and an engine that boots the first scene and runs until the main scene is up. The engine
// goes before the store, and the run data is reset on both ends, so tests never see each other.
//
//   class MyTest : public ::testing::Test {
//   protected:
//       void SetUp() override { ASSERT_TRUE(game.Boot()); }
//       ShippedGame game;
//   };
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/StorageTestSupport.h"

namespace Platform {
class GameObject;
}

class ShippedGame {
public:
    ShippedGame();
    ~ShippedGame();
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    /// Opens the store, writes analytics to analytics.jsonl in the scratch folder, boots the first scene
    /// and runs until the main scene is active (plus two frames for its first Starts). A `levelNo`
    /// above 0 is saved first, so the game starts at that level.
    ::testing::AssertionResult Boot(int levelNo = 0);

    Platform::Engine& Engine() { return *engine; }
    /// The object named `name`, active or not; nullptr when there is none.
    Platform::GameObject* Object(const std::string& name);
    bool IsActive(const std::string& name);
    /// Taps the centre of the button `name` through the UI's pointer path, as a thumb would, and lets
    /// one frame run; false when the tap never reached the button (covered, inactive, or no button).
    bool Tap(const std::string& name);
    /// From the menu into the current level, as the hero walking through the open exit does: true once
    /// a game scene is active with the HUD up.
    bool EnterLevel();

    StorageTest::ScratchDirectory scratch;
    std::unique_ptr<Platform::SaveStore> save;
    std::unique_ptr<Platform::Engine> engine;  // after the store: it goes first
};
