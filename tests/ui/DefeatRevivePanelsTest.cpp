// The defeat, revive and loading panels as the shipped game lays them out: the hero dies in a real
// level with the revive ad loaded, the offer counts down in real seconds, its button is tapped through
// the UI's pointer path, and the defeat panel reports what the attempt earned.
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdType.h"
#include "ads/AdsManager.h"
#include "flow/GamePlayManager.h"
#include "flow/LoadSceneData.h"
#include "flow/ScenesController.h"
#include "game_data/GameDataManager.h"
#include "game_data/GameSessionData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/Player.h"
#include "support/ShippedGame.h"

namespace {

// Every test starts inside a level with the revive ad ready. SetUp has to keep its order: the
// singletons exist only after Boot, the menu must be up before its button can be tapped, and the
// ad is awaited last.
class DefeatRevivePanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shipped.Boot());
        ASSERT_TRUE(engine->RunUntil([&] { return IsActive("StartPanel"); }, 180));
        game = GamePlayManager::Instance();
        hero = Player::Instance();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(hero, nullptr);
        ASSERT_TRUE(Tap("PlayButton"));
        ASSERT_TRUE(shipped.EnterLevel());
        ASSERT_TRUE(WaitForReviveAd());
    }

    bool IsActive(const std::string& name) { return shipped.IsActive(name); }

    std::string TextOf(const std::string& name) {
        Platform::GameObject* object = shipped.Object(name);
        // A missing object yields a text no test expects, so the comparison fails readably. An
        // object that is found must carry a Text.
        return object != nullptr ? object->GetComponent<Platform::Text>()->GetText() : "<none>";
    }

    bool Tap(const std::string& name) { return shipped.Tap(name); }

    bool WaitForReviveAd() {
        return engine->RunUntil(
            [] {
                const Ads::AdsManager* ads = Ads::AdsManager::Instance();
                return ads != nullptr && ads->IsAdReady(Ads::AdType::ReviveAd);
            },
            600);
    }

    void Die() {
        // One hit large enough to kill outright; the two frames let the death reach the panels
        // before a test looks at them.
        hero->Hit(1000000);
        engine->RunFrames(2);
    }

    ShippedGame shipped;
    // A reference to the owning pointer, since the engine is only created in Boot. It must be
    // declared after the member it refers to.
    std::unique_ptr<Platform::Engine>& engine = shipped.engine;
    GamePlayManager* game = nullptr;
    Player* hero = nullptr;
};

TEST_F(DefeatRevivePanelsTest, TheOfferCountsDownInRealSecondsThenTheDefeatPanelOpens) {
    // Normal speed goes first, then frozen scaled time; both rounds must give the same countdown.
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        if (timeScale == 0.0f) {
            // Second round: a defeat, a replay into a fresh level, a loaded ad, then the frozen case.
            ASSERT_TRUE(Tap("ReplayButton"));
            ASSERT_TRUE(engine->RunUntil([&] { return hero->IsAlive() && IsActive("RuntimePanel"); }, 240));
            ASSERT_TRUE(WaitForReviveAd());
        }
        Die();
        ASSERT_TRUE(IsActive("RevivePanel"));
        EXPECT_FALSE(IsActive("DefeatPanel"));
        EXPECT_TRUE(shipped.Object("reviveButton")->GetComponent<Platform::Button>()->Interactable());
        // Set only once the offer is open, so the death itself plays at normal speed. At 0 the
        // scaled clock stands still, and only a countdown on unscaled time can finish.
        engine->time().timeScale = timeScale;

        // Seeded with the text already on screen, so the last entry can be read from the first
        // frame on.
        std::vector<std::pair<std::string, double>> shown = {
            {TextOf("timerText"), engine->time().unscaledTime}};
        double defeatAt = -1;
        // Eight seconds' worth of frames at 60 per second, against an offer of about five. Only
        // changes of text are recorded, each with its unscaled time, so the gap between two
        // entries is how long a number stayed up.
        ASSERT_TRUE(engine->RunUntil(
            [&] {
                if (TextOf("timerText") != shown.back().first)
                    shown.emplace_back(TextOf("timerText"), engine->time().unscaledTime);
                if (IsActive("DefeatPanel"))
                    defeatAt = engine->time().unscaledTime;
                return defeatAt >= 0;
            },
            60 * 8));
        // Restored before the next round, whose replay has to run at normal speed.
        engine->time().timeScale = 1;

        std::vector<std::string> texts;
        for (const auto& [text, at] : shown)
            texts.push_back(text);
        EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
        // Five numbers leave four gaps of one second each; the tolerance of 0.05 s is three frames
        // at 60 per second.
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_NEAR(shown[i].second - shown[i - 1].second, 1.0, 0.05) << shown[i].first;
        EXPECT_NEAR(defeatAt - shown.back().second, 1.0, 0.05) << "the defeat panel one second after 1";
        EXPECT_FALSE(IsActive("RevivePanel"));
        EXPECT_FALSE(hero->IsAlive());
        // True leaves a revive open for the next attempt: the coins test below sets it to false to
        // go straight to the defeat panel.
        EXPECT_TRUE(GameDataManager::GetGameSessionData().IsPlayerHasUseRevive())
            << "set again by the defeat";
    }
}

