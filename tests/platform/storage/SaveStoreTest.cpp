/*
 * Checks the typed key-value save store on real files in a scratch directory: what is written in
 * one session must read back in the next, with its type. Most tests open the store through the
 * fixture, act on it, and then look at both its answers and the captured log, since some cases
 * must be silent and others must warn. Further tests hand it damaged or foreign files, which must
 * be set aside unchanged while a fresh store starts. The last one kills a writing process again
 * and again and checks that no confirmed write is lost.
 */
#include "platform/storage/SaveStore.h"

#include "StorageTestSupport.h"
#include "platform/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace {

using namespace std::chrono_literals;
using Platform::SaveStore;
using Level = Platform::Log::Level;
using StorageTest::LogCapture;
using StorageTest::ReadFile;
using StorageTest::WriteFile;

// sys_days counts whole days from 1970 at midnight UTC, and the time of day is added as a
// duration: Utc(2024, 5, 1, 9h) is 09:00 UTC on 1 May. Dates before 1970 give a negative count.
SaveStore::TimePoint Utc(int year, unsigned month, unsigned day, std::chrono::nanoseconds timeOfDay = {}) {
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    return SaveStore::TimePoint(std::chrono::sys_days(date).time_since_epoch() + timeOfDay);
}

class SaveStoreTest : public ::testing::Test {
protected:
    // ASSERT macros return without a value and so cannot be used in a function that returns one. A
    // failed open is therefore only recorded here, and callers must check for null before using
    // the store.
    std::unique_ptr<SaveStore> OpenStore() {
        auto opened = SaveStore::Open(path.string());
        EXPECT_NE(opened.store, nullptr) << opened.error;
        return std::move(opened.store);
    }

    // Files in the scratch directory whose name starts with "save.db.corrupt-".
    std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> kept;
        // The iteration order of a directory is unspecified, so callers either expect a single
        // file or sort what they read.
        for (const auto& file : std::filesystem::directory_iterator(scratch.path)) {
            if (file.path().filename().string().starts_with("save.db.corrupt-"))
                kept.push_back(file.path());
        }
        return kept;
    }

    StorageTest::ScratchDirectory scratch;
    // Collects what is logged during the test, so that silence can be checked as well as warnings.
    LogCapture log;
    std::filesystem::path path = scratch.path / "save.db";
};

