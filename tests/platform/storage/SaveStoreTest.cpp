/*
 * Exercises SaveStore, and in places PreferenceStore, against real SQLite files in a scratch
 * directory. The usual path is to write through the store, let it close, damage or replace the
 * file, then reopen it and check the values, the captured log lines and the files left in the
 * directory. Raw SQLite helpers change and read rows without going through the store, so its
 * answers can be compared with what the file holds. Tables of cases drive the damage, foreign
 * database, path and date tests. Captured log lines add up across one test, so they are cleared
 * before a step whose messages are counted.
 */
#include "platform/storage/SaveStore.h"

#include "StorageTestSupport.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SqliteDatabase.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <random>
#include <string>

namespace {

using namespace std::chrono_literals;
using Platform::SaveStore;
using Level = Platform::Log::Level;
using StorageTest::LogCapture;
using StorageTest::ReadFile;
using StorageTest::WriteFile;

// The mark our store files carry, as SQL writes it.
const std::string ourMark = std::to_string(Platform::SqliteDatabase::applicationId);

// Runs `sql` on the file as another program would, behind the store's back.
void Sql(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Opening this way creates the file when it is missing, which the foreign database cases rely
    // on. The assertion leaves only this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << sql;
    // SQLite allocates the message, so SQLite has to free it; after a success it is null and
    // freeing it does nothing.
    sqlite3_free(error);
    sqlite3_close(db);
}

// The first column of the first row of `sql`, as text ("" for none); "NULL" for NULL.
std::string SqlText(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string text;
    // Read-only, so looking at a file never creates it or changes its content. If it cannot be
    // opened, the text stays empty.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "NULL";
                // A nonzero return stops the query after its first row. sqlite3_exec then reports
                // an abort, which is why its result is not checked here.
                return 1;
            },
            &text, nullptr);
    }
    // SQLite can hand back a handle even when opening failed, so it is closed on both paths;
    // closing null does nothing.
    sqlite3_close(db);
    return text;
}

// A row as stored, checksum included, so that a copy can be told to be the row untouched.
std::string RawRow(const std::filesystem::path& path, const std::string& key) {
    // typeof and quote keep apart values that print alike: the integer 4 gives "int|integer|4|-1"
    // when its checksum is -1, while the text '4' gives "int|text|'4'|-1". quote also turns NULL
    // into the word NULL; a bare NULL would make the whole concatenation NULL. The key is pasted
    // in unescaped, so it must not contain a single quote.
    return SqlText(path,
                   "SELECT type || '|' || typeof(value) || '|' || quote(value) || '|' || "
                   "quote(checksum) FROM save WHERE key = '" +
                       key + "'");
}

// Builds a UTC time from a calendar date and an offset into that day: Utc(2024, 5, 1, 9h + 30min)
// is 2024-05-01T09:30:00Z. The date is not validated, so callers pass real ones.
SaveStore::TimePoint Utc(int year, unsigned month, unsigned day, std::chrono::nanoseconds timeOfDay = {}) {
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    return SaveStore::TimePoint(std::chrono::sys_days(date).time_since_epoch() + timeOfDay);
}

// Gives each test its own empty directory, log capture and store path. The store file does not
// exist until a test opens or writes it.
class SaveStoreTest : public ::testing::Test {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed open
    // therefore comes back as null, and callers assert on the pointer before using it.
    std::unique_ptr<SaveStore> OpenStore() {
        auto opened = SaveStore::Open(path.string());
        EXPECT_NE(opened.store, nullptr) << opened.error;
        return std::move(opened.store);
    }

    // Files in the scratch directory whose name starts with "save.db.corrupt-".
    std::vector<std::filesystem::path> KeptAside() const {
        // Directory iteration has no fixed order, so callers count the result or sort what they
        // read from it.
        std::vector<std::filesystem::path> kept;
        for (const auto& file : std::filesystem::directory_iterator(scratch.path)) {
            if (file.path().filename().string().starts_with("save.db.corrupt-"))
                kept.push_back(file.path());
        }
        return kept;
    }

    // Must stay declared above path, whose initializer reads scratch.path; members are initialized
    // in declaration order.
    StorageTest::ScratchDirectory scratch;
    LogCapture log;
    std::filesystem::path path = scratch.path / "save.db";
};

