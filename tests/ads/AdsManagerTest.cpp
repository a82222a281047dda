// The ads facade over the ad network: how each network event answers the caller waiting for an ad,
// what a second request or a request for an ad that is not there gets, and how units come back after
// they were used or found no ad.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "ads/AdMobManager.h"
#include "ads/AdsManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Deployment.h"
#include "platform/storage/StorageTestSupport.h"
#include "support/GameWorld.h"

namespace {

using Ads::AdsManager;
using Ads::AdsResult;
using Ads::AdsResultData;
using Ads::AdType;
using Platform::AdEvent;
using Platform::AdFillMode;

// The exact text a displaced caller receives when a second show starts before the first is
// answered. It is compared whole, so a change of wording must be made here too.
constexpr const char* kReplaced = "Запуск нової реклами коли не завершився запуск попередньої";

// Memberwise equality lets whole answer lists be compared at once, so a missing, extra or
// reordered answer fails a test just as a wrong message does.
struct Answer {
    AdsResult result;
    std::string message;
    bool operator==(const Answer&) const = default;
};

// A first scene holding only the ads facade, over a network that answers as `mode` says.
class AdsWorld {
public:
    // The network mode and the unit ids are set before the scene is loaded, so the facade created
    // with that scene finds them already in place.
    explicit AdsWorld(AdFillMode mode, Platform::AdUnitIds units = {}) {
        Platform::EngineSettings settings;
        settings.contentDir = (scratch.path / "no-content").string();
        engine = std::make_unique<Platform::Engine>(settings);
        Network().SetFillMode(mode);
        Platform::DeploymentSettings deployment;
        deployment.adUnits = std::move(units);
        engine->GetSystem<Platform::Deployment>().SetSettings(deployment);
        Platform::ContentLibrary& content = engine->Content();
        content.AddFile("project.json", nlohmann::json({{"scenes", {"Init"}}}).dump());
        content.AddFile("scenes/Init.json",
                        nlohmann::json({{"name", "Init"}, {"objects", {GameTest::AdsTree()}}}).dump());
        content.ReloadProject();
        // EXPECT is used because gtest's fatal ASSERT macros return from the function and cannot
        // be used in a constructor; a failed load is recorded and construction carries on.
        EXPECT_TRUE(engine->LoadScene(0));
        EXPECT_NE(AdsManager::Instance(), nullptr);
    }

    Platform::AdNetwork& Network() { return engine->GetSystem<Platform::AdNetwork>(); }
    AdsManager& Ads() { return *AdsManager::Instance(); }
    void RunFrames(int count) { engine->RunFrames(count); }
    // Counts sixty frames to a second and rounds to the nearest frame: 1.1 s gives 66.5, cut to
    // 66. Without the half, a product just under a whole number would lose a frame.
    void RunRealSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
    void Raise(AdEvent event) {
        Network().Raise(GameTest::kReviveUnit, event);
        RunFrames(1);
    }

    // Shows the revive ad; its answers are collected in `answers`.
    void ShowRevive() {
        Ads().ShowReviveAd([this](const AdsResultData& data) {
            answers.push_back({data.Result(), data.Message()});
        });
    }

    // Members are destroyed in reverse order, so the engine goes first, while the scratch
    // directory and the answer list that callbacks write to still exist.
    std::vector<Answer> answers;
    StorageTest::ScratchDirectory scratch;
    std::unique_ptr<Platform::Engine> engine;
};

TEST(AdsManagerTest, EachNetworkEventAnswersTheWaitingCallerOnceAsTheTableSays) {
    struct Row {
        AdEvent event;
        std::optional<Answer> answer;
    };
    const std::vector<Row> rows = {
        {AdEvent::UserEarnedReward, Answer{AdsResult::Completed, "Ad show completed"}},
        {AdEvent::Closed, Answer{AdsResult::Closed, "Ad closed"}},
        {AdEvent::FailedToShow, Answer{AdsResult::Failed, "Ad failed to show"}},
        {AdEvent::FailedToLoad, Answer{AdsResult::Failed, "Ad failed to load"}},
        {AdEvent::Loaded, std::nullopt},  // announced to the panels, not an answer
    };
    // A new world for each row keeps the used-up ad and the waiting caller of one event from
    // affecting the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.event));
        AdsWorld world(AdFillMode::Scripted);
        int loadedEvents = 0;
        world.Ads().AdMobManager()->RewardReviveAd()->OnAdLoaded.Subscribe([&] { ++loadedEvents; });
        world.Raise(AdEvent::Loaded);
        ASSERT_TRUE(world.Ads().IsAdReady(AdType::ReviveAd));
        ASSERT_EQ(loadedEvents, 1);

        world.ShowRevive();
        EXPECT_FALSE(world.Ads().IsAdReady(AdType::ReviveAd)) << "a shown ad is used up";
        EXPECT_TRUE(world.answers.empty()) << "the ad is on screen";
        world.Raise(row.event);
        world.Raise(row.event);  // a repeat finds nobody waiting
        if (row.answer)
            EXPECT_EQ(world.answers, std::vector<Answer>{*row.answer});
        else
            EXPECT_TRUE(world.answers.empty());
    }
}

