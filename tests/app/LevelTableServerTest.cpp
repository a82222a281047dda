// The game against `gunarena table serve`, both run as a player would: a sim started with --config
// naming the server plays every level with the served table's rows, twice the same; when the server
// is gone it plays the default table exactly as without --config; the settings file's secret shows
// nowhere; and a settings file that does not parse stops the command without quoting it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandRunner.h"

namespace {

// Plays sims against a real table server process and checks that the served rows decide the coins
// earned. TableServer forks the server and takes its address from the first line it prints; the
// test puts that address and the secret in a settings file, runs the sim twice, stops the server,
// and compares one more run with a run that has no --config. Reproducible makes whole outputs
// comparable as text, while LevelLines picks out the lines about levels. The second test needs no
// server and feeds in faulty settings files. Searches for the secret use only a leading piece of
// it, so a partly printed one is found too.
constexpr const char* kSecret = "Basic bGV2ZWxzOnRvcC1zZWNyZXQ=";

// Coins per kill 11, 12, 13 on levels 1-3: a kill's coins tell which table a level was played on.
constexpr const char* kServedTable = R"({"values": [["version", "7"],
  ["1", "40", "1", "1", "1", "1", "11", "0"],
  ["2", "45", "1", "1", "1", "1", "12", "0"],
  ["3", "50", "1", "2", "0", "1", "13", "0"]]})";

// `gunarena table serve FILE --port 0` in the background; stopped with SIGTERM.
class TableServer {
public:
    // Port 0 lets the system pick a free port, so the address is known only from the server's
    // output. The constructor blocks until a line arrives or the pipe closes; on failure `address`
    // stays empty, which the test asserts on.
    explicit TableServer(const std::string& file) {
        int out[2];
        if (pipe(out) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            // After dup2 the child's stdout is the pipe, so both original descriptors can go.
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDERR_FILENO);
            execl(GUNARENA_BINARY, GUNARENA_BINARY, "table", "serve", file.c_str(), "--port", "0",
                  static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and stdio buffers the
            // child copied from the test process, which exit would run and flush a second time.
            _exit(127);
        }
        // The parent must drop its own write end: while it is open, fgets would never see end of
        // file and would hang if the child died before printing.
        close(out[1]);
        stdoutPipe = fdopen(out[0], "r");
        char line[256] = {};
        if (stdoutPipe != nullptr && std::fgets(line, sizeof line, stdoutPipe) != nullptr)
            address = std::string(line).substr(0, std::string(line).find('\n'));
    }
    /// Stops the server; its exit code (-1 when it did not exit by itself).
    int Stop() {
        // Besides making a second call harmless, this guards the kill below: a pid of -1 there
        // would signal every process the user may signal.
        if (pid <= 0)
            return -1;
        kill(pid, SIGTERM);
        int status = 0;
        // Waits for the server to end and reaps it, so no zombie is left and the port is no longer
        // served when Stop returns.
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs also when a failed ASSERT leaves the test early, so the server does not outlive it. The
    // pipe is closed only after the server has ended, so nothing the server prints meets a closed
    // pipe.
    ~TableServer() {
        Stop();
        if (stdoutPipe != nullptr)
            std::fclose(stdoutPipe);
    }

    std::string address;  ///< the first line it printed

private:
    pid_t pid = -1;
    std::FILE* stdoutPipe = nullptr;
};

std::vector<nlohmann::json> LevelLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a line that is not JSON gives a discarded value, which is
        // not an object and is skipped.
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.contains("level"))
            lines.push_back(json);
    }
    return lines;
}

// The lines without the wall-clock figures, which differ from run to run.
std::string Reproducible(std::string out) {
    std::string result;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // ordered_json keeps the members in the order they were printed, so a change of order also
        // counts as a difference.
        auto json = nlohmann::ordered_json::parse(line, nullptr, false);
        if (json.is_object())
            json.erase("wall_ms");
        result += json.dump() + "\n";
    }
    return result;
}