TEST_F(SaveStoreTest, ValuesOfEveryTypeReadBackAfterReopening) {
    const auto rewarded = Utc(2024, 5, 1, 9h + 30min + 15s + 123456789ns);
    // A time before 1970 is a negative count from the epoch, so this covers the sign as well as
    // the date.
    const auto beforeEpoch = Utc(1969, 7, 20, 20h + 17min);
    const std::string awkward("quotes \" ' , NUL \0 and \xC3\xA9", 23);
    // Pasted into a statement between quotes, this key would end the literal and drop the table.
    // It has to come back as an ordinary key.
    const std::string sqlKey = "'); DROP TABLE save; --";
    {
        // The inner scope closes this store before the second one opens, so the reads below come
        // from the file and not from anything the first store held in memory.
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
        // The empty string is a valid key, not a sign of a missing one.
        EXPECT_TRUE(store->SetInt("", 7));
    }
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("levelNo", 1), 4);
    EXPECT_EQ(store->GetInt("lowest"), INT_MIN);
    EXPECT_EQ(store->GetInt("highest"), INT_MAX);
    EXPECT_TRUE(store->GetBool("newLevel"));
    // The default is the opposite of the stored value, so a key that had been lost would show up
    // here.
    EXPECT_FALSE(store->GetBool("Audio", true));
    EXPECT_EQ(store->GetDateTime("LastRewardedTime"), rewarded);
    EXPECT_EQ(store->GetDateTime("landing"), beforeEpoch);
    EXPECT_EQ(store->GetString("FirearmsData"), R"([{"Key":"Pistol","Level":1,"UpgradeLevel":0}])");
    EXPECT_TRUE(store->HasKey("empty"));
    // A stored empty string is a value: the default must not replace it.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString(sqlKey), awkward);
    EXPECT_EQ(store->GetInt(""), 7);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaveStoreTest, AnAbsentKeyGivesTheDefaultWithoutComplaint) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("levelNo"));
    // The defaults in this test differ from zero, false and empty, so a getter that ignored its
    // default would be noticed.
    EXPECT_EQ(store->GetInt("levelNo", 1), 1);
    EXPECT_TRUE(store->GetBool("PhoneVibrationStateData", true));
    EXPECT_EQ(store->GetDateTime("LastRewardedTime", Utc(2000, 1, 1)), Utc(2000, 1, 1));
    EXPECT_EQ(store->GetString("FirearmsData", "none"), "none");
    // Get takes no default and reports absence as an empty optional, which keeps an absent key
    // apart from a stored value.
    EXPECT_FALSE(store->Get("levelNo").has_value());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaveStoreTest, ReadingAValueAsAnotherTypeGivesTheDefaultAndWarns) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->SetInt("anInt", 5);
    store->SetBool("aBool", true);
    store->SetDateTime("aTime", Utc(2024, 1, 1));
    store->SetString("aString", "5");

    EXPECT_EQ(store->GetInt("aBool", -1), -1);
    // The text "5" is not parsed into a number: the stored type decides, not whether the content
    // could be converted.
    EXPECT_EQ(store->GetInt("aString", -1), -1);
    // The stored 5 would convert to true, so getting false shows that the default was used.
    EXPECT_FALSE(store->GetBool("anInt", false));
    EXPECT_EQ(store->GetDateTime("aString", Utc(1999, 1, 1)), Utc(1999, 1, 1));
    EXPECT_EQ(store->GetString("aTime", "fallback"), "fallback");
    EXPECT_EQ(store->GetString("anInt", "fallback"), "fallback");
    EXPECT_TRUE(log.Has(Level::Warning, {"'aBool'", "type bool, read as int"}));
    EXPECT_TRUE(log.Has(Level::Warning, {"'aTime'", "type datetime, read as string"}));
    // Six mismatched reads give six lines. anInt and aString are each misread twice, as two
    // different types, and are warned about both times.
    EXPECT_EQ(log.lines.size(), 6u);
    EXPECT_EQ(store->GetInt("anInt"), 5);  // the value itself is untouched
}

TEST_F(SaveStoreTest, WritingAnotherTypeReplacesTheValueAndItsType) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->SetInt("SoundData", 1);
    store->SetString("SoundData", "true");
    EXPECT_EQ(store->GetString("SoundData"), "true");
    EXPECT_EQ(store->GetInt("SoundData", -1), -1);
    // The type is not part of a row's identity: the second write replaced the row instead of
    // adding one beside it.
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

    // Entries come in the same byte order as Keys, which is what lets the checks below go by
    // index.
    const auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "Audio");
    EXPECT_EQ(entries[0].value, SaveStore::Value(true));
    EXPECT_EQ(entries[1].value, SaveStore::Value(Utc(2024, 2, 29)));
    EXPECT_EQ(entries[2].value, SaveStore::Value(std::string("[]")));
    EXPECT_EQ(entries[3].value, SaveStore::Value(3));

    EXPECT_TRUE(store->DeleteKey("LevelsData"));
    // Deleting a key that is not there counts as success, so callers need not check for it first.
    EXPECT_TRUE(store->DeleteKey("never there"));
    EXPECT_FALSE(store->HasKey("LevelsData"));
    EXPECT_EQ(store->Keys().size(), 3u);

    // The preferences live in the same database file as the saves and are opened here while the
    // save store is still open. DeleteAll must clear the save rows and leave these alone.
    auto preferences = Platform::PreferenceStore::Open(path.string());
    ASSERT_NE(preferences.store, nullptr);
    preferences.store->Set("NetworkCache/_staging_torvale_session", "cookie");
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_EQ(preferences.store->Get("NetworkCache/_staging_torvale_session"), "cookie");
}

