#include "platform/storage/SaveStore.h"

#include "platform/log/Log.h"
#include "platform/storage/SqliteDatabase.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

namespace Platform {
namespace {

namespace chrono = std::chrono;

// One table holds the type tag beside the value so a reader can tell an int from a bool and a
// date-time from a string; the value column has no declared type, so integers stay integers. Rows from
// before the checksum read the column's default, which no checksum can be (they are 0 to 2^32 - 1).
constexpr sqlite3_int64 noChecksum = -1;
enum Statement : std::size_t { Upsert, Select, Remove, RemoveAll, SelectAll, CopyRow, SameRow };
const SqliteDatabase::Layout layout = {
    "save",
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value, checksum INTEGER DEFAULT -1",
    {{"checksum", "INTEGER DEFAULT -1", "-1"}},
    {
        {"INSERT INTO save (key, type, value, checksum) VALUES (?1, ?2, ?3, ?4) ON CONFLICT (key) DO UPDATE "
         "SET type = excluded.type, value = excluded.value, checksum = excluded.checksum",
         true},
        {"SELECT key, type, value, checksum FROM save WHERE key = ?1"},
        {"DELETE FROM save WHERE key = ?1", true},
        {"DELETE FROM save", true},
        {"SELECT key, type, value, checksum FROM save ORDER BY key"},
        {"INSERT INTO save (key, type, value, checksum) SELECT ?2, type, value, checksum FROM save "
         "WHERE key = ?1",
         true},
        {"SELECT 1 FROM save AS found, save AS kept WHERE found.key = ?1 AND kept.key = ?2 AND "
         "found.type IS kept.type AND found.value IS kept.value AND found.checksum IS kept.checksum"},
    },
};

// Indexed by ValueType, whose order is also that of the alternatives in Value. These words are
// stored in files, so changing one makes the rows already saved under it unreadable.
constexpr std::array<std::string_view, 4> typeNames = {"int", "bool", "datetime", "string"};

// CRC-32C (Castagnoli), the table built once at compile time.
constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0x82F63B78u : crc >> 1;
        table[i] = crc;
    }
    return table;
}();

class Crc32c {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes)
            crc = crcTable[(crc ^ static_cast<unsigned char>(c)) & 0xffu] ^ (crc >> 8);
    }
    void AddNumber(std::uint64_t number) {
        char bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<char>((number >> (8 * i)) & 0xffu);
        Add({bytes, sizeof bytes});
    }
    // Length first, so that moving bytes from one field to the next changes the sum.
    void AddField(std::string_view bytes) {
        AddNumber(bytes.size());
        Add(bytes);
    }
    std::uint32_t Value() const { return ~crc; }

private:
    std::uint32_t crc = 0xffffffffu;
};

// A stored value as SQLite holds it, before it is read as one of ours.
struct RawValue {
    int storageClass = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string_view bytes;  // TEXT or BLOB
};

// The checksum covers the key and the type as well as the value: a damaged key or tag must not pass
// for another key's value. The storage class is part of it, so 1 and "1" differ.
std::uint32_t Checksum(std::string_view key, std::string_view tag, const RawValue& value) {
    Crc32c crc;
    crc.AddField(key);
    crc.AddField(tag);
    crc.AddNumber(static_cast<std::uint64_t>(value.storageClass));
    switch (value.storageClass) {
        case SQLITE_INTEGER:
            crc.AddNumber(static_cast<std::uint64_t>(value.integer));
            break;
        case SQLITE_FLOAT:
            crc.AddNumber(std::bit_cast<std::uint64_t>(value.real));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            crc.AddField(value.bytes);
            break;
        default:
            break;
    }
    return crc.Value();
}