TEST(LevelTableServerTest, ASimPlaysTheServedTableTwiceTheSameAndTheDefaultOneWhenTheServerIsGone) {
    AppTest::CommandRunner runner;
    const std::string table = runner.WriteFile("table.json", kServedTable);
    TableServer server(table);
    ASSERT_EQ(server.address.rfind("http://127.0.0.1:", 0), 0u) << server.address;
    const std::string config =
        runner.WriteFile("deploy.json", "{\"levelTableUrl\": \"" + server.address +
                                            "\", \"authorization\": \"" + kSecret + "\"}");

    std::vector<std::string> served;
    for (int run = 0; run < 2; ++run) {
        // Each run starts without a save, so progress or coins from the run before cannot change
        // the result.
        std::filesystem::remove(runner.save);
        const auto sim = runner.Run("sim --levels 3 --seed 1 --config '" + config + "'");
        ASSERT_EQ(sim.exitCode, 0) << sim.err;
        EXPECT_EQ(sim.out.find("bGV2ZWxz"), std::string::npos);
        EXPECT_EQ(sim.err.find("bGV2ZWxz"), std::string::npos);
        // The walk covers the save store and the captured stdout and stderr too; the settings file
        // is left out because it holds the secret on purpose.
        for (const auto& file : std::filesystem::recursive_directory_iterator(runner.scratch.path)) {
            if (file.is_regular_file() && file.path() != config) {
                EXPECT_EQ(StorageTest::ReadFile(file.path()).find("bGV2ZWxz"), std::string::npos)
                    << file.path();
            }
        }
        EXPECT_NE(sim.err.find("using the server's table (version 7, 3 rows)"), std::string::npos) << sim.err;
        const auto levels = LevelLines(sim.out);
        ASSERT_EQ(levels.size(), 3u) << sim.out;
        for (const auto& level : levels) {
            // Matches the coins column of the served table: level 2 pays 12 per kill, so 5 kills
            // there must give 60 coins.
            const int perKill = 10 + level["level"].get<int>();
            EXPECT_EQ(level["coins"].get<int>(), level["kills"].get<int>() * perKill) << level.dump();
        }
        served.push_back(Reproducible(sim.out));
    }
    EXPECT_EQ(served[0], served[1]);
    EXPECT_EQ(server.Stop(), 0) << "SIGTERM stops the server cleanly";

    std::filesystem::remove(runner.save);
    // The settings still name the old address, where nothing listens any more, so the fetch fails
    // and the run must still end with exit 0.
    const auto gone = runner.Run("sim --levels 3 --seed 1 --config '" + config + "'");
    ASSERT_EQ(gone.exitCode, 0) << gone.err;
    EXPECT_NE(gone.err.find("did not finish (connection error"), std::string::npos) << gone.err;
    std::filesystem::remove(runner.save);
    const auto without = runner.Run("sim --levels 3 --seed 1");
    ASSERT_EQ(without.exitCode, 0) << without.err;
    EXPECT_EQ(Reproducible(gone.out), Reproducible(without.out));
    // Shows that the two tables really give different output; without this, the comparisons above
    // could pass with the served table never used.
    EXPECT_NE(Reproducible(gone.out), served[0]);
}

TEST(LevelTableServerTest, ABadSettingsFileStopsTheCommandNamingTheLineOrMemberWithoutQuotingIt) {
    AppTest::CommandRunner runner;
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a syntax error inside the authorization value",
         std::string("{\n  \"authorization\": \"") + kSecret + "\n\"\n}", "line 2, column"},
        {"an authorization of the wrong kind",
         std::string("{\"authorization\": {\"v\": \"") + kSecret + "\"}}",
         "\"authorization\" must be a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string config = runner.WriteFile("bad.json", c.text);
        const auto sim = runner.Run("sim --frames 1 --config '" + config + "'");
        EXPECT_EQ(sim.exitCode, 2);
        EXPECT_NE(sim.err.find("bad.json"), std::string::npos) << sim.err;
        EXPECT_NE(sim.err.find(c.expected), std::string::npos) << sim.err;
        EXPECT_EQ(sim.err.find("bGV2ZWxz"), std::string::npos) << sim.err;
        // Empty stdout shows that the command stopped before simulating a frame.
        EXPECT_TRUE(sim.out.empty()) << sim.out;
    }
    // An unknown member is only reported: the command names it on stderr, still runs the frame and
    // exits with 0.
    const std::string config = runner.WriteFile("extra.json", R"({"levelTableUrl": "", "adUnitz": {}})");
    const auto sim = runner.Run("sim --frames 1 --config '" + config + "'");
    EXPECT_EQ(sim.exitCode, 0) << sim.err;
    EXPECT_NE(sim.err.find("unknown member \"adUnitz\""), std::string::npos) << sim.err;
    EXPECT_NE(sim.err.find("no level-table URL is set"), std::string::npos) << sim.err;
}

}  // namespace