TEST_F(SaveStoreTest, OpeningCreatesTheMissingDirectories) {
    // Neither "data" nor "gunarena" exists yet, so more than one level has to be created.
    const auto nested = scratch.path / "data" / "gunarena" / "save.db";
    auto opened = SaveStore::Open(nested.string());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    EXPECT_TRUE(opened.store->SetInt("levelNo", 2));
    EXPECT_TRUE(std::filesystem::exists(nested));
    EXPECT_EQ(opened.store->Path(), nested.string());
}

// What an unreadable store file can look like on a device: overwritten, or truncated mid-page. (Another
// program's database at our path is not ours to move: see AnotherProgramsDatabaseIsRefusedUntouched.)
struct UnreadableCase {
    const char* name;
    // Returns the bytes to plant at path. It may build a database there as a workspace, but must
    // remove it again before returning.
    std::string (*make)(const std::filesystem::path& path);
};

// The last case differs from "a table of our name in another layout" among the foreign cases by
// its mark. With our application id the file counts as ours but damaged, and is moved aside;
// without it the file belongs to someone else and stays where it is.
const UnreadableCase unreadableCases[] = {
    {"text", [](const std::filesystem::path&) { return std::string("levelNo=4\nthis is not a database\n"); }},
    {"garbage after a database header",
     [](const std::filesystem::path&) {
         // The explicit length of 16 keeps the terminating NUL, which belongs to SQLite's file
         // signature. The signature is right and nothing after it is.
         return std::string("SQLite format 3\0", 16) + std::string(4096, '\x7f');
     }},
    {"pages overwritten",
     [](const std::filesystem::path& path) {
         {
             // 400 values of 100 characters come to at least 40000 bytes, so the table reaches
             // well past the first 4096. The scope closes the store before the file is read, so
             // that the rows are in the main file and not in a log beside it.
             auto store = SaveStore::Open(path.string());
             for (int i = 0; i < 400; ++i)
                 store.store->SetString("key" + std::to_string(i), std::string(100, 'x'));
         }
         std::string bytes = ReadFile(path);
         // Leaves the first 4096 bytes intact, database header included, and overwrites each
         // seventh byte after them: byte 4096 becomes 0 and byte 4103 becomes 217. The file still
         // looks like a database until its content is read.
         for (std::size_t i = 4096; i < bytes.size(); i += 7)
             bytes[i] = static_cast<char>(i * 31);
         std::filesystem::remove(path);
         return bytes;
     }},
    {"our marked table in a layout this build does not read",
     [](const std::filesystem::path& path) {
         Sql(path, "CREATE TABLE save (slot INTEGER, blob BLOB); PRAGMA application_id = " + ourMark + ";");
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
        // Building a case may itself open a store, so lines logged by that are dropped before the
        // open under test.
        log.lines.clear();

        auto opened = SaveStore::Open(path.string());
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_TRUE(opened.store->Keys().empty());
        EXPECT_TRUE(opened.store->SetInt("levelNo", 1));

        const auto kept = KeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(opened.movedAsideTo, kept[0].string());
        // Compared inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary data.
        EXPECT_TRUE(ReadFile(kept[0]) == original) << "the kept file differs from the one found";
        EXPECT_TRUE(log.Has(Level::Error, {path.string(), kept[0].string()}));

        // The store is closed before its file is deleted, and the kept copy goes too; otherwise
        // the next case would find two copies and fail its count of one.
        opened.store.reset();
        for (const auto& file : kept)
            std::filesystem::remove(file);
        std::filesystem::remove(path);
    }
}

TEST_F(SaveStoreTest, ASecondUnreadableFileIsKeptUnderItsOwnName) {
    WriteFile(path, "first");
    // The result is a temporary, so the fresh store is closed again at the end of this statement
    // and its file can be removed on the next line.
    EXPECT_FALSE(SaveStore::Open(path.string()).movedAsideTo.empty());
    std::filesystem::remove(path);
    WriteFile(path, "second");
    EXPECT_FALSE(SaveStore::Open(path.string()).movedAsideTo.empty());

    std::vector<std::string> contents;
    for (const auto& file : KeptAside())
        contents.push_back(ReadFile(file));
    // Sorted because the directory may list the two files in either order. Had the second taken
    // the name of the first, only one text would be left here.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SaveStoreTest, APathThatCannotHoldAStoreFailsAndTouchesNothing) {
    // A regular file stands where the store needs a directory, so the directory cannot be created
    // and no database can be opened below it.
    const auto blocker = scratch.path / "not-a-directory";
    WriteFile(blocker, "precious");
    auto opened = SaveStore::Open((blocker / "save.db").string());
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_FALSE(opened.error.empty());
    // Being unable to reach the path is not damage, so nothing is moved aside and the caller gets
    // only the error.
    EXPECT_TRUE(opened.movedAsideTo.empty());
    EXPECT_EQ(ReadFile(blocker), "precious");
    EXPECT_TRUE(log.Has(Level::Error, {blocker.string()}));
}

// Rows the store cannot take as a value, each as a change made behind its back to a store holding
// levelNo = 4, coinsAvailable = 250 and FirearmsData = "[]". Rows without a checksum (-1, what rows
// from before checksums read as) are checked for what they hold; rows with one are caught by it.
struct UndecodableCase {
    const char* name;
    const char* key;  // the key that no longer reads
    // Must leave exactly one row unreadable and the other two intact, since the test counts one
    // unreadable entry and reads the rest back.
    const char* sql;
    const char* problem;  // part of the warning
};

// Setting the checksum to -1 lets a case get past the checksum to the test of the content itself.
// Where the checksum is left alone, the new content may be perfectly valid, as 9999 is for an int,
// and only the mismatch gives it away. The type and key cases show that the checksum covers those
// columns as well as the value. A NULL checksum is damage, unlike -1, which marks an older row.
const UndecodableCase undecodableCases[] = {
    {"an int too large for an int", "levelNo",
     "UPDATE save SET value = 99999999999, checksum = -1 WHERE key = 'levelNo'",
     "int value that does not read"},
    {"an int stored as text", "levelNo", "UPDATE save SET value = '4', checksum = -1 WHERE key = 'levelNo'",
     "int value that does not read"},
    {"an int that is NULL", "levelNo", "UPDATE save SET value = NULL, checksum = -1 WHERE key = 'levelNo'",
     "int value that does not read"},
    {"an unknown type tag", "levelNo", "UPDATE save SET type = 'float', checksum = -1 WHERE key = 'levelNo'",
     "unknown type 'float'"},
    {"a blob under a string tag", "FirearmsData",
     "UPDATE save SET value = x'5b5d', checksum = -1 WHERE key = 'FirearmsData'",
     "string value that does not read"},
    {"a value changed without its checksum", "coinsAvailable",
     "UPDATE save SET value = 9999 WHERE key = 'coinsAvailable'", "checksum does not match"},
    {"a type changed without its checksum", "levelNo", "UPDATE save SET type = 'bool' WHERE key = 'levelNo'",
     "checksum does not match"},
    {"a key renamed without its checksum", "levelNp", "UPDATE save SET key = 'levelNp' WHERE key = 'levelNo'",
     "checksum does not match"},
    {"a checksum gone", "levelNo", "UPDATE save SET checksum = NULL WHERE key = 'levelNo'", "no checksum"},
    {"a checksum that is text", "levelNo", "UPDATE save SET checksum = 'x' WHERE key = 'levelNo'",
     "no checksum"},
};

TEST_F(SaveStoreTest, AValueTheStoreCannotReadIsWarnedAboutAndKeptAsideBeforeItIsWrittenOver) {
    for (const auto& c : undecodableCases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        {
            auto store = OpenStore();
            ASSERT_NE(store, nullptr);
            store->SetInt("levelNo", 4);
            store->SetInt("coinsAvailable", 250);
            store->SetString("FirearmsData", "[]");
        }
        Sql(path, c.sql);
        const std::string damaged = RawRow(path, c.key);
        // Guards the case itself: empty text would mean that its SQL left no row under the key it
        // names.
        ASSERT_NE(damaged, "");
        log.lines.clear();

        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        // Named at the start even when nothing asks for the key (a damaged name is never asked for).
        EXPECT_TRUE(log.Has(Level::Warning, {std::string("'") + c.key + "'", c.problem}));
        // Read hands back the reason along with the missing value, where GetInt can only fall back
        // to its default.
        const auto read = store->Read(c.key);
        EXPECT_FALSE(read.value.has_value());
        EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
        EXPECT_EQ(store->GetInt(c.key, -1), -1);
        // Opening, Read and GetInt have each met the damaged row by now, yet only the first of
        // them logged it.
        EXPECT_EQ(log.lines.size(), 1u) << "one warning per key";

        std::vector<SaveStore::Unreadable> unreadable;
        // Damaged rows are left out of the returned entries and listed through the optional
        // argument, so a caller that wants to know about them has to pass it.
        store->Entries(&unreadable);
        ASSERT_EQ(unreadable.size(), 1u);
        EXPECT_EQ(unreadable[0].key, c.key);

        // The write goes through, and what was there is kept exactly as it was found.
        const std::string kept = std::string(c.key) + ".unreadable";
        EXPECT_TRUE(store->SetInt(c.key, 7));
        EXPECT_EQ(store->GetInt(c.key), 7);
        // Compares type, storage class, value and the old checksum, so a copy that had been
        // converted or given a new checksum would fail.
        EXPECT_EQ(RawRow(path, kept), damaged);
        EXPECT_TRUE(log.Has(Level::Warning, {std::string("'") + c.key + "'", "'" + kept + "'"}));
        // The others are as they were.
        if (std::string(c.key) != "coinsAvailable") {
            EXPECT_EQ(store->GetInt("coinsAvailable"), 250);
        }
        if (std::string(c.key) != "FirearmsData") {
            EXPECT_EQ(store->GetString("FirearmsData"), "[]");
        }
    }
}

TEST_F(SaveStoreTest, AKeptCopyIsNeverWrittenOverByAnotherOne) {
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        store->SetInt("levelNo", 4);
        // Occupies the first name a kept copy would take, so the copies below have to move on to
        // ".2" and then ".3".
        store->SetString("levelNo.unreadable", "a copy kept by the game earlier");
    }
    Sql(path, "UPDATE save SET value = 5 WHERE key = 'levelNo'");
    const std::string first = RawRow(path, "levelNo");
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->SetInt("levelNo", 6));
    // This damage is done while the store is open, after it has read and rewritten the row. The
    // next SetInt must therefore look at the row as it is in the file and not rely on what it saw
    // earlier.
    Sql(path, "UPDATE save SET value = 8 WHERE key = 'levelNo'");
    const std::string second = RawRow(path, "levelNo");
    EXPECT_TRUE(store->SetInt("levelNo", 9));

    EXPECT_EQ(store->GetString("levelNo.unreadable"), "a copy kept by the game earlier");
    EXPECT_EQ(RawRow(path, "levelNo.unreadable.2"), first);
    EXPECT_EQ(RawRow(path, "levelNo.unreadable.3"), second);
    EXPECT_EQ(store->GetInt("levelNo"), 9);
}

