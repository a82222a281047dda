/*
 * Stores typed values as rows of key, type tag and value, and turns them back into variants on
 * reading. The setters all end in WriteRow, which picks the column representation; Get and Entries
 * decode through ReadValue, and the typed getters go through Get. A row that does not fit its tag
 * is logged and treated as missing instead of being converted. Date-times travel as UTC text made
 * by FormatDateTime and read by ParseDateTime, so those two must stay in step.
 */
#include "platform/storage/SaveStore.h"

#include "platform/log/Log.h"
#include "platform/storage/SqliteDatabase.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace Platform {
namespace {

namespace chrono = std::chrono;

// One table holds the type tag beside the value so a reader can tell an int from a bool and a
// date-time from a string; the value column has no declared type, so integers stay integers.
constexpr std::string_view schema =
    "CREATE TABLE IF NOT EXISTS save (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
    "WITHOUT ROWID;";

// Each value is the index of its text below; reordering one list without the other would run the
// wrong SQL.
enum Statement : std::size_t { Upsert, Select, Remove, RemoveAll, SelectAll };
const std::vector<std::string_view> statementTexts = {
    "INSERT INTO save (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "SELECT type, value FROM save WHERE key = ?1",
    "DELETE FROM save WHERE key = ?1",
    "DELETE FROM save",
    "SELECT key, type, value FROM save ORDER BY key",
};

// Indexed by ValueType, whose order is also that of the alternatives in Value. These words are
// stored in files, so changing one makes the rows already saved under it unreadable.
constexpr std::array<std::string_view, 4> typeNames = {"int", "bool", "datetime", "string"};

// Turns a stored row into a value; nullopt (with `problem` set) when the row is not one we wrote.
// Values are built in place in the one optional returned (which also keeps GCC 12 from seeing an
// uninitialised string in a moved variant).
std::optional<SaveStore::Value> ReadValue(sqlite3_stmt* statement, int typeColumn, std::string& problem) {
    std::optional<SaveStore::Value> value;
    const std::string_view tag = SqliteDatabase::ColumnText(statement, typeColumn);
    const int valueColumn = typeColumn + 1;
    // The storage class is tested because SQLite's column readers convert silently: text "abc"
    // read as an integer would come back as 0 instead of being rejected.
    const bool isInteger = sqlite3_column_type(statement, valueColumn) == SQLITE_INTEGER;
    const bool isText = sqlite3_column_type(statement, valueColumn) == SQLITE_TEXT;
    const auto type = SaveStore::TypeFromName(tag);
    if (!type) {
        problem = "an unknown type '" + std::string(tag) + "'";
        return value;
    }
    switch (*type) {
        case SaveStore::ValueType::Int: {
            const sqlite3_int64 number = sqlite3_column_int64(statement, valueColumn);
            // SQLite integers have 64 bits. Without the range check a stored 4294967296 would be
            // narrowed to 0; with it the value stays empty and the problem is reported below.
            if (isInteger && number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max()) {
                value.emplace(std::in_place_index<0>, static_cast<int>(number));
            }
            break;
        }
        case SaveStore::ValueType::Bool:
            // WriteRow stores 1 or 0, but any nonzero integer reads as true.
            if (isInteger)
                value.emplace(std::in_place_index<1>, sqlite3_column_int64(statement, valueColumn) != 0);
            break;
        case SaveStore::ValueType::DateTime:
            if (isText) {
                if (auto time =
                        SaveStore::ParseDateTime(SqliteDatabase::ColumnText(statement, valueColumn))) {
                    value.emplace(std::in_place_index<2>, *time);
                }
            }
            break;
        case SaveStore::ValueType::String:
            if (isText)
                value.emplace(std::in_place_index<3>, SqliteDatabase::ColumnText(statement, valueColumn));
            break;
    }
    // Each case above leaves the value empty when the column does not fit, so this one test covers
    // wrong storage class, range and date syntax.
    if (!value)
        problem = "a " + std::string(tag) + " value that does not read as one";
    return value;
}

// Parsing helpers for ParseDateTime: each consumes from the front of `text` and fails without a match.
bool TakeDigits(std::string_view& text, std::size_t count, int& out) {
    // The text is shortened only after all digits match: "2024-05" with a count of 4 gives 2024
    // and leaves "-05", while "20x4" fails with the text untouched. The output may already hold
    // part of the number on failure, so callers must not use it then.
    if (text.size() < count)
        return false;
    out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    text.remove_prefix(count);
    return true;
}

// Takes one character if it is among those allowed. On a mismatch nothing is consumed, so callers
// can also use it to probe for optional parts.
bool TakeChar(std::string_view& text, std::string_view allowed) {
    if (text.empty() || allowed.find(text.front()) == std::string_view::npos)
        return false;
    text.remove_prefix(1);
    return true;
}

// One upsert for every type: ints and bools go in as integers, date-times and strings as text.
bool WriteRow(SqliteDatabase& database, std::string_view key, SaveStore::ValueType type, sqlite3_int64 number,
              std::string_view text) {
    const bool written = database.Run(Upsert, [&](sqlite3_stmt* statement) {
        SqliteDatabase::BindText(statement, 1, key);
        SqliteDatabase::BindText(statement, 2, SaveStore::TypeName(type));
        // Only one of number and text is meaningful for a given type; callers pass 0 or an empty
        // view for the other. The tag and value go in with the same statement, so a key cannot end
        // up with a new tag beside an old value.
        if (type == SaveStore::ValueType::Int || type == SaveStore::ValueType::Bool) {
            sqlite3_bind_int64(statement, 3, number);
        } else {
            SqliteDatabase::BindText(statement, 3, text);
        }
    });
    if (!written) {
        Log::Error("save store: writing '{}' to {} failed, it keeps its old value: {}", key, database.Path(),
                   database.LastError());
    }
    return written;
}

}  // namespace