TEST_F(SaveStoreTest, ValuesOfEveryTypeReadBackAfterReopening) {
    const auto rewarded = Utc(2024, 5, 1, 9h + 30min + 15s + 123456789ns);
    const auto beforeEpoch = Utc(1969, 7, 20, 20h + 17min);
    const std::string awkward("quotes \" ' , NUL \0 and \xC3\xA9", 23);
    // This key would end the statement early if it were pasted into SQL text. It reads back only
    // if it is treated as plain data.
    const std::string sqlKey = "'); DROP TABLE save; --";
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->SetInt("levelNo", 4));
        EXPECT_TRUE(store->SetInt("lowest", INT_MIN));
        EXPECT_TRUE(store->SetInt("highest", INT_MAX));
        EXPECT_TRUE(store->SetBool("newLevel", true));
        EXPECT_TRUE(store->SetBool("Audio", false));
        EXPECT_TRUE(store->SetDateTime("LastRewardedTime", rewarded));
        EXPECT_TRUE(store->SetDateTime("landing", beforeEpoch));
        EXPECT_TRUE(store->SetString("FirearmsData", R"([{"Key":"Pistol","Level":1,"UpgradeLevel":0}])"));
        EXPECT_TRUE(store->SetString("empty", ""));
        EXPECT_TRUE(store->SetString(sqlKey, awkward));
        EXPECT_TRUE(store->SetInt("", 7));
    }
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("levelNo", 1), 4);
    EXPECT_EQ(store->GetInt("lowest"), INT_MIN);
    EXPECT_EQ(store->GetInt("highest"), INT_MAX);
    EXPECT_TRUE(store->GetBool("newLevel"));
    EXPECT_FALSE(store->GetBool("Audio", true));
    EXPECT_EQ(store->GetDateTime("LastRewardedTime"), rewarded);
    EXPECT_EQ(store->GetDateTime("landing"), beforeEpoch);
    EXPECT_EQ(store->GetString("FirearmsData"), R"([{"Key":"Pistol","Level":1,"UpgradeLevel":0}])");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString(sqlKey), awkward);
    EXPECT_EQ(store->GetInt(""), 7);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaveStoreTest, AnAbsentKeyGivesTheDefaultWithoutComplaint) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("levelNo"));
    EXPECT_EQ(store->GetInt("levelNo", 1), 1);
    EXPECT_TRUE(store->GetBool("PhoneVibrationStateData", true));
    EXPECT_EQ(store->GetDateTime("LastRewardedTime", Utc(2000, 1, 1)), Utc(2000, 1, 1));
    EXPECT_EQ(store->GetString("FirearmsData", "none"), "none");
    // Get returns an optional, so absence can be told from a stored value that happens to equal a
    // default.
    EXPECT_FALSE(store->Get("levelNo").has_value());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaveStoreTest, ReadingAValueAsAnotherTypeGivesTheDefaultAndWarns) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->SetInt("anInt", 5);
    store->SetBool("aBool", true);
    store->SetDateTime("aTime", Utc(2024, 1, 1));
    // The text looks like a number on purpose: reading it as an int must give the default, not 5.
    store->SetString("aString", "5");

    EXPECT_EQ(store->GetInt("aBool", -1), -1);
    EXPECT_EQ(store->GetInt("aString", -1), -1);
    EXPECT_FALSE(store->GetBool("anInt", false));
    EXPECT_EQ(store->GetDateTime("aString", Utc(1999, 1, 1)), Utc(1999, 1, 1));
    EXPECT_EQ(store->GetString("aTime", "fallback"), "fallback");
    EXPECT_EQ(store->GetString("anInt", "fallback"), "fallback");
    EXPECT_TRUE(log.Has(Level::Warning, {"'aBool'", "type bool, read as int"}));
    EXPECT_TRUE(log.Has(Level::Warning, {"'aTime'", "type datetime, read as string"}));
    // One warning for each of the six mismatched reads above.
    EXPECT_EQ(log.lines.size(), 6u);
    EXPECT_EQ(store->GetInt("anInt"), 5);  // the value itself is untouched
}

TEST_F(SaveStoreTest, WritingAnotherTypeReplacesTheValueAndItsType) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->SetInt("SoundData", 1);
    store->SetString("SoundData", "true");
    EXPECT_EQ(store->GetString("SoundData"), "true");
    // The old int must be gone, not kept beside the string: reading it gives the default, and the
    // key is listed once.
    EXPECT_EQ(store->GetInt("SoundData", -1), -1);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"SoundData"});
}

TEST_F(SaveStoreTest, KeysEntriesAndDeletionCoverTheWholeStore) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->SetInt("levelNo", 3);
    store->SetString("LevelsData", "[]");
    store->SetBool("Audio", true);
    store->SetDateTime("LastRewardedTime", Utc(2024, 2, 29));
    // Byte order: capitals before lower case.
    EXPECT_EQ(store->Keys(),
              (std::vector<std::string>{"Audio", "LastRewardedTime", "LevelsData", "levelNo"}));

    // Entries come in the same byte order as the keys, so the indexes below follow the list above,
    // with "levelNo" last.
    const auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "Audio");
    EXPECT_EQ(entries[0].value, SaveStore::Value(true));
    EXPECT_EQ(entries[1].value, SaveStore::Value(Utc(2024, 2, 29)));
    EXPECT_EQ(entries[2].value, SaveStore::Value(std::string("[]")));
    EXPECT_EQ(entries[3].value, SaveStore::Value(3));

    EXPECT_TRUE(store->DeleteKey("LevelsData"));
    EXPECT_TRUE(store->DeleteKey("never there"));
    EXPECT_FALSE(store->HasKey("LevelsData"));
    EXPECT_EQ(store->Keys().size(), 3u);

    // The preferences are opened on the same file while the save store is still open. Emptying the
    // save store must leave them alone.
    auto preferences = Platform::PreferenceStore::Open(path.string());
    ASSERT_NE(preferences.store, nullptr);
    preferences.store->Set("NetworkCache/_staging_torvale_session", "cookie");
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_EQ(preferences.store->Get("NetworkCache/_staging_torvale_session"), "cookie");
}

