#pragma once
// Runs the gunarena command as a player or a script would, in a scratch directory with its own save
// store, and collects what it printed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/StorageTestSupport.h"

namespace AppTest {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CommandRunner {
public:
    /// `gunarena ARGUMENTS --save <scratch save>`; the arguments are passed to the shell as they are.
    Outcome Run(const std::string& arguments) const {
        return RunAsIs(arguments + " --save '" + save.string() + "'");
    }

    /// `gunarena COMMAND_LINE` with no --save added (the default store would be the one under the
    /// scratch directory). `redirections` come after the captures and win over them, e.g.
    /// ">/dev/full" or "2>&-"; a stream sent elsewhere reads back empty. A crash reads as -1, or as
    /// 128 + its signal when the shell outlives it.
    Outcome RunAsIs(const std::string& commandLine, const std::string& redirections = "") const {
        const auto out = scratch.path / "stdout";
        const auto err = scratch.path / "stderr";
        const std::string command = "XDG_DATA_HOME='" + scratch.path.string() + "' '" GUNARENA_BINARY "' " +
                                    commandLine + " >'" + out.string() + "' 2>'" + err.string() +
                                    "' </dev/null " + redirections;
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, StorageTest::ReadFile(out),
                StorageTest::ReadFile(err)};
    }

    /// Where the default save store would be for a command run here.
    std::filesystem::path DefaultSave() const { return scratch.path / "gunarena" / "save.db"; }

    /// Writes `text` to a file of the scratch directory and returns its path.
    std::string WriteFile(const std::string& name, const std::string& text) const {
        const auto path = scratch.path / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    StorageTest::ScratchDirectory scratch;
    std::filesystem::path save = scratch.path / "save.db";
};

/// The JSON objects of a command's output, one per line; a line that is not one fails the test.
inline std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            ADD_FAILURE() << "not a JSON line: " << line;
            continue;
        }
        lines.push_back(std::move(json));
    }
    return lines;
}

/// A `sim --levels` run's attempt lines, in order: the lines with a level and no summary fields
/// (the menu's lines, purchases and the daily bonus, and the summary are left out).
inline std::vector<nlohmann::json> AttemptLines(const std::string& text) {
    std::vector<nlohmann::json> attempts;
    for (nlohmann::json& line : JsonLines(text))
        if (line.contains("level") && !line.contains("levels_won") && !line.contains("menu"))
            attempts.push_back(std::move(line));
    return attempts;
}

/// The balance a `sim --levels` run starts its first level with: what the menu's last line (a
/// purchase or the daily bonus) left, else `saved` (the balance of the save it started from).
inline int BalanceBeforePlay(const std::string& text, int saved = 0) {
    int balance = saved;
    for (const nlohmann::json& line : JsonLines(text)) {
        if (line.contains("level") && !line.contains("menu"))
            break;
        if (line.contains("menu"))
            balance = line["balance"].get<int>();
    }
    return balance;
}

}  // namespace AppTest