TEST_F(DefeatRevivePanelsTest, TheReviveAdDecidesBetweenTheHeroComingBackAndTheDefeatPanel) {
    struct Case {
        Platform::AdFillMode mode;  // how the network answers the show
        bool revived;
    };
    bool first = true;
    // The failing ad goes first because it ends on the defeat panel, whose replay button starts
    // the second case.
    for (const Case c : {Case{Platform::AdFillMode::Error, false}, Case{Platform::AdFillMode::Fill, true}}) {
        SCOPED_TRACE(Platform::AdFillModeName(c.mode));
        // The exchange returns the old value and stores false, so the first pass skips this block
        // and the second one enters it.
        if (!std::exchange(first, false)) {
            // After the failed ad's defeat: a replay into a fresh level, with the ad loaded again.
            ASSERT_TRUE(Tap("ReplayButton"));
            ASSERT_TRUE(engine->RunUntil([&] { return hero->IsAlive() && IsActive("RuntimePanel"); }, 240));
            ASSERT_TRUE(WaitForReviveAd());
        }
        // Read in each pass and compared as a difference, so the check does not depend on what
        // earlier attempts left in the count.
        const int usedBefore = GameDataManager::GetGameSessionData().LevelSessionData().CountUsedRevive();
        Die();
        ASSERT_TRUE(IsActive("RevivePanel"));
        // Switched after the ad has loaded and the offer is open, so the mode decides how the show
        // is answered and not whether there is an ad.
        engine->GetSystem<Platform::AdNetwork>().SetFillMode(c.mode);
        ASSERT_TRUE(Tap("reviveButton"));
        // Tap has already run one frame, so this is the text after the button handled the click.
        const std::string frozen = TextOf("timerText");
        ASSERT_TRUE(engine->RunUntil([&] { return !IsActive("RevivePanel"); }, 600)) << "the ad answers";
        // Back to filling, so that the next pass can load its ad.
        engine->GetSystem<Platform::AdNetwork>().SetFillMode(Platform::AdFillMode::Fill);
        EXPECT_EQ(TextOf("timerText"), frozen) << "the countdown stopped at the tap";

        EXPECT_EQ(hero->IsAlive(), c.revived);
        EXPECT_EQ(IsActive("DefeatPanel"), !c.revived);
        EXPECT_EQ(GameDataManager::GetGameSessionData().LevelSessionData().CountUsedRevive(),
                  usedBefore + (c.revived ? 1 : 0));
        // Six seconds is longer than the whole five-second countdown, so one that was still
        // running would end within it and change the outcome.
        engine->RunFrames(60 * 6);
        EXPECT_EQ(hero->IsAlive(), c.revived) << "no late ending of the stopped countdown";
        EXPECT_EQ(IsActive("DefeatPanel"), !c.revived);
    }
}

