// `gunarena --version` says what was built and what it would play: the version, the commit and the
// content folder; and a game command without content stops with one line before anything runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CommandRunner.h"
#include "platform/content/ContentFolder.h"

namespace {

using AppTest::CommandRunner;
using Platform::ContentFolder;

TEST(VersionTest, VersionNamesTheVersionTheCommitBuiltAndTheContentInUse) {
    CommandRunner runner;
    const auto version = runner.RunAsIs("--version");
    ASSERT_EQ(version.exitCode, 0) << version.err;
    // "gunarena 1.2.3 (commit abcdef0)" (std::regex is not used: GCC's optimiser warns inside it).
    const std::string first = version.out.substr(0, version.out.find('\n'));
    const std::string prefix = "gunarena ", middle = " (commit ";
    const std::size_t at = first.find(middle);
    ASSERT_TRUE(first.rfind(prefix, 0) == 0 && at != std::string::npos && first.back() == ')') << version.out;
    const std::string number = first.substr(prefix.size(), at - prefix.size());
    EXPECT_TRUE(!number.empty() && number.find_first_not_of("0123456789.") == std::string::npos &&
                std::count(number.begin(), number.end(), '.') == 2)
        << number;
    const std::string commit = first.substr(at + middle.size(), first.size() - at - middle.size() - 1);
    EXPECT_TRUE(commit == "unknown" ||
                (commit.size() == 7 && commit.find_first_not_of("0123456789abcdef") == std::string::npos))
        << commit;
    const std::string checkout = std::filesystem::path(ContentFolder::Current()).parent_path().string();
    // Built from a git checkout, the commit is one of its own (a later commit may have come since).
    const std::string inGit = "git -C '" + checkout + "' rev-parse --git-dir >/dev/null 2>&1";
    if (std::system(inGit.c_str()) == 0) {
        EXPECT_NE(commit, "unknown");
        const std::string known =
            "git -C '" + checkout + "' cat-file -e '" + commit + "^{commit}' 2>/dev/null";
        EXPECT_EQ(std::system(known.c_str()), 0) << commit << " is not a commit of " << checkout;
    }
    EXPECT_NE(version.out.find("\ncontent: " + ContentFolder::Current() + " ("), std::string::npos)
        << version.out;
}

TEST(VersionTest, TheContentOptionsAreShownAndAFolderWithoutContentIsRefusedInOneLine) {
    CommandRunner runner;
    const auto help = runner.RunAsIs("--help");
    EXPECT_NE(help.out.find("--content"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("$GUNARENA_CONTENT"), std::string::npos) << help.out;

    const std::string empty = (runner.scratch.path / "empty").string();
    std::filesystem::create_directories(empty);
    const auto shown = runner.RunAsIs("--content '" + empty + "' --version");
    EXPECT_NE(
        shown.out.find("content: none found; tried --content " + empty + " (no readable project.json in it)"),
        std::string::npos)
        << shown.out;

    for (const std::string command : {"sim --frames 1", "play --frames 1"}) {
        SCOPED_TRACE(command);
        const auto refused = runner.Run("--content '" + empty + "' " + command);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err,
                  "gunarena: cannot find the game's content folder (none found; tried --content " + empty +
                      " (no readable project.json in it)); give it with --content DIR or "
                      "$GUNARENA_CONTENT\n");
    }
    // Commands that do not play need no content.
    EXPECT_EQ(runner.Run("--content '" + empty + "' save dump").exitCode, 0);
}

}  // namespace