// The damage SQLite's own checks let through: one byte of the file changed anywhere. Whatever the store
// still shows must be what was written, under the key it was written under.
TEST_F(SaveStoreTest, AByteChangedAnywhereInTheFileNeverShowsAsAnotherValue) {
    std::map<std::string, SaveStore::Value> written;
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        // Twelve rounds of three types, plus one date below, make 37 entries. Each text has its
        // own letter and length, from 20 to 31 characters, so texts swapped between keys would be
        // noticed.
        for (int i = 0; i < 12; ++i) {
            written.emplace("level" + std::to_string(i), SaveStore::Value(i * 37));
            written.emplace("flag" + std::to_string(i), SaveStore::Value(i % 2 == 0));
            written.emplace(
                "text" + std::to_string(i),
                SaveStore::Value(std::string(static_cast<std::size_t>(20 + i), static_cast<char>('a' + i))));
        }
        written.emplace("LastRewardedTime", SaveStore::Value(Utc(2024, 5, 1, 9h)));
        for (const auto& [key, value] : written)
            ASSERT_TRUE(store->Set(key, value));
    }
    const std::string original = ReadFile(path);
    // Makes sure that the file is longer than 4096 bytes, so the changes can land in table content
    // as well as near the header.
    ASSERT_GT(original.size(), 4096u);

    // The fixed seed repeats the same changes on each run with the same standard library, so a
    // reported byte position can be reproduced.
    std::mt19937 random(20240501);
    int changed = 0, shown = 0;
    for (int flip = 0; flip < 300; ++flip) {
        std::string bytes = original;
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
        // XOR with 1 to 255 always changes the byte: 0x41 with 0x01 gives 0x40. Zero is left out
        // because it would change nothing.
        bytes[at] = static_cast<char>(bytes[at] ^ std::uniform_int_distribution<int>(1, 255)(random));
        // Clears the whole directory and not just the database, so a log file left by an earlier
        // round cannot be applied to the new bytes.
        std::filesystem::remove_all(scratch.path);
        std::filesystem::create_directories(scratch.path);
        WriteFile(path, bytes);

        // Read-only, so a damaged file is reported and not moved aside or replaced by a fresh
        // store.
        auto opened = SaveStore::Open(path.string(), SaveStore::Access::ReadOnly);
        if (!opened.store)
            continue;  // refused or found damaged as a whole: nothing wrong is shown
        // Only entries that are shown get checked. Losing a row to the damage is acceptable;
        // showing a value that was never written under that key is not.
        for (const auto& entry : opened.store->Entries()) {
            ++shown;
            const auto expected = written.find(entry.key);
            if (expected == written.end() || expected->second != entry.value) {
                ++changed;
                ADD_FAILURE() << "byte " << at << " changed, and '" << entry.key
                              << "' reads as another value";
            }
        }
    }
    EXPECT_EQ(changed, 0);
    // If no changed file opened, the check above would pass without having compared anything.
    EXPECT_GT(shown, 0);
}

