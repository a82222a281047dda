// Finding the content folder: the places in their order, the ones a person sets taken as meant, and
// the one-line account of every place looked at when none will do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../storage/StorageTestSupport.h"
#include "platform/content/ContentFolder.h"

namespace {

namespace fs = std::filesystem;
using Platform::ContentFolder;

// A scratch machine: an installed prefix (prefix/bin/gunarena, prefix/share/gunarena/content), a
// checkout's content (checkout/content) for the build-tree file, and folders for --content and the
// variable.
class ContentFolderTest : public ::testing::Test {
protected:
    // Missing hands over a --content path whose folder is not created, while NotGiven leaves the
    // field at its default value.
    enum class Option { NotGiven, Good, Missing };
    enum class Variable { Unset, Empty, Good, WithoutProject };
    enum class Installed { Absent, Good, WithoutProject };
    // Empty writes a file that holds only a line end; NamesAMissingFolder writes a path that
    // nothing in the fixture creates.
    enum class BuildTreeFile { Absent, Absolute, Relative, Empty, NamesAMissingFolder };

    fs::path Root() const { return scratch.path; }
    fs::path Program() const { return Root() / "prefix" / "bin" / "gunarena"; }
    fs::path InstalledContent() const { return Root() / "prefix" / "share" / "gunarena" / "content"; }
    // The build-tree file lies beside the program, so a search can reach it from programPath
    // alone.
    fs::path Marker() const { return Root() / "prefix" / "bin" / ContentFolder::kBuildTreeFile; }

    // With withProject false the folder exists but lacks project.json, which separates "no such
    // folder" from "a folder that is not content".
    static void MakeContent(const fs::path& folder, bool withProject = true) {
        fs::create_directories(folder);
        if (withProject)
            std::ofstream(folder / "project.json") << R"({"scenes": []})";
    }

    // Lays out the scratch tree for one combination of states and returns the sources that point
    // into it. It only adds files and folders, so whatever an earlier call made stays until the
    // caller clears the root.
    ContentFolder::Sources Arrange(Option option, Variable variable, Installed installed,
                                   BuildTreeFile file) {
        // An ofstream does not create folders, so prefix/bin has to exist before the marker is
        // written there. The program itself is not created; only its path is used.
        fs::create_directories(Program().parent_path());
        ContentFolder::Sources sources;
        sources.programPath = Program().string();
        if (option == Option::Good)
            MakeContent(Root() / "option");
        // Missing takes this branch without the MakeContent above, which leaves the path set and
        // the folder absent.
        if (option != Option::NotGiven)
            sources.option = (Root() / "option").string();
        if (variable == Variable::Good || variable == Variable::WithoutProject)
            MakeContent(Root() / "variable", variable == Variable::Good);
        if (variable != Variable::Unset && variable != Variable::Empty)
            sources.environment = (Root() / "variable").string();
        if (installed != Installed::Absent)
            MakeContent(InstalledContent(), installed == Installed::Good);
        // The checkout's content is there in every arrangement, so whether it is found depends on
        // the marker and on the places before it, not on the folder's own existence.
        MakeContent(Root() / "checkout" / "content");
        switch (file) {
            case BuildTreeFile::Absent:
                break;
            case BuildTreeFile::Absolute:
                // The path is followed by a line end, which must not become part of the folder's
                // name when the file is read.
                std::ofstream(Marker()) << (Root() / "checkout" / "content").string() << "\n";
                break;
            case BuildTreeFile::Relative:
                // Counted from prefix/bin, the two steps up reach the scratch root, so this names
                // the same checkout/content as the absolute case. Counted from the working
                // directory it would name something else.
                std::ofstream(Marker()) << "../../checkout/content\n";
                break;
            case BuildTreeFile::Empty:
                std::ofstream(Marker()) << "\n";
                break;
            case BuildTreeFile::NamesAMissingFolder:
                std::ofstream(Marker()) << (Root() / "elsewhere").string() << "\n";
                break;
        }
        return sources;
    }

