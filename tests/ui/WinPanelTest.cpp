// The win panel over a small game: the coin tally and its texts, the double-coins ad (paid once per
// opening, only when watched to the end) and the hand-off to the rating prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "economy/CurrencyManager.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/GameWorld.h"
#include "ui/MenuManager.h"
#include "ui/RateItPanel.h"
#include "ui/WinPanel.h"

namespace {

using GameTest::GameWorld;
using Platform::AdEvent;

// Counts how often the object it sits on is switched on.
class EnableCounter : public Platform::Component {
    GA_COMPONENT(EnableCounter, Platform::Component)
public:
    // Counts from the moment the component is added, so a test adds it while the panel is still
    // closed.
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};
GA_REGISTER_COMPONENT(EnableCounter)

Platform::GameObject& Object(GameWorld& world, const std::string& name) {
    Platform::GameObject* found = nullptr;
    world.Engine().ForEachLiveObject(
        [&](Platform::GameObject& object) {
            // Returning false on a match asks the walk to stop, so the object found is kept.
            if (object.Name() == name)
                found = &object;
            return found == nullptr;
        },
        true);
    // ASSERT_NE cannot be used in a function that returns a value. This check at least puts the
    // missing name in the log before the dereference, so callers must pass a name that exists.
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

std::string TextOf(GameWorld& world, const std::string& name) {
    return Object(world, name).GetComponent<Platform::Text>()->GetText();
}

// A game in the main menu at level `level`, the win panel closed; the double-coins ad loads only when
// the test raises its load.
class WinWorld {
public:
    explicit WinWorld(int level = 4) : world(Options()) {
        // The level is put in the save before the boot, so the game starts up with it.
        world.Save().SetInt("levelNo", level);
        world.BootToMainScene();
    }

    static GameTest::WorldOptions Options() {
        GameTest::WorldOptions options;
        options.adFillMode = Platform::AdFillMode::Scripted;
        return options;
    }

    MenuManager& Menu() { return *world.Engine().FindObjectOfType<MenuManager>(true); }
    WinPanel& Panel() { return *world.Engine().FindObjectOfType<WinPanel>(true); }
    Platform::Button& DoubleCoinsButton() {
        return *Object(world, "getDoubleCoinsButton").GetComponent<Platform::Button>();
    }
    int Balance() { return Economy::CurrencyManager::Instance()->GetCoins(); }
    // Raises the event and then runs one frame, so that whatever the game does in answer has a
    // frame to happen before the caller checks.
    void RaiseDoubleCoins(AdEvent event) {
        world.Engine().GetSystem<Platform::AdNetwork>().Raise(GameTest::kDoubleCoinsUnit, event);
        world.RunFrames(1);
    }
    // Opens the panel on a level that brought `coins`.
    void Win(int coins) {
        // Clears the coins of an earlier opening: Win(37) followed by Win(10) has to stand for 10
        // coins, not 47.
        GameDataManager::GetGameSessionData().LevelSessionData().Reset();
        GameDataManager::GetGameSessionData().LevelSessionData().AddGetCoins(coins);
        Menu().EnableWinPanel(true);
    }
    int DoubleCoinsReports() const {
        int count = 0;
        // rfind with position 0 tests for a prefix, so "analytics lvl_double_coins_reward 4"
        // counts whatever level follows the name.
        for (const auto& line : world.timeline)
            if (line.rfind("analytics lvl_double_coins_reward", 0) == 0)
                ++count;
        return count;
    }

    GameWorld world;
};

TEST(WinPanelTest, ThirtySevenCoinsAreTalliedUpInBothTextsWithSeventyFourDoubled) {
    WinWorld win(4);
    win.Win(37);
    EXPECT_FALSE(win.world.IsPanelActive("Runtime"));
    // The saved number is the level to play next, so a save at 4 means that level 3 was just won.
    EXPECT_EQ(TextOf(win.world, "levelCompletedText"), "3") << "the level just won";
    EXPECT_EQ(TextOf(win.world, "multiplierText"), "x1");
    EXPECT_EQ(TextOf(win.world, "_2XCoinText"), "74");

    // Over the one-second count both texts climb together, never past the total, and end on it.
    std::vector<int> shown;
    // The 70 samples outlast the one-second count, so the last one shows the final total. Each is
    // taken before its frame runs, which makes the first one the opening value of 0.
    for (int frame = 0; frame < 70; ++frame) {
        const std::string collected = TextOf(win.world, "collectedCoinCount");
        ASSERT_EQ(TextOf(win.world, "totalCoinCount"), collected);
        shown.push_back(std::stoi(collected));
        win.world.RunFrames(1);
    }
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 37);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // More than 30 samples strictly between 0 and 37 prove a gradual climb; a jump straight to the
    // total would pass the checks above.
    EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int v) { return v > 0 && v < 37; }), 30);

    // The multiplier stays 1: the multiplied count lands on the same total.
    win.Panel().CountMultiplierTotalCoin();
    // A little longer than the one-second count, so the texts have settled.
    win.world.RunSeconds(1.2);
    EXPECT_EQ(TextOf(win.world, "totalCoinCount"), "37");
    EXPECT_EQ(TextOf(win.world, "collectedCoinCount"), "37");

    win.Menu().EnableWinPanel(false);
    EXPECT_TRUE(win.world.IsPanelActive("Runtime")) << "the HUD comes back";
}