TEST_F(SaveStoreTest, AStoreFromBeforeChecksumsReadsAsItIsAndGainsThemWhenWritten) {
    // The layout of the builds before checksums and the mark.
    Sql(path,
        "CREATE TABLE save (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
        "INSERT INTO save VALUES ('levelNo', 'int', 4), ('newLevel', 'bool', 1), "
        "('LastRewardedTime', 'datetime', '2024-05-01T09:30:00Z'), ('FirearmsData', 'string', '[]');"
        "INSERT INTO preferences VALUES ('NetworkCache/app_consts_md5', 'abc');");
    const std::string before = ReadFile(path);
    {
        // The older layout is readable without being upgraded, so read-only access needs no write
        // to the file.
        auto readOnly = SaveStore::Open(path.string(), SaveStore::Access::ReadOnly);
        ASSERT_NE(readOnly.store, nullptr) << readOnly.error;
        EXPECT_EQ(readOnly.store->Entries().size(), 4u);
        EXPECT_EQ(readOnly.store->GetInt("levelNo"), 4);
        EXPECT_FALSE(readOnly.store->SetInt("levelNo", 5));
    }
    EXPECT_TRUE(ReadFile(path) == before) << "read-only access changed the file";
    log.lines.clear();

    // Opening for writing upgrades the file in place: it gains the mark, a layout version and the
    // checksum column.
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("levelNo"), 4);
    EXPECT_TRUE(store->GetBool("newLevel"));
    EXPECT_EQ(store->GetDateTime("LastRewardedTime"), Utc(2024, 5, 1, 9h + 30min));
    EXPECT_EQ(store->GetString("FirearmsData"), "[]");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(SqlText(path, "PRAGMA application_id"), ourMark);
    EXPECT_EQ(SqlText(path, "PRAGMA user_version"), "1");
    // The upgrade does not compute checksums for existing rows. They keep -1 until their next
    // write, so a change made to them earlier is not vouched for.
    EXPECT_EQ(SqlText(path, "SELECT checksum FROM save WHERE key = 'levelNo'"), "-1");

    EXPECT_TRUE(store->SetInt("levelNo", 5));
    EXPECT_NE(SqlText(path, "SELECT checksum FROM save WHERE key = 'levelNo'"), "-1");
    // 6 is a valid int, so only the checksum gained by the write above can expose this change.
    Sql(path, "UPDATE save SET value = 6 WHERE key = 'levelNo'");
    EXPECT_FALSE(store->Get("levelNo").has_value()) << "the new checksum is checked";
    auto preferences = Platform::PreferenceStore::Open(path.string());
    ASSERT_NE(preferences.store, nullptr);
    EXPECT_EQ(preferences.store->Get("NetworkCache/app_consts_md5"), "abc");
}

