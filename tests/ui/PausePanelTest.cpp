// The pause panel as the shipped game lays it out: opened from the HUD's pause button in a level,
// closed by its resume button, left through its menu button. Controls are tapped through the UI's
// pointer path at the centre of their rectangles.
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boosters/talents/Talent.h"
#include "boosters/talents/TalentSmallCardViewerUI.h"
#include "boosters/talents/TalentsManager.h"
#include "boosters/talents/ViewerUsedTalents.h"
#include "flow/GamePlayManager.h"
#include "flow/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/ShippedGame.h"

namespace {

using Boosters::Talents::UI::TalentSmallCardViewerUI;
using Boosters::Talents::UI::ViewerUsedTalents;

// Drives the pause panel of a booted game by tapping named controls, then checks which panels are
// active, the global time scale and the engine's clock. Set-up waits for the start panel, taps
// play and enters the level, so a test body begins in play. The talent helpers add talents through
// the manager and read back the keys of the cards on show, which lets a test compare the two.
// Pausing changes a static time scale that outlives the fixture, so it is put back after each
// test.
class PausePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shipped.Boot());
        ASSERT_TRUE(engine->RunUntil([&] { return shipped.IsActive("StartPanel"); }, 180));
        game = GamePlayManager::Instance();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(Tap("PlayButton"));
        ASSERT_TRUE(shipped.EnterLevel());
    }

    // Runs after a failed assertion too, so a test that stops while paused does not leave scale 0
    // to the next one.
    void TearDown() override { TimeManager::SetTimeScale(1.0f); }

    bool Tap(const std::string& name) { return shipped.Tap(name); }

    // Gives the hero `count` talents of the catalogue, from the `from`-th on.
    void Own(std::size_t from, std::size_t count) {
        // A failed ASSERT leaves this helper but not the calling test. The size check keeps the
        // loop in range: Own(0, 3) reads entries 0 to 2 and needs a catalogue of at least 3.
        Boosters::Talents::TalentsManager* talents = Boosters::Talents::TalentsManager::Instance();
        ASSERT_NE(talents, nullptr);
        ASSERT_GE(talents->AllTalents().size(), from + count);
        for (std::size_t i = from; i < from + count; ++i)
            talents->AddTalentToPlayer(*talents->AllTalents()[i].Get());
    }

    // Keys of the talents the viewer's cards show.
    std::vector<std::string> ShownCards() {
        std::vector<std::string> keys;
        Platform::GameObject* cards = Viewer().parentTalentsViewerTransform.Get();
        for (const auto& child : cards->Children()) {
            if (!child->ActiveInHierarchy())
                continue;
            auto* card = child->GetComponent<TalentSmallCardViewerUI>();
            // A child without a card or a talent yields "?", which keeps its place in the list and
            // fails the comparison readably.
            keys.push_back(card != nullptr && card->GetTalent() != nullptr ? card->GetTalent()->Key() : "?");
        }
        return keys;
    }

    ViewerUsedTalents& Viewer() {
        auto* viewer = shipped.Object("PausePanel")->GetComponentInChildren<ViewerUsedTalents>(true);
        EXPECT_NE(viewer, nullptr);
        return *viewer;
    }

    ShippedGame shipped;
    // Bound to the pointer itself, so it follows whatever engine the game holds. It must stay
    // below `shipped`, since members are initialised in declaration order.
    std::unique_ptr<Platform::Engine>& engine = shipped.engine;
    GamePlayManager* game = nullptr;
};

TEST_F(PausePanelTest, ThePauseButtonStopsGameTimeAndResumeLetsItRunAgain) {
    ASSERT_TRUE(Tap("PauseButton"));
    EXPECT_TRUE(shipped.IsActive("PausePanel"));
    EXPECT_EQ(TimeManager::NowTimeScale(), 0.0f);
    const double frozenAt = engine->time().time;
    engine->RunFrames(30);
    // Exact equality is meant: at scale 0 a frame adds nothing to game time, so 30 frames leave
    // the same value.
    EXPECT_EQ(engine->time().time, frozenAt) << "game time runs under the pause panel";
    EXPECT_TRUE(shipped.IsActive("PausePanel"));

    ASSERT_TRUE(Tap("PauseResumeButton"));
    EXPECT_FALSE(shipped.IsActive("PausePanel"));
    EXPECT_EQ(TimeManager::NowTimeScale(), 1.0f);
    engine->RunFrames(10);
    EXPECT_GT(engine->time().time, frozenAt);
    EXPECT_TRUE(shipped.IsActive("RuntimePanel"));
}

TEST_F(PausePanelTest, EachOpeningListsTheTalentsOwnedThen) {
    ASSERT_TRUE(Tap("PauseButton"));
    // Opening once with nothing owned makes the second opening prove that the list is filled anew.
    EXPECT_TRUE(ShownCards().empty());
    ASSERT_TRUE(Tap("PauseResumeButton"));

    Own(0, 3);
    ASSERT_TRUE(Tap("PauseButton"));
    EXPECT_EQ(Viewer().CountPages(), 1);
    const auto* talents = Boosters::Talents::TalentsManager::Instance();
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 3; ++i)
        expected.push_back(talents->AllTalents()[i]->Key());
    // Comparing whole vectors checks order and number too, so a repeated or leftover card fails.
    EXPECT_EQ(ShownCards(), expected);
}

TEST_F(PausePanelTest, TheMenuButtonClosesThePanelAndReachesTheMenuWithTimeRunning) {
    ASSERT_TRUE(Tap("PauseButton"));
    ASSERT_EQ(TimeManager::NowTimeScale(), 0.0f);

    ASSERT_TRUE(Tap("PauseMenuButton"));
    EXPECT_FALSE(shipped.IsActive("PausePanel"));
    // Checked straight after the tap, before the wait for the start panel, so the scale must
    // already be back by then.
    EXPECT_EQ(TimeManager::NowTimeScale(), 1.0f) << "the menu would run frozen";
    ASSERT_TRUE(engine->RunUntil([&] { return shipped.IsActive("StartPanel"); }, 180));
    EXPECT_EQ(engine->ActiveScene().Name(), "Main");
    const double menuAt = engine->time().time;
    engine->RunFrames(10);
    EXPECT_GT(engine->time().time, menuAt);

    ASSERT_TRUE(Tap("PlayButton"));
    EXPECT_TRUE(shipped.IsActive("RuntimePanel"));
    EXPECT_FALSE(shipped.IsActive("PausePanel"));
}

}  // namespace