    // GoogleTest constructs the fixture anew for each test, so tests do not share this folder; the
    // cases of one table do.
    StorageTest::ScratchDirectory scratch;
};

// Each row sets up several places at once, so the expected folder shows which of them wins and not
// merely that one works. Rows expecting "" include searches that must stop at a bad choice even
// though good places follow it.
TEST_F(ContentFolderTest, EachPlaceIsTakenInItsTurn) {
    struct Case {
        const char* name;
        Option option;
        Variable variable;
        Installed installed;
        BuildTreeFile file;
        const char* expected;  // folder under the scratch root; "" for none
    };
    const Case cases[] = {
        {"--content before everything", Option::Good, Variable::Good, Installed::Good,
         BuildTreeFile::Absolute, "option"},
        {"the variable before the installed folder", Option::NotGiven, Variable::Good, Installed::Good,
         BuildTreeFile::Absolute, "variable"},
        {"an empty variable counts as unset", Option::NotGiven, Variable::Empty, Installed::Good,
         BuildTreeFile::Absolute, "prefix/share/gunarena/content"},
        {"the installed folder before the build tree's", Option::NotGiven, Variable::Unset, Installed::Good,
         BuildTreeFile::Absolute, "prefix/share/gunarena/content"},
        {"the build tree's file when nothing is installed", Option::NotGiven, Variable::Unset,
         Installed::Absent, BuildTreeFile::Absolute, "checkout/content"},
        {"a relative path in that file is taken from its folder", Option::NotGiven, Variable::Unset,
         Installed::Absent, BuildTreeFile::Relative, "checkout/content"},
        {"an installed folder without project.json is passed over", Option::NotGiven, Variable::Unset,
         Installed::WithoutProject, BuildTreeFile::Absolute, "checkout/content"},
        {"a --content that is not there ends the search", Option::Missing, Variable::Good, Installed::Good,
         BuildTreeFile::Absolute, ""},
        {"a variable naming a folder without project.json ends the search", Option::NotGiven,
         Variable::WithoutProject, Installed::Good, BuildTreeFile::Absolute, ""},
        {"nothing anywhere", Option::NotGiven, Variable::Unset, Installed::Absent, BuildTreeFile::Absent, ""},
        {"a build tree file naming nothing", Option::NotGiven, Variable::Unset, Installed::Absent,
         BuildTreeFile::Empty, ""},
        {"a build tree file naming a folder that is gone", Option::NotGiven, Variable::Unset,
         Installed::Absent, BuildTreeFile::NamesAMissingFolder, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Arrange only adds, so leftovers would change later rows: the "option" folder made by the
        // first row would turn the Option::Missing row into a successful search.
        fs::remove_all(Root());
        fs::create_directories(Root());
        const auto search = ContentFolder::Find(Arrange(c.option, c.variable, c.installed, c.file));
        // An empty expectation is kept apart because Root() / "" would give the scratch root
        // itself and not "no folder".
        const std::string expected =
            *c.expected == '\0' ? "" : (Root() / c.expected).lexically_normal().string();
        // Both sides are normalised as text, so a result such as prefix/bin/../../checkout/content
        // compares equal to checkout/content.
        EXPECT_EQ(fs::path(search.folder).lexically_normal().string(), expected) << search.Describe();
        EXPECT_EQ(search.Found(), !expected.empty());
        // This must stop the test on failure, since back() on an empty vector is undefined.
        ASSERT_FALSE(search.tried.empty());
        // The folder found is the last place looked at, and the only one without a problem.
        for (std::size_t i = 0; i + 1 < search.tried.size(); ++i)
            EXPECT_FALSE(search.tried[i].problem.empty()) << search.tried[i].where;
        EXPECT_EQ(search.tried.back().problem.empty(), search.Found()) << search.Describe();
    }
}

// With no place usable, the account has to mention all four with the reason each was passed over.
// Fragments are searched for, so the wording between them is free to change.
TEST_F(ContentFolderTest, TheRefusalNamesEveryPlaceLookedAtInOneLine) {
    const auto search = ContentFolder::Find(
        Arrange(Option::NotGiven, Variable::Empty, Installed::WithoutProject, BuildTreeFile::Absent));
    ASSERT_FALSE(search.Found());
    const std::string text = search.Describe();
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    for (const std::string& part :
         {std::string("--content (not given)"), std::string("$GUNARENA_CONTENT (not set)"),
          InstalledContent().string() + " (no readable project.json in it)",
          Marker().string() + " (no such file)"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;

    // This second arrangement builds on the first one's tree: the installed folder gains its
    // project.json, while "option" is still absent because the first call used NotGiven.
    const auto given = ContentFolder::Find(
        Arrange(Option::Missing, Variable::Unset, Installed::Good, BuildTreeFile::Absent));
    EXPECT_NE(given.Describe().find("--content " + (Root() / "option").string() + " (no such folder)"),
              std::string::npos)
        << given.Describe();
}

// Without a program path there is nothing to derive the installed folder or the build-tree file
// from. Empty sources therefore find nothing, while a folder named by the variable still works.
TEST_F(ContentFolderTest, AnUnknownProgramFileLeavesOnlyWhatAPersonSet) {
    ContentFolder::Sources sources;
    EXPECT_FALSE(ContentFolder::Find(sources).Found());
    MakeContent(Root() / "mine");
    sources.environment = (Root() / "mine").string();
    // No normalising here: the folder is expected back exactly as it was given.
    EXPECT_EQ(ContentFolder::Find(sources).folder, sources.environment);
}

TEST_F(ContentFolderTest, FilesReadAsTheyAreAndAnythingElseReadsAsNothing) {
    MakeContent(Root() / "content");
    // The real "scenes" folder makes the next checks precise: Missing.json fails for the file and
    // not for its parent, and "scenes" names something that exists but is a directory.
    fs::create_directories(Root() / "content" / "scenes");
    const std::string folder = (Root() / "content").string();
    EXPECT_EQ(ContentFolder::ReadFile(folder, "project.json"),
              std::optional<std::string>(R"({"scenes": []})"));
    EXPECT_EQ(ContentFolder::ReadFile(folder, "scenes/Missing.json"), std::nullopt);
    EXPECT_EQ(ContentFolder::ReadFile(folder, "scenes"), std::nullopt) << "a folder is not a file";
    // Joined to an empty folder, the name would become a path relative to the working directory,
    // so the empty folder has to be refused.
    EXPECT_EQ(ContentFolder::ReadFile("", "project.json"), std::nullopt) << "no folder is no content";
}

// Runs against the real build tree and not a scratch one. The option and the variable are left
// empty, so the answer has to come from where the running test program lies.
TEST(ContentFolderOfTheBuild, TestsFindTheCheckoutsContentThroughTheBuildTreeFile) {
    // The programs of a build tree, tests included, find the content without being told.
    const auto search = ContentFolder::Find({{}, {}, ContentFolder::ProgramPath()});
    ASSERT_TRUE(search.Found()) << search.Describe();
    // Ties the test to the checkout: scenes/Init.json has to exist in its content.
    EXPECT_TRUE(ContentFolder::ReadFile(search.folder, "scenes/Init.json").has_value()) << search.folder;
}

}  // namespace
