// `gunarena sim` on a save file it cannot use as it should: a run whose progress is not kept must not
// pass for a good one, and another program's database must not become a save store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/CommandRunner.h"
#include "platform/storage/StorageTestSupport.h"

namespace {

nlohmann::json LastLine(const std::string& out) {
    const auto end = out.find_last_not_of('\n');
    if (end == std::string::npos)
        return nullptr;
    const auto start = out.rfind('\n', end);
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1), nullptr,
                                 false);
}

TEST(SimSaveFailures, ARunWhoseSavesFailExitsFourAndCountsThemInItsSummary) {
    AppTest::CommandRunner runner;
    ASSERT_EQ(runner.Run("save set levelNo int 1").exitCode, 0);
    // A tmpfs filled before the run would also do, but the game's first writes race the filling;
    // a file nothing may write is the same failure from the first save on.
    StorageTest::ImmutableFile immutable(runner.save);
    if (!immutable.applied)
        GTEST_SKIP() << "chattr +i is not possible here (it needs root and a file system that has it)";

    struct Case {
        const char* arguments;
        const char* summaryMember;  // present in the summary line
    };
    const Case cases[] = {
        {"sim --frames 120", "frames"},
        {"sim --levels 1 --bot-skill best", "levels_won"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto run = runner.Run(c.arguments);
        EXPECT_EQ(run.exitCode, 4) << run.err;
        const auto summary = LastLine(run.out);
        ASSERT_TRUE(summary.is_object()) << run.out;
        EXPECT_TRUE(summary.contains(c.summaryMember)) << summary;
        ASSERT_TRUE(summary.contains("save_failures")) << summary;
        EXPECT_GT(summary["save_failures"].get<int>(), 0);
        EXPECT_NE(run.err.find("progress is not being saved"), std::string::npos) << run.err;
    }
}

TEST(SimSaveFailures, ARunThatSavesSaysSoWithNoFailures) {
    AppTest::CommandRunner runner;
    const auto run = runner.Run("sim --frames 30");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto summary = LastLine(run.out);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary.value("save_failures", -1), 0);
}

TEST(SimSaveFailures, AnotherProgramsDatabaseIsRefusedWithExitTwoAndLeftUntouched) {
    AppTest::CommandRunner runner;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(runner.save.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE photos (id INTEGER PRIMARY KEY, path TEXT)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string before = StorageTest::ReadFile(runner.save);
    const auto files = StorageTest::FileNames(runner.scratch.path);

    const auto run = runner.Run("sim --frames 10");
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("not this game's save store"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("photos"), std::string::npos) << run.err;
    EXPECT_TRUE(StorageTest::ReadFile(runner.save) == before) << "the database was changed";
    auto after = StorageTest::FileNames(runner.scratch.path);
    std::erase_if(after, [](const std::string& name) { return name == "stdout" || name == "stderr"; });
    EXPECT_EQ(after, files);
}

}  // namespace
