#pragma once
// The platform preference store: string values under string keys, for settings that belong to the
// device rather than to the game's progress (the network identity keeps its session here). It lives in
// the save store's file, in a table of its own, so one file holds everything the device remembers and
// gets the same durability: each write is on disk when it returns. Main thread only.
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class SqliteDatabase;

class PreferenceStore {
public:
    struct OpenResult {
        std::unique_ptr<PreferenceStore> store;  ///< null when no store could be opened at the path
        std::string error;                       ///< why `store` is null; empty otherwise
        std::string movedAsideTo;                ///< where an unreadable file was kept; empty if none was
    };

    /// Opens the preferences kept in the store file at `path` (normally SaveStore::DefaultPath()),
    /// creating it as SaveStore::Open does, with the same handling of an unreadable file.
    static OpenResult Open(const std::string& path);

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The string under `key`, or `defaultValue` when there is none.
    std::string Get(std::string_view key, std::string_view defaultValue = {}) const;
    /// True once `value` is durable; false (and a log line) when the write failed.
    bool Set(std::string_view key, std::string_view value);
    bool Has(std::string_view key) const;
    /// True when `key` is gone afterwards, also when it was never there.
    bool Delete(std::string_view key);

private:
    explicit PreferenceStore(std::unique_ptr<SqliteDatabase> database);

    std::unique_ptr<SqliteDatabase> database;
};

}  // namespace Platform
