// The analytics log the service stand-ins write: one line per event, appended to what the file held,
// readable at once (a crash after an event loses nothing), and a file that cannot be written is
// warned about and otherwise ignored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../storage/StorageTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/AppMetrica.h"
#include "platform/services/FirebaseAnalytics.h"

namespace {

TEST(AnalyticsLogTest, EventsAreAppendedOneLineEachAndReadableBeforeTheGameEnds) {
    StorageTest::ScratchDirectory scratch;
    const auto path = scratch.path / "analytics.jsonl";
    std::ofstream(path) << "{\"earlier\":true}\n";
    Platform::Engine engine;
    engine.GetSystem<Platform::AnalyticsLog>().SetPath(path.string());
    EXPECT_EQ(Platform::AppMetrica::Instance(engine), nullptr) << "not before it is activated";
    Platform::AppMetrica::Activate(engine).ReportEvent("lvl_start",
                                                       {{"level", std::int64_t{3}}, {"boss", false}});
    Platform::FirebaseAnalytics::Of(engine).LogEvent("lvl_start", "Level", "3");
    Platform::FirebaseAnalytics::Of(engine).LogEvent(
        "lvl_faild", {{"Level", std::int64_t{3}}, {"Get_coins", std::int64_t{-2}}});
    // Read while the engine (and the file) is still open.
    EXPECT_EQ(
        StorageTest::ReadFile(path),
        "{\"earlier\":true}\n"
        "{\"provider\":\"appmetrica\",\"event\":\"lvl_start\",\"params\":{\"boss\":false,\"level\":3}}\n"
        "{\"provider\":\"firebase\",\"event\":\"lvl_start\",\"params\":{\"Level\":\"3\"}}\n"
        "{\"provider\":\"firebase\",\"event\":\"lvl_faild\",\"params\":{\"Level\":3,\"Get_coins\":-2}}\n");
}

TEST(AnalyticsLogTest, AFileThatCannotBeOpenedIsGivenUpAfterOneTry) {
    StorageTest::ScratchDirectory scratch;
    Platform::Engine engine;
    auto& log = engine.GetSystem<Platform::AnalyticsLog>();
    log.SetPath((scratch.path / "no" / "such" / "dir.jsonl").string());
    EXPECT_FALSE(log.WriteLine("{}"));
    EXPECT_FALSE(log.WriteLine("{}"));
    Platform::FirebaseAnalytics::Of(engine).LogEvent("share_button");
    EXPECT_EQ(log.LinesWritten(), 0);
    EXPECT_EQ(Platform::FirebaseAnalytics::Of(engine).EventsLogged(), 1);
}

TEST(AnalyticsLogTest, TheDependencyCheckAnswersOnTheNextFrame) {
    Platform::Engine engine;
    engine.NewScene("check");
    auto task = Platform::FirebaseAnalytics::Of(engine).CheckAndFixDependenciesAsync();
    EXPECT_FALSE(task->IsCompleted());
    engine.Step();
    ASSERT_TRUE(task->IsCompleted());
    EXPECT_EQ(task->Result(), Platform::FirebaseDependencyStatus::Available);
}

}  // namespace
