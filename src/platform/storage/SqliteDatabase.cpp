#include "platform/storage/SqliteDatabase.h"

#include "platform/log/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace Platform {
namespace {

namespace fs = std::filesystem;

// How long a write waits for another process (say `gunarena save set` while the game runs) to finish.
constexpr int busyTimeoutMs = 2000;
constexpr int walCheckpointPages = 64;

enum class Attempt { Opened, Unreadable, Failed };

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

// Runs `sql` and keeps the first column of its first row, for the pragmas that answer with a word.
int QueryFirst(sqlite3* connection, const std::string& sql, std::string& first) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(connection, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK)
        return code;
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        first = text != nullptr ? text : "";
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

AttemptResult TryOpen(const std::string& path, std::string_view schema,
                      const std::vector<std::string_view>& sqlTexts) {
    AttemptResult result;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(path.c_str(), &result.connection, flags, nullptr);
    auto fail = [&](int failedCode, std::string what) {
        result.outcome = IsUnreadable(failedCode) ? Attempt::Unreadable : Attempt::Failed;
        result.error = std::move(what);
        if (result.connection != nullptr) {
            result.error += ": ";
            result.error += sqlite3_errmsg(result.connection);
            Close(result.connection, result.statements);
            result.connection = nullptr;
        }
        return std::move(result);
    };
    if (code != SQLITE_OK)
        return fail(code, "cannot open the file");
    sqlite3_extended_result_codes(result.connection, 1);
    sqlite3_busy_timeout(result.connection, busyTimeoutMs);

    // Nothing is written until the file is known to be ours, so a file moved aside is the file as found.
    // The check is the first read of the file, so it is also what finds out it is no database at all.
    std::string check;
    code = QueryFirst(result.connection, "PRAGMA quick_check", check);
    if (code != SQLITE_OK)
        return fail(code, "cannot read the file");
    if (check != "ok") {
        result.error = "the file is damaged (" + check + ")";
        result.outcome = Attempt::Unreadable;
        Close(result.connection, result.statements);
        result.connection = nullptr;
        return result;
    }

    // The tables are created and the statements prepared in one transaction: if the file holds tables
    // of the same names but other columns (another program's database, or a layout we no longer read),
    // preparing fails and the rollback leaves the file as it was.
    code = sqlite3_exec(result.connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return fail(code, "cannot start a transaction");
    const std::string schemaText(schema);
    code = sqlite3_exec(result.connection, schemaText.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return fail(code, "cannot create the tables");
    for (std::string_view sql : sqlTexts) {
        sqlite3_stmt* statement = nullptr;
        code = sqlite3_prepare_v3(result.connection, sql.data(), static_cast<int>(sql.size()),
                                  SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (code != SQLITE_OK) {
            if ((code & 0xff) == SQLITE_ERROR)
                code = SQLITE_NOTADB;
            return fail(code, "its tables do not fit the store");
        }
        result.statements.push_back(statement);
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

SqliteDatabase::OpenResult SqliteDatabase::Open(const std::string& path, std::string_view schema,
                                                const std::vector<std::string_view>& statements) {
    OpenResult result;
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty())
        fs::create_directories(parent, ec);
    if (ec) {
        result.error = "cannot create the directory " + parent.string() + ": " + ec.message();
        Log::Error("storage: {}", result.error);
        return result;
    }
    const bool existed = fs::exists(path, ec);

    AttemptResult attempt = TryOpen(path, schema, statements);
    if (attempt.outcome == Attempt::Unreadable) {
        std::string moveError;
        result.movedAsideTo = MoveAside(path, moveError);
        if (result.movedAsideTo.empty()) {
            result.error = attempt.error + "; moving it aside failed: " + moveError;
            Log::Error("storage: {} is unreadable and stays where it is: {}", path, result.error);
            return result;
        }
        Log::Error("storage: {} is not a readable store ({}); kept as {}, starting a fresh store", path,
                   attempt.error, result.movedAsideTo);
        attempt = TryOpen(path, schema, statements);
    }
    if (attempt.outcome != Attempt::Opened) {
        result.error = attempt.error;
        Log::Error("storage: cannot open {}: {}", path, result.error);
        return result;
    }
    if (!existed || !result.movedAsideTo.empty())
        SyncDirectory(parent);
    result.database.reset(new SqliteDatabase(path, attempt.connection, std::move(attempt.statements)));
    return result;
}

SqliteDatabase::SqliteDatabase(std::string path, sqlite3* connection, std::vector<sqlite3_stmt*> statements)
    : path(std::move(path)), connection(connection), statements(std::move(statements)) {}

SqliteDatabase::~SqliteDatabase() {
    Close(connection, statements);
}

bool SqliteDatabase::Run(std::size_t index, const Bind& bind, const ReadRow& readRow) {
    assert(index < statements.size() && "no statement with this index was prepared");
    sqlite3_stmt* statement = statements[index];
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

}  // namespace Platform
