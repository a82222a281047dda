// `gunarena save` as support staff and QA use it: through the built program, on a scratch store.
#include "StorageTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

namespace {

using StorageTest::ReadFile;

void Sql(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// What one run of the program left behind. The exit code stays -1 when the program did not end by
// itself, for instance when a signal killed it, so it cannot pass for success.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Each call to Save is a process of its own, so a value set by one call and printed by the next
// must have gone through the store file. The fixture's members belong to one test, and so does the
// store.
class SaveCommandTest : public ::testing::Test {
protected:
    // Runs `gunarena --save <scratch store> save <arguments>`; the arguments are shell words. The store
    // comes first because arguments may end in "--", after which nothing is read as an option.
    Outcome Save(const std::string& arguments) {
        const auto out = scratch.path / "stdout";
        const auto err = scratch.path / "stderr";
        // XDG_DATA_HOME points into the scratch directory too, so a mistake never reaches a real store.
        const std::string command =
            "XDG_DATA_HOME='" + scratch.path.string() + "' '" GUNARENA_BINARY "' --save '" + path.string() +
            "' save " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
        // system() waits for the command to end, so both output files are complete when they are
        // read. Its result is a wait status, not an exit code, and has to be unpacked. Input from
        // /dev/null means that a command which tried to prompt would see the end of input instead
        // of hanging the test.
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    }

    StorageTest::ScratchDirectory scratch;
    // Built from scratch, so it must be declared after it: members are initialised in the order of
    // declaration.
    std::filesystem::path path = scratch.path / "save.db";
};

TEST_F(SaveCommandTest, ALevelNumberSetIsTheOneGetPrints) {
    EXPECT_EQ(Save("set levelNo int 4").exitCode, 0);
    const auto got = Save("get levelNo");
    EXPECT_EQ(got.exitCode, 0) << got.err;
    EXPECT_EQ(got.out, "4\n");
}

TEST_F(SaveCommandTest, GetPrintsEachTypeAsPlainText) {
    struct Case {
        const char* setArguments;
        const char* printed;
    };
    // Output is normalised rather than echoed: +7 prints as 7, and 11:30 at +02:00 prints as 09:30
    // UTC. The shell strips the outer single quotes, so the double quotes around Greanade1 are
    // part of the stored value and must be printed.
    const Case cases[] = {
        {"coinsAvailable int -12", "-12\n"},
        {"coinsAvailable int +7", "7\n"},
        {"newLevel bool false", "false\n"},
        {"LastRewardedTime datetime 2024-05-01T11:30:00+02:00", "2024-05-01T09:30:00Z\n"},
        {"PlayerUsedGrenadeSaveKey string '\"Greanade1\"'", "\"Greanade1\"\n"},
        {"greeting string 'two words'", "two words\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setArguments);
        const auto set = Save(std::string("set ") + c.setArguments);
        EXPECT_EQ(set.exitCode, 0) << set.err;
        // The key is the text up to the first space: "coinsAvailable int -12" gives
        // "coinsAvailable".
        const std::string key = std::string(c.setArguments).substr(0, std::string(c.setArguments).find(' '));
        EXPECT_EQ(Save("get " + key).out, c.printed);
    }
}

TEST_F(SaveCommandTest, DumpShowsTheWholeStoreSortedByKeyWithTypes) {
    Save("set levelNo int 3");
    Save("set Audio bool true");
    Save("set LastRewardedTime datetime 2024-05-01T09:30:00.25Z");
    Save("set LevelsData string '[{\"LevelName\":\"Level 2\",\"IsTakedTalent\":true}]'");
    const auto dumped = Save("dump");
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    // ordered_json keeps members in the order in which they were printed. The plain json type
    // would sort them by key and hide a dump that came out unsorted.
    const auto parsed = nlohmann::ordered_json::parse(dumped.out);
    const auto expected = nlohmann::ordered_json::parse(R"({
        "Audio": {"type": "bool", "value": true},
        "LastRewardedTime": {"type": "datetime", "value": "2024-05-01T09:30:00.25Z"},
        "LevelsData": {"type": "string", "value": "[{\"LevelName\":\"Level 2\",\"IsTakedTalent\":true}]"},
        "levelNo": {"type": "int", "value": 3}
    })");
    EXPECT_EQ(parsed, expected);
    EXPECT_EQ(parsed.begin().key(), "Audio");  // the order itself, not only the members
}

TEST_F(SaveCommandTest, ReadingAStoreThatIsNotThereCreatesNothing) {
    // A missing store reads as an empty one, yet opening it for reading must not create the file,
    // which the last check confirms.
    EXPECT_EQ(Save("dump").out, "{}\n");
    EXPECT_NE(Save("get levelNo").exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SaveCommandTest, BadInputIsExplainedAndChangesNothing) {
    Save("set levelNo int 4");
    // The dump taken here is compared with one taken after all the bad commands, so a refused
    // command that still altered the store is caught.
    const std::string before = Save("dump").out;
    struct Case {
        const char* arguments;
        const char* explanation;  // part of the message on stderr
    };
    // 99999999999 is a number but does not fit a 32-bit int, so it gets a message of its own. The
    // date-time is refused for want of a time zone. A bare reset must name the flag that confirms
    // it.
    const Case cases[] = {
        {"set levelNo float 4.5", "unknown type 'float'"},
        {"set levelNo int abc", "'abc' is not an int"},
        {"set levelNo int 4x", "'4x' is not an int"},
        {"set levelNo int ''", "'' is not an int"},
        {"set levelNo int 99999999999", "out of range"},
        {"set Audio bool yes", "'yes' is not a bool"},
        {"set LastRewardedTime datetime 2024-05-01T09:30:00", "not an ISO 8601 date-time"},
        {"get coinsAvailable", "no value under 'coinsAvailable'"},
        {"delete coinsAvailable", "no value under 'coinsAvailable'"},
        {"reset", "--yes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto outcome = Save(c.arguments);
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_NE(outcome.err.find(c.explanation), std::string::npos) << outcome.err;
        // Explanations belong on stderr only, so a script that reads stdout never takes one for a
        // value.
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_EQ(Save("dump").out, before);
}

TEST_F(SaveCommandTest, ADateTimeTheClockCannotHoldIsToldByTheRangeNotAsMalformed) {
    const std::string range = "1677-09-21T00:12:45Z to 2262-04-11T23:47:15.999999999Z";
    struct Case {
        const char* text;
        bool held;
    };
    // The ends of the range as the message names them, and a moment past each.
    const Case cases[] = {
        {"1677-09-21T00:12:45Z", true},       {"2262-04-11T23:47:15.999999999Z", true},
        {"1677-09-21T00:12:44.999Z", false},  {"2262-04-11T23:47:16Z", false},
        {"2262-04-12T01:47:16+02:00", false}, {"9999-12-31T23:59:59Z", false},
        {"0000-01-01T00:00:00Z", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto set = Save(std::string("set LastRewardedTime datetime ") + c.text);
        if (c.held) {
            EXPECT_EQ(set.exitCode, 0) << set.err;
            EXPECT_EQ(Save("get LastRewardedTime").out, std::string(c.text) + "\n");
        } else {
            EXPECT_EQ(set.exitCode, 1);
            EXPECT_NE(set.err.find(range), std::string::npos) << set.err;
            EXPECT_EQ(set.err.find("not an ISO 8601"), std::string::npos) << set.err;
        }
    }
    // A date that does not exist is still malformed, whichever year it names.
    const auto feb29 = Save("set LastRewardedTime datetime 2301-02-29T00:00:00Z");
    EXPECT_NE(feb29.err.find("not an ISO 8601"), std::string::npos) << feb29.err;
}

TEST_F(SaveCommandTest, DeleteAndResetRemoveValues) {
    Save("set levelNo int 4");
    Save("set coinsAvailable int 250");
    EXPECT_EQ(Save("delete levelNo").exitCode, 0);
    EXPECT_NE(Save("get levelNo").exitCode, 0);
    EXPECT_EQ(Save("get coinsAvailable").out, "250\n");
    EXPECT_EQ(Save("reset --yes").exitCode, 0);
    EXPECT_EQ(Save("dump").out, "{}\n");
}

TEST_F(SaveCommandTest, EveryActionExplainsItselfWithHelp) {
    // The empty action leaves just "--help", which asks the save command itself for help.
    for (const char* action : {"", "dump", "get", "set", "delete", "reset"}) {
        SCOPED_TRACE(action);
        const auto outcome = Save(std::string(action) + " --help");
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_NE(outcome.out.find("Usage"), std::string::npos) << outcome.out;
    }
    EXPECT_NE(Save("--help").out.find("reset"), std::string::npos);
    EXPECT_NE(Save("set --help").out.find("datetime"), std::string::npos);
}

TEST_F(SaveCommandTest, AFileThatIsNotAReadableStoreOfOursIsReportedAndLeftExactlyAsItIs) {
    struct File {
        const char* name;
        void (*make)(const std::filesystem::path& path);
        const char* explanation;  // part of the message on stderr
    };
    const File files[] = {
        {"damaged", [](const std::filesystem::path& path) { StorageTest::WriteFile(path, "not a database"); },
         "is damaged"},
        {"another program's",
         [](const std::filesystem::path& path) {
             Sql(path, "CREATE TABLE contacts (id INTEGER, name TEXT)");
         },
         "not this game's save store"},
    };
    for (const auto& file : files) {
        std::filesystem::remove(path);
        file.make(path);
        const std::string before = ReadFile(path);
        // The game and set, delete and reset may keep a damaged file aside; the readers never do.
        std::vector<const char*> commands = {"dump", "get levelNo"};
        if (std::string(file.name) != "damaged")
            commands.insert(commands.end(), {"set levelNo int 4", "delete levelNo", "reset --yes"});
        for (const char* command : commands) {
            SCOPED_TRACE(std::string(file.name) + ": " + command);
            const auto outcome = Save(command);
            EXPECT_EQ(outcome.exitCode, 2);
            EXPECT_EQ(outcome.out, "");
            EXPECT_NE(outcome.err.find(file.explanation), std::string::npos) << outcome.err;
            EXPECT_TRUE(ReadFile(path) == before) << "the file was changed";
            auto names = StorageTest::FileNames(scratch.path);
            std::erase_if(names,
                          [](const std::string& name) { return name == "stdout" || name == "stderr"; });
            EXPECT_EQ(names, std::vector<std::string>{"save.db"});
        }
    }
}

TEST_F(SaveCommandTest, AValueThatDoesNotReadIsShownAsSuchAndKeptAsideWhenSet) {
    Save("set levelNo int 4");
    Save("set coinsAvailable int 250");
    Sql(path, "UPDATE save SET value = 40 WHERE key = 'levelNo'");  // its checksum no longer matches

    const auto dumped = Save("dump");
    EXPECT_EQ(dumped.exitCode, 0) << dumped.err;
    auto parsed = nlohmann::ordered_json::parse(dumped.out);
    EXPECT_EQ(parsed["coinsAvailable"], nlohmann::ordered_json::parse(R"({"type": "int", "value": 250})"));
    EXPECT_EQ(parsed["levelNo"]["type"], "int");
    EXPECT_FALSE(parsed["levelNo"].contains("value")) << parsed;
    EXPECT_NE(parsed["levelNo"].value("unreadable", "").find("checksum"), std::string::npos) << parsed;

    const auto got = Save("get levelNo");
    EXPECT_EQ(got.exitCode, 2);
    EXPECT_EQ(got.out, "");
    EXPECT_NE(got.err.find("cannot be read"), std::string::npos) << got.err;

    EXPECT_EQ(Save("set levelNo int 5").exitCode, 0);
    EXPECT_EQ(Save("get levelNo").out, "5\n");
    parsed = nlohmann::ordered_json::parse(Save("dump").out);
    EXPECT_TRUE(parsed.contains("levelNo.unreadable")) << parsed;
}

}  // namespace
