// `gunarena sim` on the shipped content and a fresh save store: the first scene boots, the main scene
// loads, and the store holds exactly what a fresh install writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "platform/storage/StorageTestSupport.h"

namespace {

struct Outcome {
    // Run gives -1 when the shell did not exit normally, so the value cannot be taken for a real
    // exit code, which is 0 to 255.
    int exitCode = -1;
    std::string out;
    std::string err;
};

class SimCommandTest : public ::testing::Test {
protected:
    // The arguments go through the shell, so a path in them needs its own quotes. Every call in
    // one test gets the same --save path, which is how "save dump" sees what "sim" stored before
    // it; each call overwrites the captured output of the last.
    Outcome Run(const std::string& arguments) {
        const auto out = scratch.path / "stdout";
        const auto err = scratch.path / "stderr";
        const std::string command = "XDG_DATA_HOME='" + scratch.path.string() + "' '" GUNARENA_BINARY "' " +
                                    arguments + " --save '" + save.string() + "' >'" + out.string() +
                                    "' 2>'" + err.string() + "' </dev/null";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so it has to be unpacked before a
        // test can compare it with 0 or 2.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, StorageTest::ReadFile(out),
                StorageTest::ReadFile(err)};
    }

    StorageTest::ScratchDirectory scratch;
    // Must stay below scratch: members are initialised in the order they are declared, and this
    // one reads scratch.path.
    std::filesystem::path save = scratch.path / "save.db";
};

TEST_F(SimCommandTest, AFreshSimulationLeavesExactlyTheFreshInstallKeys) {
    const auto sim = Run("sim --frames 120");
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    EXPECT_EQ(sim.err.find("[error]"), std::string::npos) << sim.err;
    EXPECT_EQ(sim.err.find("[warning]"), std::string::npos) << sim.err;

    const auto dump = Run("save dump");
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // An ordered_json object compares its keys in order, so the dump has to list them in this
    // order too, and an extra key fails the test as a missing one does.
    const auto expected = nlohmann::ordered_json::parse(R"({
        "GrenadeSaveKey": {"type": "string", "value": "[{\"Key\":\"Greanade1\",\"Count\":3,\"UpgradeLevel\":1}]"},
        "MusicData": {"type": "string", "value": "true"},
        "PlayerUsedGrenadeSaveKey": {"type": "string", "value": "\"Greanade1\""},
        "SoundData": {"type": "string", "value": "true"},
        "coinsAvailable": {"type": "int", "value": 0},
        "indexDirectionlights": {"type": "int", "value": 0},
        "newLevel": {"type": "bool", "value": true}
    })");
    auto stored = nlohmann::ordered_json::parse(dump.out);
    // The daily bonus showed (nobody claims it without the bot): its moment is the run's own.
    EXPECT_EQ(stored["LastRewardedTime"]["type"], "datetime") << dump.out;
    // Removed only after its type was checked, because the time differs on each run and would
    // break the exact comparison below.
    stored.erase("LastRewardedTime");
    EXPECT_EQ(stored, expected) << dump.out;
}

TEST_F(SimCommandTest, ASettingsFileThatCannotBeReadIsRefusedRatherThanSilentlyIgnored) {
    // Nothing writes settings.json into the scratch directory, so the path names a missing file.
    const auto sim = Run("sim --frames 1 --config '" + (scratch.path / "settings.json").string() + "'");
    EXPECT_EQ(sim.exitCode, 2);
    EXPECT_NE(sim.err.find("settings.json: cannot be read"), std::string::npos) << sim.err;
    EXPECT_EQ(sim.out, "") << "nothing ran";
}

}  // namespace
