// The level-select panel: which level buttons take a press for the level reached, on a small panel
// of its own; and choosing a level in the shipped menu, which starts the game.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/GamePlayManager.h"
#include "game_data/GameDataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/StorageTestSupport.h"
#include "platform/ui/Button.h"
#include "player/Player.h"
#include "support/ShippedGame.h"
#include "ui/LevelPanel.h"

namespace {

// A session controller reading `level` from a fresh save, and a hidden level panel whose buttons
// start as `authored` says (a missing entry is a button slot left empty).
struct LevelPanelScene {
    // gtest's fatal assertions cannot be used in a constructor, so a store that fails to open is
    // only recorded as a failure here.
    LevelPanelScene() {
        GameDataManager::ResetRunData();
        auto opened = Platform::SaveStore::Open((scratch.path / "save.db").string());
        EXPECT_TRUE(opened.store) << opened.error;
        save = std::move(opened.store);
        engine = std::make_unique<Platform::Engine>();
        engine->SetStores(save.get(), nullptr);
        engine->NewScene("Main");
    }
    // The engine goes first, while the run data its components may use is still in place; the
    // reset then leaves nothing for the next case.
    ~LevelPanelScene() {
        engine.reset();
        GameDataManager::ResetRunData();
    }

    // The level is saved before the controller is created, because the controller reads it from
    // the store. The returned panel belongs to the engine and is still hidden.
    LevelPanel& Panel(int level, const std::vector<std::optional<bool>>& authored) {
        save->SetInt("levelNo", level);
        engine->CreateObject("GamePlayManager").AddComponent<GamePlayManager>();
        Platform::GameObject& root = engine->CreateObject("LevelPanel");
        // Hidden before the panel component is added, so that its work on being shown waits until
        // the test activates it, by which time the button list is complete.
        root.SetActive(false);
        auto& panel = root.AddComponent<LevelPanel>();
        for (std::size_t i = 0; i < authored.size(); ++i) {
            // An empty slot keeps its place in the list, so the buttons after it still stand for
            // their own level numbers.
            if (!authored[i]) {
                panel.levelButtons.emplace_back();
                continue;
            }
            auto& button =
                engine->CreateObject("Level" + std::to_string(i + 1), &root).AddComponent<Platform::Button>();
            button.SetInteractable(*authored[i]);
            panel.levelButtons.emplace_back(&button);
        }
        return panel;
    }

    // Gives the states in the same form as `authored`, with no value for an empty slot, so the two
    // lists can be compared directly.
    static std::vector<std::optional<bool>> States(const LevelPanel& panel) {
        std::vector<std::optional<bool>> states;
        for (const auto& ref : panel.levelButtons)
            states.push_back(ref.Get() != nullptr ? std::optional<bool>(ref->Interactable()) : std::nullopt);
        return states;
    }

    // Members are destroyed in reverse, so the store closes before its directory is removed.
    StorageTest::ScratchDirectory scratch;
    std::unique_ptr<Platform::SaveStore> save;
    std::unique_ptr<Platform::Engine> engine;
};

TEST(LevelPanelButtons, TheLevelsReachedTakeAPressAndTheOthersKeepTheirState) {
    const std::optional<bool> on = true, off = false, none = std::nullopt;
    struct Case {
        const char* name;
        int level;
        std::vector<std::optional<bool>> authored, expected;
    };
    // A button's place in the list is its level. At level 3 with an empty second slot, the first
    // and third buttons go on: the gap is passed over but still counts as level 2. A button
    // already on beyond the level reached is not switched off.
    const std::vector<Case> cases = {
        {"first level", 1, {off, off, off, off}, {on, off, off, off}},
        {"third level", 3, {off, off, off, off}, {on, on, on, off}},
        {"past the last button", 9, {off, off, off}, {on, on, on}},
        {"authored on stays on", 2, {off, off, on, off}, {on, on, on, off}},
        {"an empty slot is passed over", 3, {off, none, off, off}, {on, none, on, off}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelPanelScene scene;
        LevelPanel& panel = scene.Panel(c.level, c.authored);
        // Showing the panel is what applies the level to the buttons.
        panel.gameObject().SetActive(true);
        // The number is not cut down to the buttons there are: with level 9 and three buttons it
        // is still 9.
        EXPECT_EQ(panel.EnabledLevels(), c.level);
        EXPECT_EQ(LevelPanelScene::States(panel), c.expected);
    }
}

TEST(LevelPanelInTheShippedMenu, ChoosingALevelClosesThePanelAndStartsTheGame) {
    ShippedGame shipped;
    ASSERT_TRUE(shipped.Boot());
    // The panel's objects are looked up only once the start menu is up.
    ASSERT_TRUE(shipped.engine->RunUntil([&] { return shipped.IsActive("StartPanel"); }, 180));
    Platform::GameObject* levelPanel = shipped.Object("LevelPanel");
    ASSERT_NE(levelPanel, nullptr);
    EXPECT_FALSE(levelPanel->ActiveInHierarchy()) << "the level panel is not shown by default";

    levelPanel->SetActive(true);
    // Looks at the parents as well: a panel switched on under a hidden parent would not be on
    // screen.
    ASSERT_TRUE(levelPanel->ActiveInHierarchy());
    auto* first = shipped.Object("Level1Button")->GetComponent<Platform::Button>();
    auto* second = shipped.Object("Level2Button")->GetComponent<Platform::Button>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The game boots with level 1 reached, so exactly the first button should be on.
    EXPECT_TRUE(first->IsInteractable());
    EXPECT_FALSE(second->IsInteractable()) << "level 2 is not reached yet";

    // One press has to do all that is checked below: close both menu panels, show the in-level
    // panel and enable the hero.
    first->Press();
    shipped.engine->RunFrames(1);
    EXPECT_FALSE(levelPanel->ActiveSelf());
    EXPECT_FALSE(shipped.IsActive("StartPanel"));
    EXPECT_TRUE(shipped.IsActive("RuntimePanel"));
    ASSERT_NE(Player::Instance(), nullptr);
    EXPECT_TRUE(Player::Instance()->IsPlayerEnabled());
}

}  // namespace