SaveStore::OpenResult SaveStore::Open(const std::string& path) {
    auto opened = SqliteDatabase::Open(path, schema, statementTexts);
    OpenResult result;
    result.error = std::move(opened.error);
    result.movedAsideTo = std::move(opened.movedAsideTo);
    // The private constructor rules out std::make_unique. The moved-aside path is handed over even
    // when a store was opened, so the caller can learn that it starts afresh.
    if (opened.database)
        result.store.reset(new SaveStore(std::move(opened.database)));
    return result;
}

std::string SaveStore::DefaultPath() {
    namespace fs = std::filesystem;
    fs::path base;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        // An empty HOME counts as unset, and the user database is asked instead. Its result is
        // used at once: the path copies the string, so no pointer into getpwuid's static storage
        // is kept.
        if (home == nullptr || *home == '\0') {
            const passwd* user = getpwuid(getuid());
            home = user != nullptr ? user->pw_dir : nullptr;
        }
        if (home != nullptr)
            base = fs::path(home) / ".local" / "share";
    }
    return (base / "gunarena" / "save.db").string();
}

SaveStore::SaveStore(std::unique_ptr<SqliteDatabase> database) : database(std::move(database)) {}

// Defined where SqliteDatabase is complete, as the header only declares it and unique_ptr must be
// able to delete it.
SaveStore::~SaveStore() = default;

const std::string& SaveStore::Path() const {
    return database->Path();
}

bool SaveStore::Set(std::string_view key, const Value& value) {
    // std::get cannot throw here, because each case asks for the alternative whose index selected
    // it.
    switch (TypeOf(value)) {
        case ValueType::Int:
            return SetInt(key, std::get<int>(value));
        case ValueType::Bool:
            return SetBool(key, std::get<bool>(value));
        case ValueType::DateTime:
            return SetDateTime(key, std::get<TimePoint>(value));
        case ValueType::String:
            return SetString(key, std::get<std::string>(value));
    }
    // Reached only when the variant's index matches no case, as with a variant left valueless by
    // an exception.
    return false;
}

bool SaveStore::SetInt(std::string_view key, int value) {
    return WriteRow(*database, key, ValueType::Int, value, {});
}

bool SaveStore::SetBool(std::string_view key, bool value) {
    return WriteRow(*database, key, ValueType::Bool, value ? 1 : 0, {});
}

bool SaveStore::SetDateTime(std::string_view key, TimePoint value) {
    // The formatted string is a temporary that lives until WriteRow returns, so the view passed to
    // it stays valid for the whole write.
    return WriteRow(*database, key, ValueType::DateTime, 0, FormatDateTime(value));
}

bool SaveStore::SetString(std::string_view key, std::string_view value) {
    return WriteRow(*database, key, ValueType::String, 0, value);
}

std::optional<SaveStore::Value> SaveStore::Get(std::string_view key) const {
    std::optional<Value> value;
    std::string problem;
    // The select returns type and value, so the tag is in column 0. With no matching row the
    // callback does not run, and both the value and the problem stay empty: an absent key gives
    // nullopt without a warning.
    const bool read = database->Run(
        Select, [&](sqlite3_stmt* statement) { SqliteDatabase::BindText(statement, 1, key); },
        [&](sqlite3_stmt* statement) { value = ReadValue(statement, 0, problem); });
    if (!read) {
        Log::Error("save store: reading '{}' from {} failed: {}", key, Path(), database->LastError());
        return std::nullopt;
    }
    if (!problem.empty())
        Log::Warning("save store: '{}' holds {}; it reads as absent", key, problem);
    return value;
}

