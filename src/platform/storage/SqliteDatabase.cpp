#include "platform/storage/SqliteDatabase.h"

#include "platform/log/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Platform {
namespace {

namespace fs = std::filesystem;

// How long a write waits for another process (say `gunarena save set` while the game runs) to finish.
constexpr int busyTimeoutMs = 2000;
constexpr int walCheckpointPages = 64;

enum class Attempt { Opened, Unreadable, NotOurs, Failed };

// Every table a store of ours keeps in the file, with the columns every version of it had: a file from
// before the mark holding anything else, or these tables without these columns, is another program's.
struct OurTable {
    std::string_view name;
    std::vector<std::string_view> columns;
};
const std::array<OurTable, 2> ourTables = {{
    {"save", {"key", "type", "value"}},
    {"preferences", {"key", "value"}},
}};

struct AttemptResult {
    Attempt outcome = Attempt::Failed;
    sqlite3* connection = nullptr;
    std::vector<sqlite3_stmt*> statements;
    std::string error;
};

bool IsUnreadable(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void Close(sqlite3* connection, std::vector<sqlite3_stmt*>& statements) {
    for (sqlite3_stmt* statement : statements)
        sqlite3_finalize(statement);
    statements.clear();
    sqlite3_close_v2(connection);
}

// Runs `sql` and calls `row` with the first column of each result row, as text.
int Query(sqlite3* connection, const std::string& sql, const std::function<void(std::string)>& row) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(connection, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK)
        return code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (row)
            row(text != nullptr ? text : "");
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Runs `sql` and keeps the first column of its first row, for the pragmas that answer with a word.
int QueryFirst(sqlite3* connection, const std::string& sql, std::string& first) {
    bool seen = false;
    return Query(connection, sql, [&](std::string text) {
        if (!std::exchange(seen, true))
            first = std::move(text);
    });
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// What the file says about whose it is, read before anything is written.
struct Identity {
    int applicationId = 0;
    int version = 0;
    std::vector<std::string> tables;
    std::string misfit;  // a table of our name without our columns
    bool HasTable(std::string_view name) const {
        return std::find(tables.begin(), tables.end(), name) != tables.end();
    }
};

int ReadIdentity(sqlite3* connection, Identity& identity) {
    std::string id, version;
    int code = QueryFirst(connection, "PRAGMA application_id", id);
    if (code == SQLITE_OK)
        code = QueryFirst(connection, "PRAGMA user_version", version);
    if (code == SQLITE_OK) {
        code = Query(connection,
                     "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                     "ESCAPE '\\' ORDER BY name",
                     [&](std::string name) { identity.tables.push_back(std::move(name)); });
    }
    for (const auto& table : ourTables) {
        if (code != SQLITE_OK || !identity.HasTable(table.name))
            continue;
        std::vector<std::string> columns;
        code = Query(connection, "SELECT name FROM pragma_table_info('" + std::string(table.name) + "')",
                     [&](std::string name) { columns.push_back(std::move(name)); });
        for (std::string_view column : table.columns) {
            if (std::find(columns.begin(), columns.end(), column) == columns.end() && identity.misfit.empty())
                identity.misfit = std::string(table.name);
        }
    }
    identity.applicationId = std::atoi(id.c_str());
    identity.version = std::atoi(version.c_str());
    return code;
}

// Empty when the file is ours (marked, or from before the mark with nothing but our tables); else why not.
std::string WhyNotOurs(const Identity& identity) {
    if (identity.applicationId == SqliteDatabase::applicationId) {
        if (identity.version > SqliteDatabase::layoutVersion) {
            return fmt::format(
                "it was written by a newer version of the game (layout {}; this one reads up to {})",
                identity.version, SqliteDatabase::layoutVersion);
        }
        return {};
    }
    if (identity.applicationId != 0) {
        return fmt::format("it is another program's database (application id {:#010x})",
                           static_cast<unsigned>(identity.applicationId));
    }
    std::string others;
    for (const auto& table : identity.tables) {
        if (std::none_of(ourTables.begin(), ourTables.end(),
                         [&](const OurTable& our) { return our.name == table; }))
            others += (others.empty() ? "" : ", ") + table;
    }
    if (!others.empty())
        return "it is another program's database (its tables: " + others + ")";
    if (!identity.misfit.empty())
        return "it is another program's database (its table '" + identity.misfit +
               "' is not laid out as ours)";
    if (identity.version != 0)
        return fmt::format("it is another program's database (version {}, no mark of ours)",
                           identity.version);
    return {};
}

bool HasColumn(sqlite3* connection, std::string_view table, std::string_view column, int& code) {
    bool found = false;
    code = Query(connection,
                 "SELECT name FROM pragma_table_info(" + std::string("'") + std::string(table) + "')",
                 [&](const std::string& name) { found = found || name == column; });
    return found;
}

// `path` as the path of a file: URI, every byte but the plainest percent-encoded.
std::string UriPath(const std::string& path) {
    std::string uri;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || std::string_view("/._-~").find(c) != std::string_view::npos) {
            uri += c;
        } else {
            uri += fmt::format("%{:02X}", byte);
        }
    }
    return uri;
}

AttemptResult TryOpen(const std::string& path, const SqliteDatabase::Layout& layout,
                      SqliteDatabase::Access access) {
    AttemptResult result;
    const bool readOnly = access == SqliteDatabase::Access::ReadOnly;
    int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    std::string target = path;
    std::error_code ec;
    if (readOnly && !fs::exists(path + "-wal", ec)) {
        // A reader of a WAL file creates the -wal and -shm files WAL needs, and leaves them behind. With
        // no log there (nobody has the store open) the file alone is the whole store, read as it is.
        target = "file:" + UriPath(path) + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    int code = sqlite3_open_v2(target.c_str(), &result.connection, flags, nullptr);
    auto fail = [&](int failedCode, std::string what, Attempt outcome = Attempt::Failed) {
        result.outcome = IsUnreadable(failedCode) ? Attempt::Unreadable : outcome;
        result.error = std::move(what);
        if (result.connection != nullptr) {
            if (failedCode != SQLITE_OK) {
                result.error += ": ";
                result.error += sqlite3_errmsg(result.connection);
            }
            sqlite3_exec(result.connection, "ROLLBACK", nullptr, nullptr, nullptr);
            Close(result.connection, result.statements);
            result.connection = nullptr;
        }
        return std::move(result);
    };
    if (code != SQLITE_OK)
        return fail(code, "cannot open the file");
    sqlite3_extended_result_codes(result.connection, 1);
    sqlite3_busy_timeout(result.connection, busyTimeoutMs);

    // Nothing is written until the file is known to be ours, so a file moved aside or refused is the
    // file as found. The check is the first read of the file, so it is also what finds out it is no
    // database at all.
    std::string check;
    code = QueryFirst(result.connection, "PRAGMA quick_check", check);
    if (code != SQLITE_OK)
        return fail(code, "cannot read the file");
    if (check != "ok")
        return fail(SQLITE_OK, "the file is damaged (" + check + ")", Attempt::Unreadable);
    Identity identity;
    code = ReadIdentity(result.connection, identity);
    if (code != SQLITE_OK)
        return fail(code, "cannot read the file");
    if (std::string why = WhyNotOurs(identity); !why.empty())
        return fail(SQLITE_OK, std::move(why), Attempt::NotOurs);
    const bool marked = identity.applicationId == SqliteDatabase::applicationId;
    // Statements that do not fit tables we marked mean a layout we no longer read: the file is kept
    // aside. Unmarked tables of our names that do not fit are someone else's: the file is refused.
    const Attempt misfit = marked ? Attempt::Unreadable : Attempt::NotOurs;
    const std::string table(layout.table);

    // A file that cannot be written (read-only, immutable, on a read-only file system) still opens, as
    // SQLite opens it, for reading: the game plays on it and every save reports its failure.
    if (!readOnly && sqlite3_db_readonly(result.connection, "main") == 1) {
        Log::Warning("storage: {} cannot be written; it is read as it is, and every write to it fails", path);
    }
    if (readOnly || sqlite3_db_readonly(result.connection, "main") == 1) {
        // Nothing may change in the file: a missing table or column is stood in for by a temporary
        // one, which lives in this connection only.
        if (!identity.HasTable(layout.table)) {
            code = sqlite3_exec(result.connection,
                                ("CREATE TEMP TABLE " + Quoted(table) + " (" + std::string(layout.columns) +
                                 ") WITHOUT ROWID")
                                    .c_str(),
                                nullptr, nullptr, nullptr);
            if (code != SQLITE_OK)
                return fail(code, "cannot read the tables");
        } else {
            std::string added;
            for (const auto& column : layout.addedColumns) {
                if (!HasColumn(result.connection, layout.table, column.column, code))
                    added += ", " + std::string(column.defaultValue) + " AS " + Quoted(column.column);
                if (code != SQLITE_OK)
                    return fail(code, "cannot read the tables");
            }
            if (!added.empty()) {
                code = sqlite3_exec(result.connection,
                                    ("CREATE TEMP VIEW " + Quoted(table) + " AS SELECT *" + added +
                                     " FROM main." + Quoted(table))
                                        .c_str(),
                                    nullptr, nullptr, nullptr);
                if (code != SQLITE_OK)
                    return fail(code, "cannot read the tables");
            }
        }
        for (const auto& statement : layout.statements) {
            sqlite3_stmt* prepared = nullptr;
            if (!statement.writes) {
                code = sqlite3_prepare_v3(result.connection, statement.sql.data(),
                                          static_cast<int>(statement.sql.size()), SQLITE_PREPARE_PERSISTENT,
                                          &prepared, nullptr);
                if (code != SQLITE_OK)
                    return fail(SQLITE_OK, "its tables do not fit the store", misfit);
            }
            result.statements.push_back(prepared);
        }
        result.outcome = Attempt::Opened;
        return result;
    }

    // The table is created or brought up to date, the mark set and the statements prepared in one
    // transaction: if preparing fails, the rollback leaves the file as it was.
    code = sqlite3_exec(result.connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return fail(code, "cannot start a transaction");
    const std::string schema = "CREATE TABLE IF NOT EXISTS " + Quoted(table) + " (" +
                               std::string(layout.columns) + ") WITHOUT ROWID";
    code = sqlite3_exec(result.connection, schema.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return fail(code, "cannot create the tables");
    for (const auto& column : layout.addedColumns) {
        const bool has = HasColumn(result.connection, layout.table, column.column, code);
        if (code != SQLITE_OK)
            return fail(code, "cannot read the tables");
        if (has)
            continue;
        const std::string alter = "ALTER TABLE " + Quoted(table) + " ADD COLUMN " + Quoted(column.column) +
                                  " " + std::string(column.definition);
        code = sqlite3_exec(result.connection, alter.c_str(), nullptr, nullptr, nullptr);
        if (code != SQLITE_OK)
            return fail(code, "cannot bring the tables up to date");
    }
    if (!marked || identity.version < SqliteDatabase::layoutVersion) {
        const std::string mark = fmt::format("PRAGMA application_id = {}; PRAGMA user_version = {}",
                                             SqliteDatabase::applicationId, SqliteDatabase::layoutVersion);
        code = sqlite3_exec(result.connection, mark.c_str(), nullptr, nullptr, nullptr);
        if (code != SQLITE_OK)
            return fail(code, "cannot mark the file as the game's");
    }
    for (const auto& statement : layout.statements) {
        sqlite3_stmt* prepared = nullptr;
        code = sqlite3_prepare_v3(result.connection, statement.sql.data(),
                                  static_cast<int>(statement.sql.size()), SQLITE_PREPARE_PERSISTENT,
                                  &prepared, nullptr);
        if (code != SQLITE_OK) {
            return fail(SQLITE_OK,
                        std::string("its tables do not fit the store: ") + sqlite3_errmsg(result.connection),
                        misfit);
        }
        result.statements.push_back(prepared);
    }
    code = sqlite3_exec(result.connection, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return fail(code, "cannot create the tables");

    std::string mode;
    code = QueryFirst(result.connection, "PRAGMA journal_mode=WAL", mode);
    if (code != SQLITE_OK)
        return fail(code, "cannot switch to the WAL journal");
    if (mode != "wal") {
        Log::Warning("storage: {} refuses the WAL journal (mode '{}'); writes stay atomic but slower", path,
                     mode);
    }
    std::string unused;
    code = QueryFirst(result.connection, "PRAGMA synchronous=FULL", unused);
    if (code != SQLITE_OK)
        return fail(code, "cannot set synchronous writes");
    // A sync that also grows the log costs the file system a metadata commit, about twice a plain one.
    // Checkpointing every 64 pages (256 KiB) lets the log be reused from its start instead of growing
    // towards SQLite's default of 1000 pages, which a game's few saves per session never reach.
    QueryFirst(result.connection, "PRAGMA wal_autocheckpoint=" + std::to_string(walCheckpointPages), unused);
    result.outcome = Attempt::Opened;
    return result;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A rename or a new file is only durable once its directory entry is; SQLite syncs the directory for
// its journals but not for the database file itself.
void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Moves the file and its WAL companions aside under one free name. Empty on failure (`error` says why).
std::string MoveAside(const std::string& path, std::string& error) {
    const std::string stem = path + ".corrupt-" + UtcStamp();
    std::string aside = stem;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = stem + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // The WAL goes with the file it belongs to, so the kept copy opens with its last commits, and a
    // fresh file never replays another database's log.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, ec))
            fs::rename(path + suffix, aside + suffix, ec);
    }
    SyncDirectory(fs::path(path).parent_path());
    return aside;
}

}  // namespace

SqliteDatabase::OpenResult SqliteDatabase::Open(const std::string& path, const Layout& layout,
                                                Access access) {
    OpenResult result;
    const bool readOnly = access == Access::ReadOnly;
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty() && !readOnly)
        fs::create_directories(parent, ec);
    if (ec) {
        result.failure = Failure::CannotOpen;
        result.error = "cannot create the directory " + parent.string() + ": " + ec.message();
        Log::Error("storage: {}", result.error);
        return result;
    }
    const bool existed = fs::exists(path, ec);

    AttemptResult attempt = TryOpen(path, layout, access);
    if (attempt.outcome == Attempt::Unreadable && readOnly) {
        result.failure = Failure::Damaged;
        result.error = attempt.error;
        Log::Error("storage: {} is not a readable store: {}; it is left as it is", path, result.error);
        return result;
    }
    if (attempt.outcome == Attempt::Unreadable) {
        std::string moveError;
        result.movedAsideTo = MoveAside(path, moveError);
        if (result.movedAsideTo.empty()) {
            result.failure = Failure::CannotOpen;
            result.error = attempt.error + "; moving it aside failed: " + moveError;
            Log::Error("storage: {} is unreadable and stays where it is: {}", path, result.error);
            return result;
        }
        Log::Error("storage: {} is not a readable store ({}); kept as {}, starting a fresh store", path,
                   attempt.error, result.movedAsideTo);
        attempt = TryOpen(path, layout, access);
    }
    if (attempt.outcome == Attempt::NotOurs) {
        result.failure = Failure::NotOurs;
        result.error = attempt.error;
        Log::Error("storage: {} is refused and left untouched: {}", path, attempt.error);
        return result;
    }
    if (attempt.outcome != Attempt::Opened) {
        result.failure = Failure::CannotOpen;
        result.error = attempt.error;
        Log::Error("storage: cannot open {}: {}", path, result.error);
        return result;
    }
    if (!readOnly && (!existed || !result.movedAsideTo.empty()))
        SyncDirectory(parent);
    result.database.reset(
        new SqliteDatabase(path, attempt.connection, std::move(attempt.statements), readOnly));
    return result;
}

SqliteDatabase::SqliteDatabase(std::string path, sqlite3* connection, std::vector<sqlite3_stmt*> statements,
                               bool readOnly)
    : path(std::move(path)), connection(connection), statements(std::move(statements)), readOnly(readOnly) {}

SqliteDatabase::~SqliteDatabase() {
    Close(connection, statements);
}

bool SqliteDatabase::Run(std::size_t index, const Bind& bind, const ReadRow& readRow) {
    assert(index < statements.size() && "no statement with this index was prepared");
    sqlite3_stmt* statement = statements[index];
    if (statement == nullptr) {
        lastError = "the store file cannot be written (opened for reading only, or the file is read-only)";
        return false;
    }
    if (bind)
        bind(statement);
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (readRow)
            readRow(statement);
    }
    const bool done = code == SQLITE_DONE;
    if (!done)
        lastError = sqlite3_errmsg(connection);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

bool SqliteDatabase::Transaction(const std::function<bool()>& body) {
    lastError.clear();
    if (sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError = sqlite3_errmsg(connection);
        return false;
    }
    const bool done = body();
    // In WAL mode the pages are written at the commit, so that is where a full disk shows.
    if (done && sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    if (lastError.empty())
        lastError = sqlite3_errmsg(connection);
    // A failed statement or commit may have ended the transaction already.
    if (sqlite3_get_autocommit(connection) == 0)
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// An empty view may carry a null pointer, which SQLite would bind as NULL rather than as "".
void SqliteDatabase::BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data() != nullptr ? text.data() : "",
                      static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string_view SqliteDatabase::ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr)
        return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

std::string_view SqliteDatabase::ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    if (bytes == nullptr)
        return {};
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

}  // namespace Platform