TEST_F(DefeatRevivePanelsTest, ARevivedHeroIsOfferedNoSecondReviveUntilADefeat) {
    Die();
    ASSERT_TRUE(Tap("reviveButton"));
    ASSERT_TRUE(engine->RunUntil([&] { return hero->IsAlive(); }, 600));
    // With an ad ready again, a missing offer can only come from the used-up revive.
    ASSERT_TRUE(WaitForReviveAd());

    Die();
    EXPECT_FALSE(IsActive("RevivePanel")) << "one revive per defeat cycle, ad loaded or not";
    EXPECT_TRUE(IsActive("DefeatPanel"));

    ASSERT_TRUE(Tap("ReplayButton"));
    // Waits for both the living hero and the HUD, so the next death happens in the replayed level.
    ASSERT_TRUE(engine->RunUntil([&] { return hero->IsAlive() && IsActive("RuntimePanel"); }, 240));
    ASSERT_TRUE(WaitForReviveAd());
    Die();
    EXPECT_TRUE(IsActive("RevivePanel")) << "offered again after the defeat";
}

TEST_F(DefeatRevivePanelsTest, TheDefeatPanelShowsTheCoinsAndKillsOfTheAttemptOverAHiddenHud) {
    GameData::LevelSessionData& level = GameDataManager::GetGameSessionData().LevelSessionData();
    // Clears whatever the level has counted so far, so the panel must show exactly the 37 coins
    // and 4 kills added here.
    level.Reset();
    level.AddGetCoins(37);
    for (int i = 0; i < 4; ++i)
        level.AddDestroyedMonster();
    GameDataManager::GetGameSessionData().SetIsPlayerHasUseRevive(false);  // straight to the defeat
    Die();
    ASSERT_TRUE(IsActive("DefeatPanel"));
    EXPECT_FALSE(IsActive("RevivePanel"));
    EXPECT_FALSE(IsActive("RuntimePanel"));
    EXPECT_EQ(TextOf("coinCountText"), "37");
    EXPECT_EQ(TextOf("countMonsterDestroyedText"), "4");

    ASSERT_TRUE(Tap("ReplayButton"));
    ASSERT_TRUE(engine->RunUntil([&] { return hero->IsAlive() && IsActive("RuntimePanel"); }, 240));
    // Boot was given no level number, and a defeat followed by a replay must leave the level at 1.
    EXPECT_EQ(game->GetCurrLevel(), 1);
    EXPECT_FALSE(IsActive("DefeatPanel"));
}

TEST_F(DefeatRevivePanelsTest, TheLoadingBarShowsTheLoadProgressOverNinetyPercent) {
    Platform::GameObject* bar = shipped.Object("slider");
    ASSERT_NE(bar, nullptr);
    auto* slider = bar->GetComponent<Platform::Slider>();
    ASSERT_NE(slider, nullptr);
    ScenesController* scenes = ScenesController::Instance();
    ASSERT_NE(scenes, nullptr);
    struct Case {
        float progress;
        float shown;
    };
    // The bar shows progress divided by 0.9: 0.45 gives 0.5 and 0.9 gives a full bar. The last
    // case returns to 0, so the bar must also be able to go down.
    for (const Case c : {Case{0.45f, 0.5f}, Case{0.9f, 1.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.progress);
        LoadSceneData data;
        data.AsyncOperation = std::make_shared<Platform::AsyncOperation>();
        data.AsyncOperation->progress = c.progress;
        data.SceneLoadState = SceneLoadState::Loading;
        // Raised by hand with a made-up operation, so the exact progress is known and no scene is
        // loaded.
        scenes->OnSceneLoading.Raise(data);
        EXPECT_FLOAT_EQ(slider->Value(), c.shown);
    }
    LoadSceneData halfway;
    halfway.AsyncOperation = std::make_shared<Platform::AsyncOperation>();
    halfway.AsyncOperation->progress = 0.45f;
    // Moves the bar off the 0 left by the loop; otherwise a wrong reset to 0 by the next report
    // would go unnoticed.
    scenes->OnSceneLoading.Raise(halfway);
    // An error report carries no operation, so there is no progress to read from it.
    scenes->OnSceneLoading.Raise(LoadSceneData{nullptr, nullptr, SceneLoadState::Error, ""});
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f) << "a report without a load leaves the bar";
}

}  // namespace