namespace {

// The typed getters share this: absent gives the default quietly, another type gives it with a warning.
template <typename T>
T GetAs(const SaveStore& store, std::string_view key, SaveStore::ValueType wanted, T defaultValue) {
    auto value = store.Get(key);
    if (!value)
        return defaultValue;
    // T must be exactly one of the variant's alternatives, which is what makes this lookup by type
    // work. The wanted type serves only the warning text; nothing is converted, so a bool read as
    // an int gives the default.
    if (T* typed = std::get_if<T>(&*value))
        return std::move(*typed);
    Log::Warning("save store: '{}' holds a value of type {}, read as {}; using the default", key,
                 SaveStore::TypeName(SaveStore::TypeOf(*value)), SaveStore::TypeName(wanted));
    return defaultValue;
}

}  // namespace

int SaveStore::GetInt(std::string_view key, int defaultValue) const {
    return GetAs(*this, key, ValueType::Int, defaultValue);
}
bool SaveStore::GetBool(std::string_view key, bool defaultValue) const {
    return GetAs(*this, key, ValueType::Bool, defaultValue);
}
SaveStore::TimePoint SaveStore::GetDateTime(std::string_view key, TimePoint defaultValue) const {
    return GetAs(*this, key, ValueType::DateTime, defaultValue);
}
std::string SaveStore::GetString(std::string_view key, std::string_view defaultValue) const {
    // The default is turned into a std::string first so that T becomes the variant's string type;
    // a string_view is not an alternative and would not compile.
    return GetAs(*this, key, ValueType::String, std::string(defaultValue));
}

// Looks only for a row, without decoding it, so a key whose value Get reports as unreadable still
// counts as present.
bool SaveStore::HasKey(std::string_view key) const {
    bool found = false;
    const bool read = database->Run(
        Select, [&](sqlite3_stmt* statement) { SqliteDatabase::BindText(statement, 1, key); },
        [&](sqlite3_stmt*) { found = true; });
    if (!read)
        Log::Error("save store: looking up '{}' in {} failed: {}", key, Path(), database->LastError());
    return found;
}

bool SaveStore::DeleteKey(std::string_view key) {
    const bool removed =
        database->Run(Remove, [&](sqlite3_stmt* statement) { SqliteDatabase::BindText(statement, 1, key); });
    if (!removed)
        Log::Error("save store: deleting '{}' from {} failed: {}", key, Path(), database->LastError());
    return removed;
}

bool SaveStore::DeleteAll() {
    // The statement has no parameters, hence the empty bind callback. It removes rows, not the
    // table, so the store can be written again straight away.
    const bool removed = database->Run(RemoveAll, {});
    if (!removed)
        Log::Error("save store: deleting every value of {} failed: {}", Path(), database->LastError());
    return removed;
}

std::vector<std::string> SaveStore::Keys() const {
    std::vector<std::string> keys;
    // Shares the SelectAll statement with Entries for its ordering and uses only the key column.
    // Since values are not decoded, the list can include keys that Entries leaves out. After a
    // failed read it returns the keys gathered so far.
    const bool read = database->Run(SelectAll, {}, [&](sqlite3_stmt* statement) {
        keys.emplace_back(SqliteDatabase::ColumnText(statement, 0));
    });
    if (!read)
        Log::Error("save store: listing the keys of {} failed: {}", Path(), database->LastError());
    return keys;
}

std::vector<SaveStore::Entry> SaveStore::Entries() const {
    std::vector<Entry> entries;
    const bool read = database->Run(SelectAll, {}, [&](sqlite3_stmt* statement) {
        std::string problem;
        // SelectAll puts the key in column 0, so the tag starts at 1 here, unlike in Get. The
        // problem text is local to the callback, so one bad row does not affect the next.
        auto value = ReadValue(statement, 1, problem);
        std::string key(SqliteDatabase::ColumnText(statement, 0));
        if (value) {
            entries.push_back({std::move(key), std::move(*value)});
        } else {
            Log::Warning("save store: '{}' holds {}; it is left out", key, problem);
        }
    });
    if (!read)
        Log::Error("save store: listing {} failed: {}", Path(), database->LastError());
    return entries;
}

std::string_view SaveStore::TypeName(ValueType type) {
    // The type is used directly as an array index, so it must be one of the four declared values.
    return typeNames[static_cast<std::size_t>(type)];
}

std::optional<SaveStore::ValueType> SaveStore::TypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < typeNames.size(); ++i) {
        if (typeNames[i] == name)
            return static_cast<ValueType>(i);
    }
    return std::nullopt;
}