// Reads a row of (key, type, value, checksum) into a value; nullopt (with `problem` set) when the row
// is not one we wrote or not as we wrote it. Values are built in place in the one optional returned
// (which also keeps GCC 12 from seeing an uninitialised string in a moved variant).
std::optional<SaveStore::Value> ReadValue(sqlite3_stmt* statement, std::string& problem) {
    std::optional<SaveStore::Value> value;
    // Every column's class is taken before any is read: reading may convert a column in place.
    const int checksumClass = sqlite3_column_type(statement, 3);
    RawValue raw;
    raw.storageClass = sqlite3_column_type(statement, 2);
    const std::string_view key = SqliteDatabase::ColumnText(statement, 0);
    const std::string_view tag = SqliteDatabase::ColumnText(statement, 1);
    if (raw.storageClass == SQLITE_INTEGER)
        raw.integer = sqlite3_column_int64(statement, 2);
    else if (raw.storageClass == SQLITE_FLOAT)
        raw.real = sqlite3_column_double(statement, 2);
    else if (raw.storageClass == SQLITE_TEXT || raw.storageClass == SQLITE_BLOB)
        raw.bytes = SqliteDatabase::ColumnBytes(statement, 2);

    const sqlite3_int64 stored = checksumClass == SQLITE_INTEGER ? sqlite3_column_int64(statement, 3) : 0;
    if (checksumClass != SQLITE_INTEGER) {
        problem = "no checksum to check it against (the file was damaged)";
        return value;
    }
    if (stored != noChecksum && stored != static_cast<sqlite3_int64>(Checksum(key, tag, raw))) {
        problem = "a value whose checksum does not match (the file was damaged)";
        return value;
    }

    const auto type = SaveStore::TypeFromName(tag);
    if (!type) {
        problem = "an unknown type '" + std::string(tag) + "'";
        return value;
    }
    const bool isInteger = raw.storageClass == SQLITE_INTEGER;
    const bool isText = raw.storageClass == SQLITE_TEXT;
    switch (*type) {
        case SaveStore::ValueType::Int:
            if (isInteger && raw.integer >= std::numeric_limits<int>::min() &&
                raw.integer <= std::numeric_limits<int>::max()) {
                value.emplace(std::in_place_index<0>, static_cast<int>(raw.integer));
            }
            break;
        case SaveStore::ValueType::Bool:
            if (isInteger)
                value.emplace(std::in_place_index<1>, raw.integer != 0);
            break;
        case SaveStore::ValueType::DateTime:
            if (isText) {
                if (auto time = SaveStore::ParseDateTime(raw.bytes))
                    value.emplace(std::in_place_index<2>, *time);
            }
            break;
        case SaveStore::ValueType::String:
            if (isText)
                value.emplace(std::in_place_index<3>, raw.bytes);
            break;
    }
    if (!value)
        problem = "a " + std::string(tag) + " value that does not read as one";
    return value;
}

bool IsKeptCopy(std::string_view key) {
    const auto at = key.rfind(SaveStore::UnreadableSuffix);
    if (at == std::string_view::npos)
        return false;
    std::string_view rest = key.substr(at + SaveStore::UnreadableSuffix.size());
    if (rest.empty())
        return true;
    if (rest.front() != '.' || rest.size() < 2)
        return false;
    rest.remove_prefix(1);
    return rest.find_first_not_of("0123456789") == std::string_view::npos;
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

}  // namespace

SaveStore::OpenResult SaveStore::Open(const std::string& path, Access access) {
    auto opened = SqliteDatabase::Open(
        path, layout,
        access == Access::ReadOnly ? SqliteDatabase::Access::ReadOnly : SqliteDatabase::Access::ReadWrite);
    OpenResult result;
    result.error = std::move(opened.error);
    result.movedAsideTo = std::move(opened.movedAsideTo);
    switch (opened.failure) {
        case SqliteDatabase::Failure::None:
            result.failure = Failure::None;
            break;
        case SqliteDatabase::Failure::CannotOpen:
            result.failure = Failure::CannotOpen;
            break;
        case SqliteDatabase::Failure::NotOurs:
            result.failure = Failure::NotOurs;
            break;
        case SqliteDatabase::Failure::Damaged:
            result.failure = Failure::Damaged;
            break;
    }
    if (opened.database) {
        result.store.reset(new SaveStore(std::move(opened.database)));
        // Damage is looked for once at the start, so that a key whose name was damaged (which nothing
        // will ever ask for) is reported too. Copies kept aside are known not to read.
        std::vector<Unreadable> unreadable;
        (void)result.store->Entries(&unreadable);
    }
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
    return Store(key, value);
}

bool SaveStore::SetInt(std::string_view key, int value) {
    return Store(key, Value(std::in_place_index<0>, value));
}

bool SaveStore::SetBool(std::string_view key, bool value) {
    return Store(key, Value(std::in_place_index<1>, value));
}

bool SaveStore::SetDateTime(std::string_view key, TimePoint value) {
    return Store(key, Value(std::in_place_index<2>, value));
}

bool SaveStore::SetString(std::string_view key, std::string_view value) {
    return Store(key, Value(std::in_place_index<3>, std::string(value)));
}

bool SaveStore::Store(std::string_view key, const Value& value) {
    if (inBatch) {
        batchWrites.insert_or_assign(std::string(key), value);
        // After a failure nothing more reaches the file: SQLite may have ended the transaction, and a
        // later statement would then be committed on its own.
        if (batchFailed)
            return false;
        if (!WriteValue(key, value)) {
            batchFailed = true;
            Log::Error("save store: writing '{}' to {} failed; no write of its batch is kept: {}", key,
                       Path(), lastWriteError);
            return false;
        }
        return true;
    }
    // What failed earlier goes in the same transaction as this write: values of a failed batch
    // must land together, and with nothing written before them that came after them.
    if (!unsaved.empty())
        return Batch([&] { Store(key, value); });
    const bool written = WriteValue(key, value);
    if (written) {
        if (auto at = unsaved.find(key); at != unsaved.end())
            unsaved.erase(at);
    } else {
        Log::Error("save store: writing '{}' to {} failed, it keeps its old value: {}", key, Path(),
                   lastWriteError);
        unsaved.insert_or_assign(std::string(key), value);
    }
    NoteWrite(written, key);
    return written;
}

