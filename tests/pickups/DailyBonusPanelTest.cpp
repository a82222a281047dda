// The daily bonus: whether it is due by the saved moment and the local clock, the count-up, and the
// one claim of a showing with its shower of coin pictures.
#include "pickups/DailyBonusPanel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/CurrencyManager.h"
#include "game_data/GameDataManager.h"
#include "pickups/UICoin.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "support/GameWorld.h"

namespace {

using GameTest::GameWorld;
using nlohmann::json;
using std::chrono::hours;
using std::chrono::minutes;
using Clock = std::chrono::system_clock;

json Ref(const std::string& id, const std::string& component = "") {
    json r = {{"object", id}};
    if (!component.empty())
        r["component"] = component;
    return r;
}
json TextNode(const std::string& name) {
    return {{"name", name}, {"id", name}, {"components", {{{"type", "Text"}}}}};
}

// The menu canvas: a coin counter and the bonus panel (24 hours, 100 coins over 1 s, 6 pictures).
class DailyBonusPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Engine().Content().AddFile(
            "templates/TestUICoin.json",
            json(
                {{"name", "TestUICoin"}, {"components", {{{"type", "RectTransform"}}, {{"type", "UICoin"}}}}})
                .dump());
        world.BootToMainScene();
        world.RunFrames(2);
        device().SetNow(now);
    }
    void TearDown() override { device().ClearNow(); }

    Platform::Device& device() { return world.Engine().GetSystem<Platform::Device>(); }

    // Builds the panel; it decides at once (as it wakes) whether it shows.
    void ShowMenu() {
        Platform::GameObject& canvas = world.Engine().CreateObject("MenuCanvas");
        canvas.AddComponent<Platform::Canvas>();
        const json tree = {
            {"name", "Menu"},
            {"children",
             {{{"name", "Counter"}, {"id", "Counter"}, {"components", {{{"type", "RectTransform"}}}}},
              {{"name", "DailyBonusPanel"},
               {"components",
                {{{"type", "RectTransform"}},
                 {{"type", "DailyBonusPanel"},
                  {"fields",
                   {{"dailyBonusIntervalTime", 24},
                    {"totalCoins", 100},
                    {"counterDuration", 1},
                    {"coinsText", Ref("coinsText", "Text")},
                    {"totalCoinsText", Ref("totalCoinsText", "Text")},
                    {"coinsMultiplierText", Ref("coinsMultiplierText", "Text")},
                    {"noOfCoinsInUIAnimation", 6},
                    {"coinPrefab", {{"template", "TestUICoin"}}},
                    {"animationCoinTarget", Ref("Counter")}}}}}},
               {"children",
                {TextNode("coinsText"), TextNode("totalCoinsText"), TextNode("coinsMultiplierText")}}}}}};
        std::string error;
        auto built = world.Engine().Content().BuildObject(tree, "menu.json", error);
        ASSERT_NE(built, nullptr) << error;
        menu = built.get();
        panel = &built->transform().Find("DailyBonusPanel")->gameObject();
        world.Engine().AddLiveTree(std::move(built), &world.Engine().ActiveScene(), &canvas);
    }
    Platform::GameObject& Panel() {
        EXPECT_TRUE(panel) << "the panel's object is still there";
        return *panel.Get();
    }
    std::string Label(const std::string& name) {
        return Panel().transform().Find(name)->gameObject().GetComponent<Platform::Text>()->GetText();
    }
    std::optional<Clock::time_point> Saved() { return GameDataManager::GetDateTime("LastRewardedTime"); }

    GameWorld world;
    Platform::GameObject* menu = nullptr;
    Platform::Ref<Platform::GameObject> panel;
    // Whole seconds: the store keeps date-times to the second.
    const Clock::time_point now = std::chrono::floor<std::chrono::seconds>(Clock::now());
};

TEST_F(DailyBonusPanelTest, ItShowsWhenNothingIsSavedOrTheIntervalHasPassedAndSavesTheMomentAtOnce) {
    struct Case {
        const char* what;
        std::optional<Clock::duration> savedAgo;  // nullopt: first start
        bool shows;
    };
    const Case cases[] = {
        {"first start", std::nullopt, true},
        {"23.5 hours ago", hours(23) + minutes(30), false},
        {"24 hours ago", hours(24), true},
        {"three days ago", hours(72), true},
        {"two hours in the future", -hours(2), false},
        {"in the future by more than the interval", -hours(30), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.Save().DeleteKey("LastRewardedTime");
        if (c.savedAgo)
            GameDataManager::SetDateTime("LastRewardedTime", now - *c.savedAgo);
        const std::optional<Clock::time_point> before = Saved();
        ShowMenu();
        EXPECT_EQ(Panel().ActiveSelf(), c.shows);
        EXPECT_EQ(Saved(), c.shows ? std::optional<Clock::time_point>(now) : before)
            << "a showing saves now before its first frame; a hidden panel writes nothing";
        world.Engine().Destroy(menu->transform().Parent()->gameObject());
        world.RunFrames(1);
    }
}

TEST_F(DailyBonusPanelTest, TheAmountCountsUpFrameByFrameAndEndsAtTheTotal) {
    ShowMenu();
    std::vector<int> shown;
    for (int frame = 0; frame < 70; ++frame) {
        world.RunFrames(1);
        EXPECT_EQ(Label("coinsText"), Label("totalCoinsText"));
        const int value = std::stoi(Label("coinsText"));
        if (shown.empty() || shown.back() != value)
            shown.push_back(value);
    }
    EXPECT_EQ(Label("coinsMultiplierText"), "x");
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 4), (std::vector<int>{0, 1, 3, 5}));
    EXPECT_EQ(shown.back(), 100);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i], shown[i - 1]);
}

TEST_F(DailyBonusPanelTest, OneClaimPaysTheBonusOnceSendsTheCoinPicturesToTheCounterAndClosesThePanel) {
    Economy::CurrencyManager& currency = *Economy::CurrencyManager::Instance();
    currency.SetCoins(40, true);
    ShowMenu();
    world.RunFrames(1);
    DailyBonusPanel& panel = *Panel().GetComponent<DailyBonusPanel>();
    std::vector<int> paid;
    panel.OnCoinsClaimed.Subscribe([&](int amount) { paid.push_back(amount); });
    panel.ClaimCoins();
    panel.ClaimCoins();
    EXPECT_EQ(currency.GetCoins(), 140);
    EXPECT_EQ(world.Save().Get("coinsAvailable"), Platform::SaveStore::Value(140)) << "saved with the claim";
    EXPECT_EQ(paid, (std::vector<int>{100}));
    EXPECT_FALSE(Panel().ActiveSelf());

    std::vector<UICoin*> coins;
    for (UICoin* coin : world.Engine().FindObjectsOfType<UICoin>())
        coins.push_back(coin);
    ASSERT_EQ(coins.size(), 6u);
    for (const UICoin* coin : coins) {
        EXPECT_EQ(coin->target.Get(), &menu->transform().Find("Counter")->gameObject());
        EXPECT_EQ(coin->transform().Parent(), &menu->transform()) << "beside the panel, so they outlive it";
    }
}

}  // namespace
