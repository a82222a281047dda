#pragma once
// The device save store: typed values (int, bool, date-time, string) under string keys, kept in one
// SQLite file. Every write is its own transaction and is on disk when it returns, so a value the game
// saved survives the game being killed or the device losing power right after. Reads never fail
// loudly: an absent key, or a key holding another type, gives the caller's default (the latter with a
// warning in the log). Main thread only.
//
// Each value is stored with a CRC-32C of its key, type and value, checked on every read, because SQLite
// itself notices damage to its pages but not to what they hold. A value that does not read back (a
// checksum that does not match, an unknown type, an int too large or stored as text) reads as absent
// with a warning, and before anything is written over it the row is copied untouched under
// "<key>.unreadable" (".unreadable.2" and on when that holds something else). Values written by builds
// that kept no checksum read as they are and gain one when next written.
//
// A write that fails (disk full, read-only file) is remembered and tried again in the transaction of
// every later write, until it gets through; SavesFailing() says whether anything is still waiting.
// Batch() groups several writes into one transaction (a purchase: the balance with the goods).
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform {

class SqliteDatabase;

class SaveStore {
public:
    enum class ValueType { Int, Bool, DateTime, String };
    using TimePoint = std::chrono::system_clock::time_point;
    /// A stored value; the alternative's index is its ValueType.
    using Value = std::variant<int, bool, TimePoint, std::string>;

    struct Entry {
        std::string key;
        Value value;
    };

    /// A row that is there but does not read as a value.
    struct Unreadable {
        std::string key;
        std::string type;     ///< the type tag as stored
        std::string problem;  ///< what is wrong with it, for a log line
    };

    enum class Access {
        ReadWrite,  ///< creates the file, moves an unreadable file aside, marks an older file as ours
        ReadOnly,   ///< changes nothing on disk; every write fails
    };
    /// Why no store was opened.
    enum class Failure {
        None,
        CannotOpen,  ///< permissions, a full disk, a lock, a directory in the way
        NotOurs,     ///< another program's database, or a newer game's: refused, left untouched
        Damaged,     ///< not a readable database; only read-only access reports it (else moved aside)
    };

    struct OpenResult {
        std::unique_ptr<SaveStore> store;  ///< null when no store could be opened at the path
        Failure failure = Failure::None;
        std::string error;         ///< why `store` is null; empty otherwise
        std::string movedAsideTo;  ///< where an unreadable file was kept; empty if none was
    };

    /// Opens the store at `path`. ReadWrite creates the file and its directories, and moves an
    /// unreadable file to "<path>.corrupt-<UTC time>" (kept, never deleted), logged, to start a fresh
    /// store. ReadOnly needs the file to exist and writes nothing. Either way another program's SQLite
    /// file is refused untouched. Rows that do not read back are named in the log.
    static OpenResult Open(const std::string& path, Access access = Access::ReadWrite);
    /// $XDG_DATA_HOME/gunarena/save.db, else ~/.local/share/gunarena/save.db. Creates nothing.
    static std::string DefaultPath();

    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    /// Writes return true once the value is durable; false (and a log line) when the write failed, in
    /// which case the store holds what it held before.
    bool SetInt(std::string_view key, int value);
    bool SetBool(std::string_view key, bool value);
    /// Stored as ISO 8601 UTC text with nanoseconds, so the time reads back exactly.
    bool SetDateTime(std::string_view key, TimePoint value);
    bool SetString(std::string_view key, std::string_view value);
    /// Writes a value of any type; replaces whatever `key` held, type included.
    bool Set(std::string_view key, const Value& value);

    /// Runs `writes` so that every write it makes lands in one transaction: after a kill or a power
    /// loss the store holds all of them or none. Reads inside see the writes made so far. A write
    /// inside returns true once it is staged; the batch returns true once all are durable. When any
    /// fails, none is kept: they wait with every other failed write, and all of them go in the
    /// transaction of the next write. A batch inside a batch joins the outer one.
    bool Batch(const std::function<void()>& writes);
    /// True while a Batch runs.
    bool InBatch() const { return inBatch; }

    /// The value under `key`, or `defaultValue` when it is absent or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    TimePoint GetDateTime(std::string_view key, TimePoint defaultValue = {}) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// The value under `key` with its type; nullopt when absent (or unreadable, logged).
    std::optional<Value> Get(std::string_view key) const;
    /// What `key` holds: `value`, or nullopt with `problem` saying why the row there does not read
    /// (empty when there is no row, or when reading the file failed, which is logged).
    struct ReadResult {
        std::optional<Value> value;
        std::string problem;
    };
    ReadResult Read(std::string_view key) const;

    bool HasKey(std::string_view key) const;
    /// True when `key` is gone afterwards, also when it was never there.
    bool DeleteKey(std::string_view key);
    /// Removes every value of the save store (the preference store in the same file is kept).
    bool DeleteAll();
    /// Every key, in byte order.
    std::vector<std::string> Keys() const;
    /// Every entry with its typed value, in key byte order. Rows that cannot be read are left out, and
    /// listed in `unreadable` when it is given.
    std::vector<Entry> Entries(std::vector<Unreadable>* unreadable = nullptr) const;

    /// Writes since opening that did not reach the disk (each failed call counts once).
    int FailedWrites() const { return failedWrites; }
    /// True while some value written has not reached the disk: it is tried again at the next write.
    bool SavesFailing() const { return savesFailing; }
    /// Why the last failed write failed; empty when none has.
    const std::string& LastWriteError() const { return lastWriteError; }

    /// The file this store writes.
    const std::string& Path() const;

    /// "int", "bool", "datetime", "string": the type tags stored beside each value.
    static std::string_view TypeName(ValueType type);
    static ValueType TypeOf(const Value& value) { return static_cast<ValueType>(value.index()); }
    /// The type whose tag is `name`; nullopt for anything else.
    static std::optional<ValueType> TypeFromName(std::string_view name);
    /// ISO 8601 in UTC: "2024-05-01T09:30:00Z", with only the fraction digits needed (".25").
    static std::string FormatDateTime(TimePoint time);
    /// Reads "YYYY-MM-DDTHH:MM:SS[.fraction](Z|±HH:MM|±HHMM)" ('T' or a space between date and time);
    /// nullopt for anything else, including times without a zone and dates that do not exist.
    static std::optional<TimePoint> ParseDateTime(std::string_view text);

    /// What a copy of an unreadable value is kept under: the key followed by this (and ".2" and on).
    static constexpr std::string_view UnreadableSuffix = ".unreadable";

private:
    explicit SaveStore(std::unique_ptr<SqliteDatabase> database);

    bool Store(std::string_view key, const Value& value);
    bool WriteValue(std::string_view key, const Value& value);
    bool KeepAside(std::string_view key, const std::string& problem);
    void NoteWrite(bool written, std::string_view what);
    void WarnUnreadable(std::string_view key, const std::string& problem) const;

    std::unique_ptr<SqliteDatabase> database;
    // The latest value of each key whose write failed, waiting for the next write to try again.
    std::map<std::string, Value, std::less<>> unsaved;
    int failedWrites = 0;
    bool savesFailing = false;
    std::string lastWriteError;
    // While a batch runs: its writes so far (kept for a retry when the batch is not committed) and
    // whether one of them failed.
    bool inBatch = false;
    bool batchFailed = false;
    bool inTransaction = false;  // writes run inside a transaction already open
    std::map<std::string, Value, std::less<>> batchWrites;
    mutable std::set<std::string, std::less<>> reportedKeys;  // unreadable rows already warned about
};

}  // namespace Platform