bool SaveStore::Batch(const std::function<void()>& writes) {
    if (inBatch) {
        writes();
        return !batchFailed;
    }
    inBatch = true;
    batchFailed = false;
    batchWrites.clear();
    // Values that failed earlier are written first, so that what the batch writes replaces them.
    const std::map<std::string, Value, std::less<>> retried = unsaved;
    bool ran = false;
    bool committed = database->Transaction([&] {
        ran = true;
        inTransaction = true;
        for (const auto& [key, value] : retried) {
            if (!WriteValue(key, value)) {
                batchFailed = true;
                break;
            }
        }
        writes();
        inTransaction = false;
        return !batchFailed;
    });
    if (!ran) {
        // The transaction did not begin (a lock, a full disk): the game's changes still happen, and
        // their writes wait together for the next write.
        lastWriteError = database->LastError();
        batchFailed = true;
        writes();
        committed = false;
    }
    inBatch = false;
    std::map<std::string, Value, std::less<>> staged = std::move(batchWrites);
    batchWrites.clear();
    if (committed) {
        for (const auto& [key, value] : retried) {
            if (staged.count(key) == 0)
                Log::Info("save store: '{}', which failed to save earlier, is now on disk", key);
        }
        unsaved.clear();
        NoteWrite(true, staged.size() == 1 ? staged.begin()->first : std::string("a batch"));
        return true;
    }
    if (lastWriteError.empty())
        lastWriteError = database->LastError();
    std::string keys;
    for (auto& [key, value] : staged) {
        keys += (keys.empty() ? "'" : ", '") + key + "'";
        unsaved.insert_or_assign(key, std::move(value));
    }
    Log::Error("save store: a batch of {} writes ({}) to {} failed, none of them is kept yet: {}",
               staged.size(), keys, Path(), lastWriteError);
    NoteWrite(false, "a batch");
    return false;
}

// Ints and bools go in as integers, date-times and strings as text, each with the checksum of the row.
// An unreadable value under the key is copied aside in the same transaction, so it is never lost to
// the write, and the write fails rather than go ahead without the copy.
bool SaveStore::WriteValue(std::string_view key, const Value& value) {
    const ValueType type = TypeOf(value);
    const std::string_view tag = TypeName(type);
    RawValue raw;
    std::string text;
    switch (type) {
        case ValueType::Int:
            raw.storageClass = SQLITE_INTEGER;
            raw.integer = std::get<int>(value);
            break;
        case ValueType::Bool:
            raw.storageClass = SQLITE_INTEGER;
            raw.integer = std::get<bool>(value) ? 1 : 0;
            break;
        case ValueType::DateTime:
            raw.storageClass = SQLITE_TEXT;
            text = FormatDateTime(std::get<TimePoint>(value));
            break;
        case ValueType::String:
            raw.storageClass = SQLITE_TEXT;
            text = std::get<std::string>(value);
            break;
    }
    raw.bytes = text;
    const sqlite3_int64 checksum = Checksum(key, tag, raw);

    const auto body = [&] {
        bool found = false;
        std::string problem;
        const bool read = database->Run(
            Select, [&](sqlite3_stmt* statement) { SqliteDatabase::BindText(statement, 1, key); },
            [&](sqlite3_stmt* statement) {
                found = true;
                (void)ReadValue(statement, problem);
            });
        if (!read || (found && !problem.empty() && !KeepAside(key, problem)))
            return false;
        return database->Run(Upsert, [&](sqlite3_stmt* statement) {
            SqliteDatabase::BindText(statement, 1, key);
            SqliteDatabase::BindText(statement, 2, tag);
            if (raw.storageClass == SQLITE_INTEGER) {
                sqlite3_bind_int64(statement, 3, raw.integer);
            } else {
                SqliteDatabase::BindText(statement, 3, text);
            }
            sqlite3_bind_int64(statement, 4, checksum);
        });
    };
    // Inside a batch (or a group retry) the transaction is already open.
    const bool written = inTransaction ? body() : database->Transaction(body);
    if (!written)
        lastWriteError = database->LastError();
    return written;
}