// Databases that are not ours, as found at our path.
struct ForeignCase {
    const char* name;
    // Run on an empty path to build the whole database the store will find there.
    const char* sql;
    const char* explanation;  // part of the error
};

// One unknown table is enough for a refusal, even beside a well-formed save table, and so is an
// unknown mark or version. The last case spells out our mark as a number, so a change to
// applicationId has to be repeated there, or the case would no longer be about the version.
const ForeignCase foreignCases[] = {
    {"another program's tables", "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT);",
     "its tables: items"},
    {"our table beside another program's",
     "CREATE TABLE save (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
     "CREATE TABLE items (id INTEGER PRIMARY KEY);",
     "its tables: items"},
    {"a table of our name in another layout",
     "CREATE TABLE save (slot INTEGER, blob BLOB); INSERT INTO save VALUES (1, x'00');",
     "not laid out as ours"},
    {"another program's mark",
     "PRAGMA application_id = 1234;"
     "CREATE TABLE save (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;",
     "application id"},
    {"another program's version and no mark", "PRAGMA user_version = 7;", "version 7"},
    {"a newer game's layout",
     "PRAGMA application_id = 1198408050; PRAGMA user_version = 99;",  // our mark
     "newer version"},
};

TEST_F(SaveStoreTest, AnotherProgramsDatabaseIsRefusedUntouched) {
    for (const auto& c : foreignCases) {
        for (const auto access : {SaveStore::Access::ReadWrite, SaveStore::Access::ReadOnly}) {
            SCOPED_TRACE(std::string(c.name) + (access == SaveStore::Access::ReadOnly ? ", read-only" : ""));
            std::filesystem::remove_all(scratch.path);
            std::filesystem::create_directories(scratch.path);
            Sql(path, c.sql);
            const std::string before = ReadFile(path);
            log.lines.clear();

            auto opened = SaveStore::Open(path.string(), access);
            EXPECT_EQ(opened.store, nullptr);
            // NotOurs is kept apart from Damaged because the handling differs: a damaged file of
            // ours may be moved aside and replaced, a foreign one must stay in place.
            EXPECT_EQ(opened.failure, SaveStore::Failure::NotOurs);
            EXPECT_NE(opened.error.find(c.explanation), std::string::npos) << opened.error;
            EXPECT_TRUE(log.Has(Level::Error, {path.string(), c.explanation}));
            // The preferences share this file, so opening them must not add a table to a foreign
            // database either.
            EXPECT_EQ(Platform::PreferenceStore::Open(path.string()).store, nullptr);

            EXPECT_TRUE(ReadFile(path) == before) << "the file was changed";
            // No log, journal or moved copy may be left beside the file, even after an attempt to
            // open it for writing.
            EXPECT_EQ(StorageTest::FileNames(scratch.path), std::vector<std::string>{"save.db"});
        }
    }
}