std::string SaveStore::FormatDateTime(TimePoint time) {
    // Rounding down, not toward zero, keeps the time of day positive before 1970: one second
    // before the epoch becomes 1969-12-31 at 23:59:59.
    const auto day = chrono::floor<chrono::days>(time);
    const chrono::year_month_day date{day};
    const chrono::hh_mm_ss clock{chrono::floor<chrono::nanoseconds>(time - day)};
    char text[48];
    int length =
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                      static_cast<int>(clock.seconds().count()));
    // The fraction is padded to nine digits so its place value is right: one millisecond is
    // 1000000 ns and prints as ".001000000", trimmed to ".001". The trimming loop needs no bound
    // because a nonzero fraction has a nonzero digit to stop at. Whole seconds skip this block and
    // get no point.
    if (const auto nanos = clock.subseconds().count(); nanos != 0) {
        length +=
            std::snprintf(text + length, sizeof text - length, ".%09lld", static_cast<long long>(nanos));
        while (text[length - 1] == '0')
            --length;
    }
    return std::string(text, static_cast<std::size_t>(length)) + "Z";
}

std::optional<SaveStore::TimePoint> SaveStore::ParseDateTime(std::string_view text) {
    // The variables are set in order as the chain of checks succeeds; any mismatch returns before
    // one could be used unset. The counts are exact, so a month written "5" is refused.
    int year, month, day, hour, minute, second;
    if (!TakeDigits(text, 4, year) || !TakeChar(text, "-") || !TakeDigits(text, 2, month) ||
        !TakeChar(text, "-") || !TakeDigits(text, 2, day) || !TakeChar(text, "Tt ") ||
        !TakeDigits(text, 2, hour) || !TakeChar(text, ":") || !TakeDigits(text, 2, minute) ||
        !TakeChar(text, ":") || !TakeDigits(text, 2, second)) {
        return std::nullopt;
    }
    long long nanos = 0;
    if (TakeChar(text, ".,")) {
        int digits = 0;
        for (; !text.empty() && text.front() >= '0' && text.front() <= '9'; text.remove_prefix(1), ++digits) {
            // Digits past the ninth are consumed but dropped, so a longer fraction is cut to
            // nanoseconds, not rounded, and cannot overflow the number.
            if (digits < 9)
                nanos = nanos * 10 + (text.front() - '0');
        }
        if (digits == 0)
            return std::nullopt;
        // Scales a short fraction up to nanoseconds: ".25" gives 25 from two digits, then seven
        // multiplications by ten make 250000000.
        for (int i = digits; i < 9; ++i)
            nanos *= 10;
    }
    int offsetMinutes = 0;
    if (!TakeChar(text, "Zz")) {
        if (text.empty())
            return std::nullopt;
        // The sign is read before TakeChar consumes it. Any other character yields 1 here but is
        // refused two lines on.
        const int sign = text.front() == '-' ? -1 : 1;
        int offsetHours, offsetMins;
        if (!TakeChar(text, "+-") || !TakeDigits(text, 2, offsetHours))
            return std::nullopt;
        // The result is ignored because the colon is optional: "+05:30" and "+0530" both give 330
        // minutes.
        TakeChar(text, ":");
        if (!TakeDigits(text, 2, offsetMins) || offsetHours > 23 || offsetMins > 59)
            return std::nullopt;
        // The sign applies to the whole sum, so "-00:30" is 30 minutes behind UTC even though its
        // hours are zero.
        offsetMinutes = sign * (offsetHours * 60 + offsetMins);
    }
    const chrono::year_month_day date{chrono::year(year), chrono::month(static_cast<unsigned>(month)),
                                      chrono::day(static_cast<unsigned>(day))};
    // Leftover text is refused here, after the zone has been read. The date check rejects days
    // such as 2023-02-29, and a seconds field of 60 is not accepted.
    if (!text.empty() || !date.ok() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    // Seconds first, in 64 bits, so a year beyond what the clock can hold is refused instead of wrapping.
    const long long seconds =
        static_cast<long long>(chrono::sys_days(date).time_since_epoch().count()) * 86400 + hour * 3600LL +
        minute * 60LL + second - offsetMinutes * 60LL;
    // One second is held back from the clock's maximum so that adding the fraction, which is below
    // a second, cannot overflow the result.
    const long long limit = chrono::duration_cast<chrono::seconds>(TimePoint::duration::max()).count() - 1;
    if (seconds > limit || seconds < -limit)
        return std::nullopt;
    return TimePoint(
        chrono::duration_cast<TimePoint::duration>(chrono::seconds(seconds) + chrono::nanoseconds(nanos)));
}

}  // namespace Platform