TEST(AdsManagerTest, ASecondShowTellsTheFirstCallerAndTheSecondHearsTheAd) {
    AdsWorld world(AdFillMode::Scripted);
    world.Raise(AdEvent::Loaded);
    std::vector<Answer> first;
    world.Ads().ShowReviveAd([&](const AdsResultData& data) {
        first.push_back({data.Result(), data.Message()});
    });
    // No frame runs between this call and the checks, so the displaced caller must be told from
    // inside the second show, unlike a show of an ad that is not loaded, which is answered a frame
    // later.
    world.ShowRevive();
    EXPECT_EQ(first, (std::vector<Answer>{{AdsResult::Failed, kReplaced}}));
    EXPECT_TRUE(world.answers.empty());

    // The reward answers the caller and ends its wait, so the close that follows must not add a
    // Closed answer.
    world.Raise(AdEvent::UserEarnedReward);
    world.Raise(AdEvent::Closed);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(world.answers, (std::vector<Answer>{{AdsResult::Completed, "Ad show completed"}}));
}

TEST(AdsManagerTest, AnAdWatchedToTheEndAnswersCompletedOnlyInEveryFillMode) {
    struct Case {
        AdFillMode mode;
        bool readyAfterLoad;
        std::vector<Answer> answers;
    };
    // Error and NoFill fail at different steps: under Error the load succeeds and the show fails,
    // under NoFill there is nothing to show. The readyAfterLoad column tells them apart.
    const std::vector<Case> cases = {
        {AdFillMode::Fill, true, {{AdsResult::Completed, "Ad show completed"}}},
        {AdFillMode::Error, true, {{AdsResult::Failed, "Ad failed to show"}}},
        {AdFillMode::NoFill, false, {{AdsResult::Failed, "Ad not loaded"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Platform::AdFillModeName(c.mode));
        AdsWorld world(c.mode);
        world.RunFrames(1);
        EXPECT_FALSE(world.Ads().IsAdReady(AdType::ReviveAd)) << "a load takes a second";
        world.RunRealSeconds(1.1);
        ASSERT_EQ(world.Ads().IsAdReady(AdType::ReviveAd), c.readyAfterLoad);
        ASSERT_EQ(world.Ads().IsAdReady(AdType::DoubleOnLevelCompletedAd), c.readyAfterLoad);
        world.ShowRevive();
        // Long enough for the ad to finish and for a second answer, such as a close after the
        // reward, to turn up and break the comparison.
        world.RunRealSeconds(3);
        EXPECT_EQ(world.answers, c.answers);
    }
}

TEST(AdsManagerTest, AShowOfAnAdThatIsNotLoadedIsAnsweredOnTheNextFrame) {
    AdsWorld world(AdFillMode::Scripted);
    // Scripted mode loads nothing by itself and no Loaded event has been raised, so the unit is
    // still empty here.
    world.ShowRevive();
    EXPECT_TRUE(world.answers.empty()) << "not from inside the call";
    world.RunFrames(1);
    EXPECT_EQ(world.answers, (std::vector<Answer>{{AdsResult::Failed, "Ad not loaded"}}));
    world.RunFrames(5);
    EXPECT_EQ(world.answers.size(), 1u);

    // A request for a kind the game does not know is never ready.
    EXPECT_FALSE(world.Ads().IsAdReady(static_cast<AdType>(7)));
}

TEST(AdsManagerTest, AUnitLoadsAgainAfterItsAdAndRetriesFailedLoadsLaterOnRealTime) {
    AdsWorld world(AdFillMode::Fill);
    int loadedEvents = 0;
    world.Ads().AdMobManager()->RewardDoubleOnLevelCompletedAd()->OnAdLoaded.Subscribe(
        [&] { ++loadedEvents; });
    world.RunRealSeconds(1.1);
    ASSERT_TRUE(world.Ads().IsAdReady(AdType::DoubleOnLevelCompletedAd));
    // Each pass uses up the ad and waits 3.2 s in all: after 2.1 s the next load is still
    // unfinished, 1.1 s later it is done. With the first load, two passes make three loaded
    // events.
    for (int use = 0; use < 2; ++use) {
        world.Ads().ShowDoubleOnLevelCompletedAd(nullptr);
        world.RunRealSeconds(2.1);
        EXPECT_FALSE(world.Ads().IsAdReady(AdType::DoubleOnLevelCompletedAd)) << "reloading";
        world.RunRealSeconds(1.1);
        EXPECT_TRUE(world.Ads().IsAdReady(AdType::DoubleOnLevelCompletedAd)) << "use " << use;
    }
    EXPECT_EQ(loadedEvents, 3);

    // No fill: the next tries come 30, 60, 120, 240, 300 and 300 s after each failure, frozen game or not.
    world.engine->time().timeScale = 0;
    auto& network = world.Network();
    // Only this unit becomes Scripted, so from the loop on its failures and its final load come
    // from the Raise calls below.
    network.SetUnitFillMode(GameTest::kMidLevelUnit, AdFillMode::Scripted);
    world.Ads().ShowMidLevelAd(nullptr);
    world.RunRealSeconds(2.1);
    ASSERT_TRUE(world.Ads().IsAdReady(AdType::MidlLevelAd) == false);
    const int before = network.LoadsRequested(GameTest::kMidLevelUnit);
    // The waits double from 30 to 240, then stop at 300 where doubling would give 480; the second
    // 300 checks that the cap holds. From the second round on, the load that fails is the one the
    // previous round's retry requested.
    for (const double wait : {30.0, 60.0, 120.0, 240.0, 300.0, 300.0}) {
        SCOPED_TRACE(wait);
        network.Raise(GameTest::kMidLevelUnit, AdEvent::FailedToLoad);
        world.RunFrames(1);
        // Read after the failure has been handled, so the count must stay put for wait - 0.5 s and
        // rise by exactly one in the next second: for 30, between 29.5 and 30.5 s.
        const int asked = network.LoadsRequested(GameTest::kMidLevelUnit);
        world.RunRealSeconds(wait - 0.5);
        EXPECT_EQ(network.LoadsRequested(GameTest::kMidLevelUnit), asked) << "too early";
        world.RunRealSeconds(1);
        EXPECT_EQ(network.LoadsRequested(GameTest::kMidLevelUnit), asked + 1);
    }
    EXPECT_GT(network.LoadsRequested(GameTest::kMidLevelUnit), before);
    network.Raise(GameTest::kMidLevelUnit, AdEvent::Loaded);
    world.RunFrames(1);
    EXPECT_TRUE(world.Ads().IsAdReady(AdType::MidlLevelAd));
    EXPECT_EQ(world.Ads().AdMobManager()->RewardMidLevelAd()->NextRetrySeconds(), 30) << "a load starts over";
}

TEST(AdsManagerTest, TheDeploymentsUnitIdsReplaceTheDesignersAndAnEmptyOneNeverLoads) {
    Platform::AdUnitIds units;
    // Only the revive id is deployed; the mid-level id stays empty in these settings, so the
    // designer's id must survive for that unit.
    units.revive = "deployed-revive";
    AdsWorld world(AdFillMode::Fill, units);
    Ads::AdMob::AdMobManager* network = world.Ads().AdMobManager();
    EXPECT_EQ(network->RewardReviveAd()->RewardedUnitId(), "deployed-revive");
    EXPECT_EQ(network->RewardMidLevelAd()->RewardedUnitId(), GameTest::kMidLevelUnit);
    world.RunRealSeconds(1.1);
    EXPECT_TRUE(world.Ads().IsAdReady(AdType::ReviveAd));

    // A unit left without an id finds no ad, even where every other unit fills.
    auto unnamed = world.Network().CreateRewardedAd("");
    // This ad is made directly by the network, outside the facade and its retries, so one LoadAd
    // must give exactly one failure.
    int failures = 0;
    unnamed->OnAdFailedToLoad.Subscribe([&] { ++failures; });
    unnamed->LoadAd(Platform::AdNetwork::BuildDefaultRequest());
    world.RunRealSeconds(1.1);
    EXPECT_FALSE(unnamed->IsLoaded());
    EXPECT_EQ(failures, 1);
}

}  // namespace
