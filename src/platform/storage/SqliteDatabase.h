#pragma once
// One SQLite connection to a store file, set up so that a write that returned survives a killed process
// or a power loss: WAL journal with synchronous=FULL (the commit syncs the log before returning), and
// every statement its own transaction. The save store and the preference store each hold one, on the
// same file. Main thread only, like the stores built on it.
//
// The file carries the game's mark (PRAGMA application_id) and the version of its layout (PRAGMA
// user_version), so another program's database is recognised and refused rather than taken over. A
// file from before the mark counts as ours when it holds nothing but our tables; it gains the mark when
// it is next opened for writing.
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
    enum class Access {
        ReadWrite,  ///< creates the file and its tables, moves an unreadable file aside
        ReadOnly,   ///< never writes, creates or moves anything; an unreadable file is reported
    };

    /// Why a file did not open.
    enum class Failure {
        None,
        CannotOpen,  ///< no permission, disk full, locked, a directory in the way...
        NotOurs,     ///< another program's database, or one written by a newer version of the game
        Damaged,     ///< not a readable database (read-only access only: read-write moves it aside)
    };

    /// A column that later versions added to a table: files from before it gain it when opened for
    /// writing; read-only access sees `defaultValue` in its place.
    /// A column that later versions added to the table: files from before it gain it when opened for
    /// writing; read-only access sees `defaultValue` in its place.
    struct AddedColumn {
        std::string_view column;
        std::string_view definition;    ///< as in ALTER TABLE ... ADD COLUMN, e.g. "INTEGER DEFAULT -1"
        std::string_view defaultValue;  ///< an SQL expression, e.g. "-1"
    };

    struct Statement {
        std::string_view sql;
        bool writes = false;  ///< not prepared for read-only access; running it there fails
    };

    /// The one table a store keeps in the file, and the statements it runs on it.
    struct Layout {
        std::string_view table;    ///< one of the store file's tables ("save", "preferences")
        std::string_view columns;  ///< as in CREATE TABLE; the table is WITHOUT ROWID
        std::vector<AddedColumn> addedColumns;
        std::vector<Statement> statements;
    };

    struct OpenResult {
        std::unique_ptr<SqliteDatabase> database;  ///< null when the file could not be opened
        Failure failure = Failure::None;
        std::string error;         ///< why `database` is null; empty otherwise
        std::string movedAsideTo;  ///< where an unreadable file went; empty if none did
    };

    /// Opens `path`: for ReadWrite, creating it and its directories, the table, its missing columns and
    /// the mark. The statements are prepared once and run by their position
    /// in the list. With ReadWrite, a file that is not a readable database, fails SQLite's quick check or
    /// holds marked tables the statements do not fit is moved aside to "<path>.corrupt-<UTC time>"
    /// (never deleted), logged, and a fresh file takes its place. Another program's database is refused
    /// and left exactly as it was, whatever the access; so are other failures (no permission, locked).
    static OpenResult Open(const std::string& path, const Layout& layout, Access access = Access::ReadWrite);

    /// The mark in every store file: "GnAr".
    static constexpr int applicationId = 0x476E4172;
    /// The layout version written with the mark. 1: the save table with a checksum per value.
    static constexpr int layoutVersion = 1;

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

    /// Runs `body` inside one write transaction: committed when it returns true, rolled back otherwise
    /// (or when the commit fails). False when nothing was committed; LastError() says why.
    bool Transaction(const std::function<bool()>& body);

    /// Binds `text` to parameter `index` (1-based) as TEXT; an empty view binds "", never NULL. The text
    /// must outlive the Run it is bound for.
    static void BindText(sqlite3_stmt* statement, int index, std::string_view text);
    /// Column `column` of the current row as text, embedded NULs included; empty for NULL.
    static std::string_view ColumnText(sqlite3_stmt* statement, int column);
    /// Column `column` of the current row as the bytes SQLite holds for it (BLOB or TEXT); empty else.
    static std::string_view ColumnBytes(sqlite3_stmt* statement, int column);

    /// SQLite's message for the last failed Run.
    const std::string& LastError() const { return lastError; }
    /// The file this connection writes.
    const std::string& Path() const { return path; }
    bool ReadOnly() const { return readOnly; }

private:
    SqliteDatabase(std::string path, sqlite3* connection, std::vector<sqlite3_stmt*> statements,
                   bool readOnly);

    std::string path;
    sqlite3* connection;                    // owned; closed after the statements are finalized
    std::vector<sqlite3_stmt*> statements;  // owned; indexed as passed to Open; null if not prepared
    std::string lastError;
    bool readOnly;
};

}  // namespace Platform
