#pragma once
// The device save store: typed values (int, bool, date-time, string) under string keys, kept in one
// SQLite file. Every write is its own transaction and is on disk when it returns, so a value the game
// saved survives the game being killed or the device losing power right after. Reads never fail
// loudly: an absent key, or a key holding another type, gives the caller's default (the latter with a
// warning in the log). Main thread only.
#include <chrono>
#include <memory>
#include <optional>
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

    struct OpenResult {
        std::unique_ptr<SaveStore> store;  ///< null when no store could be opened at the path
        std::string error;                 ///< why `store` is null; empty otherwise
        std::string movedAsideTo;          ///< where an unreadable file was kept; empty if none was
    };

    /// Opens the store at `path`, creating the file and its directories. An unreadable file is moved to
    /// "<path>.corrupt-<UTC time>" (kept, never deleted), logged, and a fresh store is started.
    static OpenResult Open(const std::string& path);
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

    /// The value under `key`, or `defaultValue` when it is absent or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    TimePoint GetDateTime(std::string_view key, TimePoint defaultValue = {}) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// The value under `key` with its type; nullopt when absent (or unreadable, logged).
    std::optional<Value> Get(std::string_view key) const;

    bool HasKey(std::string_view key) const;
    /// True when `key` is gone afterwards, also when it was never there.
    bool DeleteKey(std::string_view key);
    /// Removes every value of the save store (the preference store in the same file is kept).
    bool DeleteAll();
    /// Every key, in byte order.
    std::vector<std::string> Keys() const;
    /// Every entry with its typed value, in key byte order; rows that cannot be read are logged, skipped.
    std::vector<Entry> Entries() const;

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

private:
    explicit SaveStore(std::unique_ptr<SqliteDatabase> database);

    std::unique_ptr<SqliteDatabase> database;
};

}  // namespace Platform
