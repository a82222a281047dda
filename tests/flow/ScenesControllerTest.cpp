// The scene loader on its own: random picks, the order of its reports, restarts and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "flow/LoadSceneData.h"
#include "flow/SceneAsset_Base.h"
#include "flow/ScenesController.h"
#include "support/GameWorld.h"

namespace {

using GameTest::GameWorld;
using GameTest::WorldOptions;

// Exercises the scene loader in worlds built without a gameplay manager. Each test gives GameWorld
// its scene lists, boots it, sends requests through Scenes() and runs frames until the reports
// have come in. Two records are compared: what the request's own callback hears, and
// world.timeline, where the load event appears as "Load", the state and the scene name. The
// callbacks write into locals held by reference, so those locals must outlive the frames that are
// run.
WorldOptions LoaderOnly(std::vector<std::string> gameScenes,
                        std::vector<std::string> bossScenes = {"BossA"}) {
    WorldOptions options;
    options.withGamePlayManager = false;
    options.gameScenes = std::move(gameScenes);
    options.bossScenes = std::move(bossScenes);
    return options;
}

std::string StateText(SceneLoadState state) {
    switch (state) {
        case SceneLoadState::Start:
            return "Start";
        case SceneLoadState::Loading:
            return "Loading";
        case SceneLoadState::Complete:
            return "Complete";
        case SceneLoadState::Error:
            return "Error";
        default:
            return "other";
    }
}

// Loads one random game scene and returns its name once it is active.
std::string LoadGameScene(GameWorld& world) {
    // The flag latches: once Complete or Error has been heard, a later report cannot clear it.
    // Error ends the wait too, so a refused load returns the scene that was active before instead
    // of running on to the limit of 30.
    bool done = false;
    world.Scenes().LoadRandomGameLevel([&](LoadSceneData data) {
        done = done || data.SceneLoadState == SceneLoadState::Complete ||
               data.SceneLoadState == SceneLoadState::Error;
    });
    world.RunUntil([&] { return done; }, 30);
    return world.ActiveScene();
}

// With the last scene barred, a list of two leaves one candidate, so everything after the first
// pick is fixed: GameA, GameB, GameA and so on, or the reverse.
TEST(ScenesControllerTest, TwoGameScenesAlternateStrictlyAfterTheFirstPick) {
    GameWorld world(LoaderOnly({"GameA", "GameB"}));
    world.Boot();
    std::vector<std::string> picks;
    for (int i = 0; i < 8; ++i)
        picks.push_back(LoadGameScene(world));
    for (std::size_t i = 1; i < picks.size(); ++i)
        EXPECT_NE(picks[i], picks[i - 1]) << "load " << i;
    EXPECT_TRUE(picks[0] == "GameA" || picks[0] == "GameB");
}

TEST(ScenesControllerTest, AGameSceneNeverComesTwiceInARowAmongThree) {
    GameWorld world(LoaderOnly({"GameA", "GameB", "GameC"}));
    world.Boot();
    std::vector<std::string> picks;
    // Twenty loads make a missing scene very unlikely. After two picks, the other 18 would each
    // have to avoid the third scene; at even odds that is 1 in 2^18, or 262,144.
    for (int i = 0; i < 20; ++i)
        picks.push_back(LoadGameScene(world));
    for (std::size_t i = 1; i < picks.size(); ++i)
        EXPECT_NE(picks[i], picks[i - 1]) << "load " << i;
    for (const char* name : {"GameA", "GameB", "GameC"})
        EXPECT_NE(std::find(picks.begin(), picks.end(), name), picks.end()) << name << " is never picked";
}

TEST(ScenesControllerTest, EachStepGoesToTheCallbackBeforeTheEventAndLoadingIsReportedOncePerFrame) {
    GameWorld world(LoaderOnly({"GameA", "GameB"}));
    world.Boot();
    // The pairs below are counted from index 0, so lines left by booting must be gone before the
    // request.
    world.timeline.clear();
    std::vector<long long> frames;
    world.Scenes().LoadMainLevel([&](LoadSceneData data) {
        // The callback writes into the same list as the event, which makes their order relative to
        // each other visible.
        world.timeline.push_back("callback " + StateText(data.SceneLoadState));
        frames.push_back(world.Engine().time().frameCount);
    });
    world.RunUntilLoaded();

    // Start, Loading and Complete make three reports of two lines each, hence at least 6. The
    // assertion also protects the fixed indexes used below.
    ASSERT_GE(world.timeline.size(), 6u);
    for (std::size_t i = 0; i + 1 < world.timeline.size(); i += 2) {
        const std::string state = world.timeline[i].substr(std::string("callback ").size());
        EXPECT_EQ(world.timeline[i + 1], "Load " + state + " Main") << "report " << i / 2;
    }
    EXPECT_EQ(world.timeline.front(), "callback Start");
    EXPECT_EQ(world.timeline[2], "callback Loading");
    EXPECT_EQ(frames[0], frames[1]) << "the first Loading comes in the frame of Start";
    // Starts at 2 because the first two reports share a frame: frames 10, 10, 11, 12 would pass.
    for (std::size_t i = 2; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], frames[i - 1] + 1) << "one report per frame";
    EXPECT_EQ(world.timeline[world.timeline.size() - 2], "callback Complete");
    EXPECT_EQ(world.ActiveScene(), "Main");
}