TEST_F(SaveStoreTest, ReadOnlyAccessChangesNothingAndReportsDamageInsteadOfMovingIt) {
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        store->SetInt("levelNo", 4);
    }
    const std::string before = ReadFile(path);
    const auto files = StorageTest::FileNames(scratch.path);
    {
        auto opened = SaveStore::Open(path.string(), SaveStore::Access::ReadOnly);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_EQ(opened.store->GetInt("levelNo"), 4);
        // Writing and deleting through a read-only store return false, so the caller learns of the
        // refusal from the result.
        EXPECT_FALSE(opened.store->SetInt("levelNo", 5));
        EXPECT_FALSE(opened.store->DeleteAll());
    }
    EXPECT_TRUE(ReadFile(path) == before);
    EXPECT_EQ(StorageTest::FileNames(scratch.path), files);

    WriteFile(path, "levelNo=4\nthis is not a database\n");
    auto opened = SaveStore::Open(path.string(), SaveStore::Access::ReadOnly);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_EQ(opened.failure, SaveStore::Failure::Damaged);
    EXPECT_TRUE(KeptAside().empty());
    EXPECT_EQ(ReadFile(path), "levelNo=4\nthis is not a database\n");
    // Opened for writing, a missing file would be created; read-only access fails instead and
    // leaves the directory as it was.
    EXPECT_EQ(SaveStore::Open((scratch.path / "absent.db").string(), SaveStore::Access::ReadOnly).store,
              nullptr);
    EXPECT_FALSE(std::filesystem::exists(scratch.path / "absent.db"));
}

TEST_F(SaveStoreTest, AWriteThatFailsIsCountedAndTriedAgainUntilItGetsThrough) {
    // Declared before the stores that live on it, so it is destroyed after them.
    StorageTest::SmallDisk disk(scratch.path / "disk");
    if (!disk.mounted)
        GTEST_SKIP() << "this machine does not let the tests mount a small tmpfs to fill";
    const auto onDisk = disk.path / "save.db";
    auto opened = SaveStore::Open(onDisk.string());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    SaveStore& store = *opened.store;
    ASSERT_TRUE(store.SetInt("levelNo", 4));
    EXPECT_FALSE(store.SavesFailing());

    disk.Fill();
    const std::string levels(100000, 'L');  // more than the log has room for
    // Both writes have to fail while the disk is full: the second shows that one failure does not
    // stop later ones from being attempted and counted.
    EXPECT_FALSE(store.SetString("LevelsData", levels));
    EXPECT_FALSE(store.SetString("FirearmsData", levels));
    EXPECT_EQ(store.FailedWrites(), 2);
    EXPECT_TRUE(store.SavesFailing());
    EXPECT_FALSE(store.LastWriteError().empty());
    EXPECT_TRUE(log.Has(Level::Error, {"progress is not being saved"}));
    // A write that failed is not shown as stored: readers see what the file holds, although the
    // value is remembered for another try.
    EXPECT_FALSE(store.HasKey("LevelsData"));
    EXPECT_EQ(store.GetInt("levelNo"), 4) << "what was saved before is still there";

    disk.Unfill();
    // This small write gets through and takes the two waiting ones with it, which is what ends the
    // failing state.
    EXPECT_TRUE(store.SetInt("levelNo", 5));
    EXPECT_FALSE(store.SavesFailing());
    // FailedWrites is a running total and stays at 2 after the recovery, whereas SavesFailing
    // describes the present state.
    EXPECT_EQ(store.FailedWrites(), 2);
    EXPECT_EQ(store.GetString("LevelsData"), levels) << "the failed write was tried again";
    EXPECT_EQ(store.GetString("FirearmsData"), levels);
    opened.store.reset();
    auto reopened = SaveStore::Open(onDisk.string());
    ASSERT_NE(reopened.store, nullptr);
    EXPECT_EQ(reopened.store->GetString("LevelsData"), levels);
    EXPECT_EQ(reopened.store->GetInt("levelNo"), 5);
}

TEST_F(SaveStoreTest, AStoreOnAFileThatCannotBeWrittenOpensAndSaysItsSavesFail) {
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        store->SetInt("levelNo", 4);
    }
    // Applied only after the store has closed, since the file could not be written from here on.
    // It goes out of scope before the fixture removes its directory.
    StorageTest::ImmutableFile immutable(path);
    if (!immutable.applied)
        GTEST_SKIP() << "chattr +i is not possible here (it needs root and a file system that has it)";
    auto opened = SaveStore::Open(path.string());
    // A file that can be read but not written still opens, so saved progress stays available; the
    // trouble shows in the write results and counters.
    ASSERT_NE(opened.store, nullptr) << opened.error;
    EXPECT_EQ(opened.store->GetInt("levelNo"), 4);
    EXPECT_FALSE(opened.store->SetInt("levelNo", 5));
    EXPECT_FALSE(opened.store->SetInt("coinsAvailable", 10));
    EXPECT_EQ(opened.store->FailedWrites(), 2);
    EXPECT_TRUE(opened.store->SavesFailing());
    // Still 4, the value in the file, and not the 5 that could not be saved.
    EXPECT_EQ(opened.store->GetInt("levelNo"), 4);
}