TEST_F(SaveStoreTest, OpeningCreatesTheMissingDirectories) {
    const auto nested = scratch.path / "data" / "gunarena" / "save.db";
    auto opened = SaveStore::Open(nested.string());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    EXPECT_TRUE(opened.store->SetInt("levelNo", 2));
    EXPECT_TRUE(std::filesystem::exists(nested));
    EXPECT_EQ(opened.store->Path(), nested.string());
}

// What an unreadable store file can look like on a device: overwritten, truncated mid-page, or another
// program's database at our path.
struct UnreadableCase {
    const char* name;
    // Returns the bytes of the unreadable file and leaves nothing at the path, because the test
    // writes them there itself. The lambdas below capture nothing, so they convert to this plain
    // function pointer.
    std::string (*make)(const std::filesystem::path& path);
};

const UnreadableCase unreadableCases[] = {
    {"text", [](const std::filesystem::path&) { return std::string("levelNo=4\nthis is not a database\n"); }},
    {"garbage after a database header",
     [](const std::filesystem::path&) {
         // The explicit length of 16 keeps the zero byte that ends SQLite's file header string.
         // The file passes for a database at first glance and fails only further in.
         return std::string("SQLite format 3\0", 16) + std::string(4096, '\x7f');
     }},
    {"pages overwritten",
     [](const std::filesystem::path& path) {
         {
             // The inner block closes the store before its file is read, so that SQLite can bring
             // what is in the write-ahead log into the main file. 400 values of 100 characters
             // make at least 40,000 bytes, enough to fill many pages.
             auto store = SaveStore::Open(path.string());
             for (int i = 0; i < 400; ++i)
                 store.store->SetString("key" + std::to_string(i), std::string(100, 'x'));
         }
         std::string bytes = ReadFile(path);
         // The first 4096 bytes, header included, stay intact, and every seventh byte after them
         // is overwritten. The damage therefore shows only when deeper pages are read.
         for (std::size_t i = 4096; i < bytes.size(); i += 7)
             bytes[i] = static_cast<char>(i * 31);
         std::filesystem::remove(path);
         return bytes;
     }},
    {"another program's database",
     [](const std::filesystem::path& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         // A sound database whose save table has other columns: the file is readable to SQLite but
         // is not a save store.
         sqlite3_exec(db, "CREATE TABLE save (slot INTEGER, blob BLOB); INSERT INTO save VALUES (1, x'00');",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
         std::string bytes = ReadFile(path);
         std::filesystem::remove(path);
         return bytes;
     }},
};

TEST_F(SaveStoreTest, AnUnreadableFileIsKeptAsideAndAFreshStoreStarts) {
    for (const auto& c : unreadableCases) {
        SCOPED_TRACE(c.name);
        const std::string original = c.make(path);
        WriteFile(path, original);
        // Making a case may open a store itself, and earlier cases log errors, so only what this
        // open logs may count.
        log.lines.clear();

        auto opened = SaveStore::Open(path.string());
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_TRUE(opened.store->Keys().empty());
        EXPECT_TRUE(opened.store->SetInt("levelNo", 1));

        const auto kept = KeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(opened.movedAsideTo, kept[0].string());
        // A plain comparison inside EXPECT_TRUE keeps a failure from printing the whole binary
        // content of both files.
        EXPECT_TRUE(ReadFile(kept[0]) == original) << "the kept file differs from the one found";
        EXPECT_TRUE(log.Has(Level::Error, {path.string(), kept[0].string()}));

        // The store must be closed before its file is removed. Clearing the kept file as well lets
        // the next case expect exactly one again.
        opened.store.reset();
        for (const auto& file : kept)
            std::filesystem::remove(file);
        std::filesystem::remove(path);
    }
}

TEST_F(SaveStoreTest, ASecondUnreadableFileIsKeptUnderItsOwnName) {
    WriteFile(path, "first");
    // The result is a temporary, so the store it holds is closed at the end of this statement,
    // before the file is replaced.
    EXPECT_FALSE(SaveStore::Open(path.string()).movedAsideTo.empty());
    std::filesystem::remove(path);
    WriteFile(path, "second");
    EXPECT_FALSE(SaveStore::Open(path.string()).movedAsideTo.empty());

    std::vector<std::string> contents;
    for (const auto& file : KeptAside())
        contents.push_back(ReadFile(file));
    // Both contents must survive: a second file kept under the first one's name would leave only
    // one entry. Sorting makes the comparison independent of directory order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SaveStoreTest, APathThatCannotHoldAStoreFailsAndTouchesNothing) {
    const auto blocker = scratch.path / "not-a-directory";
    WriteFile(blocker, "precious");
    // A regular file stands where a directory is needed, so the store cannot be created. The
    // blocker is not a damaged store and must not be moved aside like one.
    auto opened = SaveStore::Open((blocker / "save.db").string());
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_FALSE(opened.error.empty());
    EXPECT_TRUE(opened.movedAsideTo.empty());
    EXPECT_EQ(ReadFile(blocker), "precious");
    EXPECT_TRUE(log.Has(Level::Error, {blocker.string()}));
}

TEST(SaveStoreDefaultPath, FollowsXdgDataHomeElseTheHomeDirectory) {
    struct Case {
        const char* xdgDataHome;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data/user", "/home/player", "/data/user/gunarena/save.db"},
        {nullptr, "/home/player", "/home/player/.local/share/gunarena/save.db"},
        {"", "/home/player", "/home/player/.local/share/gunarena/save.db"},
        {"relative/dir", "/home/player", "/home/player/.local/share/gunarena/save.db"},
    };
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied now because a later setenv may invalidate the pointer from getenv. After
    // this the pointer serves only to tell unset from empty.
    const std::string xdgBefore = savedXdg != nullptr ? savedXdg : "";
    const std::string homeBefore = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgDataHome != nullptr ? c.xdgDataHome : "(unset)");
        if (c.xdgDataHome != nullptr) {
            setenv("XDG_DATA_HOME", c.xdgDataHome, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        setenv("HOME", c.home, 1);
        // EXPECT lets the loop go on after a mismatch. An ASSERT would return before the
        // environment is restored and affect later tests in the process.
        EXPECT_EQ(SaveStore::DefaultPath(), c.expected);
    }
    if (savedXdg != nullptr) {
        setenv("XDG_DATA_HOME", xdgBefore.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    setenv("HOME", homeBefore.c_str(), 1);
}

TEST(SaveStoreDateTime, ReadsIso8601WithAZoneAndWritesUtc) {
    struct Case {
        const char* text;
        const char* formatted;  // nullptr: refused
    };
    // Offsets are subtracted to reach UTC: 00:30 at -0130 becomes 02:00, and 23:30 at -01:00 on 31
    // December falls in the next year. A tenth fraction digit is dropped, not rounded, and
    // trailing zeros are not written. A signed 64-bit count of nanoseconds from 1970 ends in 2262,
    // long before the refused year 9999.
    const Case cases[] = {
        {"2024-05-01T09:30:00Z", "2024-05-01T09:30:00Z"},
        {"2024-05-01t09:30:00z", "2024-05-01T09:30:00Z"},
        {"2024-05-01 09:30:00Z", "2024-05-01T09:30:00Z"},
        {"2024-05-01T11:30:00+02:00", "2024-05-01T09:30:00Z"},
        {"2024-05-01T00:30:00-0130", "2024-05-01T02:00:00Z"},
        {"2024-12-31T23:30:00-01:00", "2025-01-01T00:30:00Z"},
        {"2024-05-01T09:30:00.5Z", "2024-05-01T09:30:00.5Z"},
        {"2024-05-01T09:30:00,250Z", "2024-05-01T09:30:00.25Z"},
        {"2024-05-01T09:30:00.123456789Z", "2024-05-01T09:30:00.123456789Z"},
        {"2024-05-01T09:30:00.1234567891Z", "2024-05-01T09:30:00.123456789Z"},
        {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00Z"},
        {"1969-12-31T23:59:59Z", "1969-12-31T23:59:59Z"},
        {"2024-05-01T09:30:00", nullptr},
        {"2024-05-01", nullptr},
        {"2023-02-29T00:00:00Z", nullptr},
        {"2024-13-01T00:00:00Z", nullptr},
        {"2024-05-01T24:00:00Z", nullptr},
        {"2024-05-01T09:60:00Z", nullptr},
        {"2024-05-01T09:30:00.Z", nullptr},
        {"2024-05-01T09:30:00+25:00", nullptr},
        {"2024-05-01T09:30:00Z trailing", nullptr},
        {"9999-01-01T00:00:00Z", nullptr},
        {"", nullptr},
        {"yesterday", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = SaveStore::ParseDateTime(c.text);
        // This must stop the test on a mismatch: past it, a parsed value is sure to have a
        // non-null text to compare with.
        ASSERT_EQ(parsed.has_value(), c.formatted != nullptr);
        if (parsed) {
            EXPECT_EQ(SaveStore::FormatDateTime(*parsed), c.formatted);
        }
    }
}

// A child process writes in a loop and reports each write that returned through a pipe; it is killed
// at varying points, many times. Whatever it reported must be in the store, which must stay sound.
TEST_F(SaveStoreTest, EveryWriteThatReturnedSurvivesTheWriterBeingKilled) {
    constexpr int rounds = 20;
    std::vector<int> confirmed;
    for (int round = 0; round < rounds; ++round) {
        // Numbering goes on after the last confirmed write. A write that was stored but not
        // reported is repeated with the same value, which does no harm.
        const int first = confirmed.empty() ? 0 : confirmed.back() + 1;
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(report[0]);
            auto opened = SaveStore::Open(path.string());
            // The child leaves through _exit so that it does not run the test program's cleanup,
            // such as exit handlers, in a copy of the parent. The codes 2, 3 and 4 tell which step
            // failed.
            if (!opened.store)
                _exit(2);
            for (int i = first;; ++i) {
                // A number is reported only after both of its writes have returned, so a report is
                // a promise that the two values are stored.
                if (!opened.store->SetInt("write" + std::to_string(i), i) || !opened.store->SetInt("last", i))
                    _exit(3);
                if (write(report[1], &i, sizeof i) != sizeof i)
                    _exit(4);
            }
        }
        // The parent must give up its own copy of the write end. Otherwise the pipe would never
        // reach its end after the child dies, and the loop that drains it would wait for ever.
        close(report[1]);
        // Round 0 kills the writer while it may still be creating the file; later rounds let it get
        // further each time, so the kill lands at different points of a write.
        const int wanted = round == 0 ? 0 : 1 + (round * 7) % 30;
        int value = 0;
        // Round 0 waits for no report, round 1 for 8, round 4 for 29 and round 5 for 6, as the
        // remainder wraps at 30.
        for (int received = 0; received < wanted && read(report[0], &value, sizeof value) == sizeof value;
             ++received) {
            confirmed.push_back(value);
        }
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        // Death by signal is the expected end. An ordinary exit means that the writer failed to
        // open, store or report.
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer stopped by itself with status " << WEXITSTATUS(status);
        // Reports already in the pipe were writes that returned before the kill.
        while (read(report[0], &value, sizeof value) == sizeof value)
            confirmed.push_back(value);
        close(report[0]);
    }
    // Rounds 1 to 19 wait for 299 reports in all, so a total of 100 or fewer means that the rounds
    // did not do their work.
    ASSERT_GT(confirmed.size(), 100u);

    sqlite3* db = nullptr;
    // The file is examined through SQLite itself first, because SaveStore would move a damaged
    // file aside and start afresh. Without the create flag, a missing file is an error rather than
    // a new, empty database.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    std::string check, mode;
    // Called once per result row, it keeps the first column of the latest one. A sound database
    // gives the single row "ok".
    auto firstColumn = [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
        // Any value other than 0 would make SQLite abort the query.
        return 0;
    };
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA integrity_check", firstColumn, &check, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode", firstColumn, &mode, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(check, "ok");
    EXPECT_EQ(mode, "wal");

    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    int missing = 0;
    // Numbers start at 0, so the default of -1 cannot be mistaken for a stored value.
    for (const int i : confirmed)
        missing += store->GetInt("write" + std::to_string(i), -1) == i ? 0 : 1;
    EXPECT_EQ(missing, 0);
    // At least, not equal: the writer may have stored a higher number and been killed before
    // reporting it.
    EXPECT_GE(store->GetInt("last", -1), confirmed.back());
    // No open in any round may have taken the file for unreadable, since that would have hidden
    // lost data behind a fresh store.
    EXPECT_TRUE(KeptAside().empty());
}

}  // namespace