TEST(WinPanelTest, TheDoubleCoinsAdPaysTheLevelsCoinsOnlyWhenWatchedAndReportsTheTapEitherWay) {
    struct Case {
        const char* name;
        AdEvent ending;
        int added;
    };
    const std::vector<Case> cases = {
        {"watched", AdEvent::UserEarnedReward, 37},
        {"closed early", AdEvent::Closed, 0},
        {"failed to show", AdEvent::FailedToShow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WinWorld win(4);
        win.RaiseDoubleCoins(AdEvent::Loaded);
        win.Win(37);
        ASSERT_TRUE(win.DoubleCoinsButton().Interactable());
        // Read after the panel has opened, so any difference later on comes from the ad alone.
        const int before = win.Balance();

        win.DoubleCoinsButton().Press();
        // Checked before the ad has ended, so the report belongs to the tap and not to the reward.
        EXPECT_EQ(win.DoubleCoinsReports(), 1) << "right after the request";
        EXPECT_EQ(win.world.timeline.back(), "analytics lvl_double_coins_reward 4");
        win.RaiseDoubleCoins(c.ending);
        // The ad closes after every ending. In the "closed early" case this is a second Closed,
        // which must not pay either.
        win.RaiseDoubleCoins(AdEvent::Closed);
        EXPECT_EQ(win.Balance(), before + c.added);
        EXPECT_EQ(win.world.Save().GetInt("coinsAvailable", -1), win.Balance()) << "saved";
    }
}

TEST(WinPanelTest, OneDoubleCoinsRewardPerOpeningEvenWhenTheAdLoadsAgain) {
    WinWorld win(4);
    win.Win(37);
    EXPECT_FALSE(win.DoubleCoinsButton().Interactable()) << "no ad loaded yet";
    // The ad loads while the panel is already open, so the button has to react to the load and not
    // just to the opening.
    win.RaiseDoubleCoins(AdEvent::Loaded);
    EXPECT_TRUE(win.DoubleCoinsButton().Interactable()) << "switched on by the late load";

    const int before = win.Balance();
    win.DoubleCoinsButton().Press();
    EXPECT_FALSE(win.DoubleCoinsButton().Interactable());
    win.RaiseDoubleCoins(AdEvent::UserEarnedReward);
    win.RaiseDoubleCoins(AdEvent::Closed);
    win.RaiseDoubleCoins(AdEvent::Loaded);  // the unit loads again after its show
    EXPECT_FALSE(win.DoubleCoinsButton().Interactable()) << "this opening's reward is taken";
    // Goes around the disabled button, so the panel itself must remember that the reward was
    // taken.
    win.Panel().DoubleCoin();
    win.world.RunFrames(1);
    // A show would have used up the loaded ad; that it is still ready proves the call did not
    // start one.
    EXPECT_TRUE(Ads::AdsManager::Instance()->IsAdReady(Ads::AdType::DoubleOnLevelCompletedAd))
        << "no second show";
    // Two payments would have added 74.
    EXPECT_EQ(win.Balance(), before + 37);
    EXPECT_EQ(win.DoubleCoinsReports(), 1);

    // The next opening offers it again.
    win.Menu().EnableWinPanel(false);
    // The ad loaded earlier is still unused, so the button comes on without another Loaded event.
    win.Win(10);
    EXPECT_TRUE(win.DoubleCoinsButton().Interactable());
}

TEST(WinPanelTest, TheRatingPromptOpensOnlyAtLevelsSixAndElevenWhileUnrated) {
    struct Case {
        int level;
        bool rated;
        int prompts;
    };
    // Levels 5, 7, 10 and 12 sit right beside the two prompting levels and catch a condition that
    // is off by one. The last two rows repeat levels 6 and 11 for a player who has already rated.
    const std::vector<Case> cases = {
        {2, false, 0},  {5, false, 0},  {6, false, 1}, {7, false, 0}, {10, false, 0},
        {11, false, 1}, {12, false, 0}, {6, true, 0},  {11, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.rated ? " rated" : " unrated"));
        WinWorld win(c.level);
        GameDataManager::SetPlayerRatedIt(c.rated);
        // Counting activations rather than checking whether the prompt is open also catches one
        // that opens twice.
        auto& counter = Object(win.world, "rateItPanel").AddComponent<EnableCounter>();
        win.Win(5);
        win.Panel().EnableShareScreen();
        EXPECT_EQ(counter.enables, c.prompts);
        win.Menu().EnableWinPanel(false);
        // With a prompt open, closing the win panel must leave the HUD hidden, and "not now" is
        // what brings it back. Without one, closing the win panel does so itself.
        if (c.prompts > 0) {
            EXPECT_FALSE(win.world.IsPanelActive("Runtime")) << "the open prompt keeps the HUD";
            Object(win.world, "rateItPanel").GetComponent<UI::RateItPanel>()->NotNowButton();
        }
        EXPECT_TRUE(win.world.IsPanelActive("Runtime")) << "given back by the panel or the prompt";
        EXPECT_EQ(GameDataManager::GetIsPlayerRatedIt(), c.rated) << "\"not now\" leaves it unrated";
    }
}

}  // namespace