TEST(ScenesControllerTest, ANewRequestSilencesTheLoadInProgressAndStartsWithItsOwnStart) {
    GameWorld world(LoaderOnly({"GameA", "GameB"}));
    world.Boot();
    std::vector<std::string> first, second;
    world.Scenes().LoadSceneAsync(std::string_view("GameA"), [&](LoadSceneData data) {
        first.push_back(StateText(data.SceneLoadState));
    });
    world.RunFrames(1);
    // The second request has to cut into a load that is still running; after a Complete, the
    // silence checked below would prove nothing.
    ASSERT_EQ(first.back(), "Loading");
    const std::size_t heardBefore = first.size();
    // Cleared just before the second request, so that the first line left must be its Start and a
    // mention of GameA can only be a late report.
    world.timeline.clear();
    world.Scenes().LoadSceneAsync(std::string_view("GameB"), [&](LoadSceneData data) {
        second.push_back(StateText(data.SceneLoadState));
    });
    world.RunFrames(10);

    EXPECT_EQ(first.size(), heardBefore) << "the first load stops reporting";
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front(), "Start");
    EXPECT_EQ(second.back(), "Complete");
    EXPECT_EQ(world.timeline.front(), "Load Start GameB");
    EXPECT_EQ(std::count_if(world.timeline.begin(), world.timeline.end(),
                            [](const std::string& line) { return line.find("GameA") != std::string::npos; }),
              0);
}

TEST(ScenesControllerTest, ARequestThatCannotBeServedReportsErrorToItsCallbackOnly) {
    struct Case {
        const char* what;
        WorldOptions options;
        std::function<void(ScenesController&, ScenesController::LoadCallback)> request;
    };
    const Case cases[] = {
        {"a name no entry has", LoaderOnly({"GameA", "GameB"}),
         [](ScenesController& s, auto cb) { s.LoadSceneAsync(std::string_view("Nowhere"), cb); }},
        {"a build index no entry has", LoaderOnly({"GameA", "GameB"}),
         [](ScenesController& s, auto cb) { s.LoadSceneAsync(42, cb); }},
        {"no boss scene", LoaderOnly({"GameA", "GameB"}, {}),
         [](ScenesController& s, auto cb) { s.LoadRandomBossLevel(cb); }},
        {"no game scene", LoaderOnly({}), [](ScenesController& s, auto cb) { s.LoadRandomGameLevel(cb); }},
        {"a scene file the engine cannot read",
         [] {
             // Ghost is in the scene list, so the lookup by name succeeds and the failure comes
             // from the file itself, unlike "Nowhere" above.
             auto options = LoaderOnly({"GameA", "Ghost"});
             options.missingSceneFiles = {"Ghost"};
             return options;
         }(),
         [](ScenesController& s, auto cb) { s.LoadSceneAsync(std::string_view("Ghost"), cb); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld world(c.options);
        world.Boot();
        const std::string before = world.ActiveScene();
        std::vector<LoadSceneData> reports;
        c.request(world.Scenes(), [&](LoadSceneData data) { reports.push_back(data); });
        world.RunFrames(10);
        // Only the last report has to be Error. A request that fails after it has begun may send
        // other states first.
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().SceneLoadState, SceneLoadState::Error);
        EXPECT_EQ(reports.back().Scene, nullptr);
        EXPECT_TRUE(reports.back().Message.empty());
        for (const auto& line : world.timeline) {
            EXPECT_EQ(line.find("Complete"), std::string::npos) << line;
            EXPECT_EQ(line.find("Error"), std::string::npos) << "errors never reach the event: " << line;
        }
        EXPECT_EQ(world.ActiveScene(), before);
    }
}

TEST(ScenesControllerTest, TheOnlyGameSceneCannotFollowItself) {
    GameWorld world(LoaderOnly({"GameA"}));
    world.Boot();
    EXPECT_EQ(LoadGameScene(world), "GameA");
    // Begins as Start, so the check for Error also fails if the callback is never called.
    SceneLoadState last = SceneLoadState::Start;
    world.Scenes().LoadRandomGameLevel([&](LoadSceneData data) { last = data.SceneLoadState; });
    world.RunFrames(5);
    EXPECT_EQ(last, SceneLoadState::Error);
    EXPECT_EQ(world.ActiveScene(), "GameA");
}

}  // namespace
