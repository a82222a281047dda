/*
 * Keeps string preferences as rows of one SQLite table. Open hands the table layout to
 * SqliteDatabase and wraps the database it gets back; the other methods each run one of the
 * layout's statements, with a callback that binds the key and, for reads, one that receives the
 * row. Failures are logged here, and Get and Has do not report them to the caller.
 */
#include "platform/storage/PreferenceStore.h"

#include "platform/log/Log.h"
#include "platform/storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <optional>
#include <vector>

namespace Platform {
namespace {

// These values pick a statement from the list in `layout`, so both must keep the same order:
// Select is 1, the second entry.
enum Statement : std::size_t { Upsert, Select, Remove };
// The key is the primary key, so writing "a" twice updates its one row. The statements that change
// rows carry `true`.
const SqliteDatabase::Layout layout = {
    "preferences",
    "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL",
    {},
    {
        {"INSERT INTO preferences (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
         "excluded.value",
         true},
        {"SELECT value FROM preferences WHERE key = ?1"},
        {"DELETE FROM preferences WHERE key = ?1", true},
    },
};

}  // namespace

PreferenceStore::OpenResult PreferenceStore::Open(const std::string& path) {
    auto opened = SqliteDatabase::Open(path, layout);
    OpenResult result;
    result.error = std::move(opened.error);
    result.movedAsideTo = std::move(opened.movedAsideTo);
    // Without a database `store` stays null and `error` tells why. The constructor is private, so
    // std::make_unique could not call it.
    if (opened.database)
        result.store.reset(new PreferenceStore(std::move(opened.database)));
    return result;
}

PreferenceStore::PreferenceStore(std::unique_ptr<SqliteDatabase> database) : database(std::move(database)) {}

// Defined here because the header only declares SqliteDatabase, and unique_ptr needs the complete
// type to delete it.
PreferenceStore::~PreferenceStore() = default;

std::string PreferenceStore::Get(std::string_view key, std::string_view defaultValue) const {
    // Being optional, it tells a stored empty string, which is returned as it is, from a missing
    // row, which gives the default.
    std::optional<std::string> value;
    const bool read = database->Run(
        Select, [&](sqlite3_stmt* statement) { SqliteDatabase::BindText(statement, 1, key); },
        [&](sqlite3_stmt* statement) { value.emplace(SqliteDatabase::ColumnText(statement, 0)); });
    if (!read) {
        Log::Error("preferences: reading '{}' from {} failed: {}", key, database->Path(),
                   database->LastError());
    }
    return value ? std::move(*value) : std::string(defaultValue);
}

bool PreferenceStore::Set(std::string_view key, std::string_view value) {
    const bool written = database->Run(Upsert, [&](sqlite3_stmt* statement) {
        SqliteDatabase::BindText(statement, 1, key);
        SqliteDatabase::BindText(statement, 2, value);
    });
    if (!written) {
        Log::Error("preferences: writing '{}' to {} failed, it keeps its old value: {}", key,
                   database->Path(), database->LastError());
    }
    return written;
}

bool PreferenceStore::Has(std::string_view key) const {
    bool found = false;
    const bool read = database->Run(
        Select, [&](sqlite3_stmt* statement) { SqliteDatabase::BindText(statement, 1, key); },
        [&](sqlite3_stmt*) { found = true; });
    if (!read) {
        Log::Error("preferences: looking up '{}' in {} failed: {}", key, database->Path(),
                   database->LastError());
    }
    return found;
}

bool PreferenceStore::Delete(std::string_view key) {
    // A DELETE that matches no row still succeeds in SQLite, so a missing key counts as removed.
    const bool removed =
        database->Run(Remove, [&](sqlite3_stmt* statement) { SqliteDatabase::BindText(statement, 1, key); });
    if (!removed) {
        Log::Error("preferences: deleting '{}' from {} failed: {}", key, database->Path(),
                   database->LastError());
    }
    return removed;
}

}  // namespace Platform
