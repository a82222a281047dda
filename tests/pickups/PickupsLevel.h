#pragma once
// A level scene for pick-up tests: an engine over a save store of its own, and the shipped hero.
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <memory>
#include <utility>

#include "game_data/GameDataManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/StorageTestSupport.h"
#include "player/Player.h"

namespace PickupsTest {

class PickupsLevel : public ::testing::Test {
protected:
    PickupsLevel() {
        GameDataManager::ResetRunData();
        auto opened = Platform::SaveStore::Open((scratch.path / "save.db").string());
        EXPECT_TRUE(opened.store) << opened.error;
        save = std::move(opened.store);
        engine = std::make_unique<Platform::Engine>();
        engine->SetStores(save.get(), nullptr);
        engine->NewScene("Level");
    }
    ~PickupsLevel() override {
        engine.reset();
        GameDataManager::ResetRunData();
    }

    // The hero from his template, standing at `at` and enabled.
    Player& Hero(const glm::vec3& at) {
        Platform::GameObject* original = engine->Content().Template("Hero");
        EXPECT_NE(original, nullptr);
        Platform::GameObject& go = engine->Instantiate(*original, at, glm::quat(1, 0, 0, 0));
        engine->RunFrames(2);
        auto* hero = go.GetComponent<Player>();
        hero->EnablePlayer(true);
        return *hero;
    }

    StorageTest::ScratchDirectory scratch;
    std::unique_ptr<Platform::SaveStore> save;
    std::unique_ptr<Platform::Engine> engine;
};

}  // namespace PickupsTest