TEST(SaveStoreDefaultPath, FollowsXdgDataHomeElseTheHomeDirectory) {
    struct Case {
        const char* xdgDataHome;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, and the path falls back to .local/share
    // under the home directory.
    const Case cases[] = {
        {"/data/user", "/home/player", "/data/user/gunarena/save.db"},
        {nullptr, "/home/player", "/home/player/.local/share/gunarena/save.db"},
        {"", "/home/player", "/home/player/.local/share/gunarena/save.db"},
        {"relative/dir", "/home/player", "/home/player/.local/share/gunarena/save.db"},
    };
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv and unsetenv may invalidate the pointer from getenv. After the loop
    // that pointer serves only to tell whether the variable was set.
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
        EXPECT_EQ(SaveStore::DefaultPath(), c.expected);
    }
    // Unset and empty are different states, so a variable that was not set before is removed again
    // and not set to "".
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
    // The offset is taken away to reach UTC: 11:30 at +02:00 is 09:30Z, and 00:30 at -0130 is
    // 02:00Z. Crossing midnight can change the year, as 23:30 on 31 December at -01:00 does. A
    // fraction loses its trailing zeros, so ",250" becomes ".25", and digits past the ninth are
    // dropped. Text without a zone is refused because it names no single instant. Year 9999 does
    // not fit a signed 64-bit count of nanoseconds from 1970, which ends in 2262.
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
        // Also covers the refused texts: those must give no value, and the comparison below is
        // then skipped.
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
        // Numbering goes on after the last report. If 41 was the last one, the next writer starts
        // at 42, even if the killed one had already stored 42 without reporting it; writing the
        // same value again does no harm.
        const int first = confirmed.empty() ? 0 : confirmed.back() + 1;
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(report[0]);
            auto opened = SaveStore::Open(path.string());
            // The child leaves only through _exit, so it never runs the fixture's destructors,
            // which would act on the directory the parent is still using. The codes tell the
            // causes apart: 2 for opening, 3 for a store write, 4 for the pipe.
            if (!opened.store)
                _exit(2);
            for (int i = first;; ++i) {
                // The number is reported only after both calls have returned true, so a number in
                // the pipe is a promise that both rows are stored.
                if (!opened.store->SetInt("write" + std::to_string(i), i) || !opened.store->SetInt("last", i))
                    _exit(3);
                if (write(report[1], &i, sizeof i) != sizeof i)
                    _exit(4);
            }
        }
        // The parent must give up its copy of the write end, or the draining loop below would wait
        // forever: a pipe reports its end only once no writer holds it open.
        close(report[1]);
        // Round 0 kills the writer while it may still be creating the file; later rounds let it get
        // further each time, so the kill lands at different points of a write.
        const int wanted = round == 0 ? 0 : 1 + (round * 7) % 30;
        int value = 0;
        // Round 1 waits for 8 reports, round 4 for 29 and round 5 for 6. A writer that ends early
        // closes the pipe, read returns 0 and the loop stops short.
        for (int received = 0; received < wanted && read(report[0], &value, sizeof value) == sizeof value;
             ++received) {
            confirmed.push_back(value);
        }
        kill(writer, SIGKILL);
        int status = 0;
        // Waits until the process is really gone, so the next round does not open the store beside
        // a writer that is still dying.
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer stopped by itself with status " << WEXITSTATUS(status);
        // Reports already in the pipe were writes that returned before the kill.
        while (read(report[0], &value, sizeof value) == sizeof value)
            confirmed.push_back(value);
        close(report[0]);
    }
    // Rounds 1 to 19 wait for 299 reports between them, so a count of 100 or less means that
    // writers were ending early.
    ASSERT_GT(confirmed.size(), 100u);

    sqlite3* db = nullptr;
    // Checked through plain SQLite before any store opens the file again, so the result is about
    // what the last kill left behind and not about a repair made by the store.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    std::string check, mode;
    // Returning 0 keeps the query going, so the last row wins. A sound file gives the single row
    // "ok"; a damaged one gives messages, which cannot equal it.
    auto firstColumn = [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
        return 0;
    };
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA integrity_check", firstColumn, &check, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode", firstColumn, &mode, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(check, "ok");
    // The write-ahead log mode is recorded in the file itself, so a separate connection sees the
    // mode the store chose.
    EXPECT_EQ(mode, "wal");

    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    int missing = 0;
    for (const int i : confirmed)
        missing += store->GetInt("write" + std::to_string(i), -1) == i ? 0 : 1;
    EXPECT_EQ(missing, 0);
    // May be ahead of the last report, because the kill can land after "last" was stored and
    // before the number reached the pipe.
    EXPECT_GE(store->GetInt("last", -1), confirmed.back());
    // A kill must not leave a file that the next open takes for damaged; that would have moved the
    // progress aside and started afresh.
    EXPECT_TRUE(KeptAside().empty());
}

}  // namespace