// Runs inside WriteValue's transaction.
bool SaveStore::KeepAside(std::string_view key, const std::string& problem) {
    for (int attempt = 1;; ++attempt) {
        std::string name = std::string(key) + std::string(UnreadableSuffix);
        if (attempt > 1)
            name += "." + std::to_string(attempt);
        bool same = false, taken = false;
        const auto bindBoth = [&](sqlite3_stmt* statement) {
            SqliteDatabase::BindText(statement, 1, key);
            SqliteDatabase::BindText(statement, 2, name);
        };
        if (!database->Run(SameRow, bindBoth, [&](sqlite3_stmt*) { same = true; }))
            return false;
        if (same)
            return true;  // kept by an earlier write that did not get through
        if (!database->Run(
                Select, [&](sqlite3_stmt* statement) { SqliteDatabase::BindText(statement, 1, name); },
                [&](sqlite3_stmt*) { taken = true; })) {
            return false;
        }
        if (taken)
            continue;
        if (!database->Run(CopyRow, bindBoth)) {
            Log::Error(
                "save store: '{}' holds {} and could not be kept under '{}', so it is not written over", key,
                problem, name);
            return false;
        }
        Log::Warning("save store: '{}' held {}; it is kept unchanged under '{}' and replaced", key, problem,
                     name);
        return true;
    }
}

void SaveStore::NoteWrite(bool written, std::string_view what) {
    if (!written) {
        ++failedWrites;
        if (!std::exchange(savesFailing, true)) {
            Log::Error(
                "save store: progress is not being saved ({}: {}); every later save tries again, and "
                "what could not be saved stays waiting until one gets through",
                Path(), lastWriteError);
        }
        return;
    }
    if (savesFailing && unsaved.empty()) {
        savesFailing = false;
        Log::Warning("save store: saving works again (after '{}'); every value that failed is now on disk",
                     what);
    }
}

void SaveStore::WarnUnreadable(std::string_view key, const std::string& problem) const {
    if (IsKeptCopy(key) || !reportedKeys.insert(std::string(key)).second)
        return;
    Log::Warning(
        "save store: '{}' holds {}; it reads as absent, and the next write to it keeps it under '{}{}' first",
        key, problem, key, UnreadableSuffix);
}

SaveStore::ReadResult SaveStore::Read(std::string_view key) const {
    ReadResult result;
    const bool read = database->Run(
        Select, [&](sqlite3_stmt* statement) { SqliteDatabase::BindText(statement, 1, key); },
        [&](sqlite3_stmt* statement) { result.value = ReadValue(statement, result.problem); });
    if (!read) {
        Log::Error("save store: reading '{}' from {} failed: {}", key, Path(), database->LastError());
        return {};
    }
    if (!result.problem.empty())
        WarnUnreadable(key, result.problem);
    return result;
}

std::optional<SaveStore::Value> SaveStore::Get(std::string_view key) const {
    return Read(key).value;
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
    if (removed) {
        if (auto at = unsaved.find(key); at != unsaved.end())
            unsaved.erase(at);
    } else {
        lastWriteError = database->LastError();
        Log::Error("save store: deleting '{}' from {} failed: {}", key, Path(), lastWriteError);
    }
    NoteWrite(removed, key);
    return removed;
}

bool SaveStore::DeleteAll() {
    const bool removed = database->Run(RemoveAll, {});
    if (removed) {
        unsaved.clear();
    } else {
        lastWriteError = database->LastError();
        Log::Error("save store: deleting every value of {} failed: {}", Path(), lastWriteError);
    }
    NoteWrite(removed, "every value");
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

std::vector<SaveStore::Entry> SaveStore::Entries(std::vector<Unreadable>* unreadable) const {
    std::vector<Entry> entries;
    const bool read = database->Run(SelectAll, {}, [&](sqlite3_stmt* statement) {
        std::string problem;
        auto value = ReadValue(statement, problem);
        std::string key(SqliteDatabase::ColumnText(statement, 0));
        if (value) {
            entries.push_back({std::move(key), std::move(*value)});
        } else {
            WarnUnreadable(key, problem);
            if (unreadable != nullptr) {
                unreadable->push_back({std::move(key), std::string(SqliteDatabase::ColumnText(statement, 1)),
                                       std::move(problem)});
            }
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
    // Split into whole days and the time of day by integer division: the start of the earliest day
    // the clock holds lies before the clock's own range, so it cannot be subtracted as a time point.
    constexpr long long nanosPerDay = 86'400'000'000'000LL;
    const long long nanos = chrono::duration_cast<chrono::nanoseconds>(time.time_since_epoch()).count();
    long long days = nanos / nanosPerDay;
    long long intoDay = nanos % nanosPerDay;
    if (intoDay < 0) {
        intoDay += nanosPerDay;
        days -= 1;
    }
    const chrono::year_month_day date{chrono::sys_days{chrono::days{days}}};
    const chrono::hh_mm_ss clock{chrono::nanoseconds{intoDay}};
    char text[48];
    int length =
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                      static_cast<int>(clock.seconds().count()));
    if (const auto nanos = clock.subseconds().count(); nanos != 0) {
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), ".%09lld",
                                static_cast<long long>(nanos));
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
