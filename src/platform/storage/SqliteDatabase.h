#pragma once
// One SQLite connection to a store file, set up so that a write that returned survives a killed process
// or a power loss: WAL journal with synchronous=FULL (the commit syncs the log before returning), and
// every statement its own transaction. The save store and the preference store each hold one, on the
// same file. Main thread only, like the stores built on it.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

class SqliteDatabase {
public:
    struct OpenResult {
        std::unique_ptr<SqliteDatabase> database;  ///< null when the file could not be opened
        std::string error;                         ///< why `database` is null; empty otherwise
        std::string movedAsideTo;                  ///< where an unreadable file went; empty if none did
    };

    /// Opens `path`, creating it and its directories; runs `schema` (CREATE ... IF NOT EXISTS) and
    /// prepares `statements`, kept for the connection's life and run by their position in the list.
    /// A file that is not a readable database, fails SQLite's quick check or holds tables the statements
    /// do not fit is moved aside to "<path>.corrupt-<UTC time>" (never deleted), logged, and a fresh file
    /// takes its place. Other failures (no permission, disk full, locked) leave the file alone.
    static OpenResult Open(const std::string& path, std::string_view schema,
                           const std::vector<std::string_view>& statements);

    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    /// Sets the parameters of a prepared statement (sqlite3_bind_*).
    using Bind = std::function<void(sqlite3_stmt*)>;
    /// Reads one result row (sqlite3_column_*).
    using ReadRow = std::function<void(sqlite3_stmt*)>;

    /// Runs prepared statement `index`: `bind` sets its parameters, `readRow` sees every result row.
    /// False on failure, with the reason in LastError(); the statement is reset and unbound either way.
    bool Run(std::size_t index, const Bind& bind, const ReadRow& readRow = {});

    /// Binds `text` to parameter `index` (1-based) as TEXT; an empty view binds "", never NULL. The text
    /// must outlive the Run it is bound for.
    static void BindText(sqlite3_stmt* statement, int index, std::string_view text);
    /// Column `column` of the current row as text, embedded NULs included; empty for NULL.
    static std::string_view ColumnText(sqlite3_stmt* statement, int column);

    /// SQLite's message for the last failed Run.
    const std::string& LastError() const { return lastError; }
    /// The file this connection writes.
    const std::string& Path() const { return path; }

private:
    SqliteDatabase(std::string path, sqlite3* connection, std::vector<sqlite3_stmt*> statements);

    std::string path;
    sqlite3* connection;                    // owned; closed after the statements are finalized
    std::vector<sqlite3_stmt*> statements;  // owned; indexed as passed to Open
    std::string lastError;
};

}  // namespace Platform
