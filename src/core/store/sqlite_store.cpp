/*
 * Keeps the key-value store in one SQLite table, kv, where an autoincrement seq records
 * first-write order and key is unique. open() creates the folder and the table and hands back a
 * SqliteStore that owns the connection until its destructor closes it. Reads prepare a statement,
 * bind the key and step once. set, remove and clear go through write(), which wraps one statement
 * in its own BEGIN IMMEDIATE transaction, while apply() runs a whole batch in one. Failures come
 * back as StoreResult text from errorText, which maps SQLite result codes to words a user can act
 * on.
 */
#include "core/store/sqlite_store.h"

#include "core/util/log.h"

#include <sqlite3.h>

namespace quendel {
namespace {

// Finalises a prepared statement when it leaves scope.
struct Statement {
    // The prepare calls leave stmt null when they fail, and sqlite3_finalize on a null pointer
    // does nothing, so the destructor is harmless either way.
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Why a write failed, in words a user can act on.
std::string errorText(sqlite3* db) {
    // sqlite3_open_v2 leaves the handle null only when it could not allocate one, hence the
    // out-of-memory text.
    if (!db) return "out of memory";
    // Masking with 0xff reduces an extended result code to its primary code, so an IOERR variant
    // such as a failed write lands in the SQLITE_IOERR case.
    switch (sqlite3_errcode(db) & 0xff) {
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "the data file is damaged";
    case SQLITE_READONLY:
        return "the data file is read-only";
    case SQLITE_IOERR:
        return "the data file could not be written";
    case SQLITE_NOMEM:
        return "out of memory";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "the data file is in use by another program";
    // A code with no mapping here falls back to SQLite's own English message for the last error.
    default:
        return sqlite3_errmsg(db);
    }
}

// Runs SQL whose result rows are not wanted. On failure it prefers the message sqlite3_exec
// allocated and falls back to the code-based text. It frees the message either way, since
// sqlite3_free accepts null. A null error pointer means the caller ignores the reason.
bool exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : errorText(db);
    sqlite3_free(message);
    return false;
}

} // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file,
                                               std::string* error) {
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing. A bare file name has
    // no parent, so it skips this step and leaves ec clear.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        if (error) *error = "Cannot create " + file.parent_path().string() + ": " + ec.message();
        return nullptr;
    }
    sqlite3* db = nullptr;
    // FULLMUTEX opens the connection in serialized mode, so SQLite locks around each call made
    // through this one handle.
    const int rc = sqlite3_open_v2(
        file.string().c_str(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // SQLite usually hands back a handle even when opening fails. It is used for the message and
    // then closed; sqlite3_close accepts null.
    if (rc != SQLITE_OK) {
        if (error) *error = "Cannot open " + file.string() + ": " + errorText(db);
        sqlite3_close(db);
        return nullptr;
    }
    // A statement waits up to 2000 ms for a lock held by another connection before it gives up
    // with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 2000);
    std::string message;
    // The journal mode answers a row; a read-only file keeps its old mode, which is fine.
    exec(db, "PRAGMA journal_mode=WAL;", nullptr);
    // seq gives keys() its first-write order. The upsert in set() changes value in place and keeps
    // seq, while a key that is removed and written again gets a new, larger seq and moves to the
    // end. ON CONFLICT(key) in set() relies on the UNIQUE constraint on key.
    if (!exec(db,
              "CREATE TABLE IF NOT EXISTS kv ("
              " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
              " key TEXT NOT NULL UNIQUE,"
              " value TEXT NOT NULL);",
              &message)) {
        if (error) *error = "Cannot prepare " + file.string() + ": " + message;
        sqlite3_close(db);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<SqliteStore>(new SqliteStore(db, file));
}

SqliteStore::SqliteStore(sqlite3* db, std::filesystem::path file)
    : db_(db), file_(std::move(file)) {}

SqliteStore::~SqliteStore() {
    sqlite3_close(db_);
}

std::optional<std::string> SqliteStore::get(const std::string& key) const {
    Statement s;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1;", -1, &s.stmt, nullptr) !=
        SQLITE_OK) {
        logMessage("KeyValueStore: read failed: " + errorText(db_));
        return std::nullopt;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns. The explicit size
    // binds the whole string, embedded NUL bytes included.
    sqlite3_bind_text(s.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        const int size = sqlite3_column_bytes(s.stmt, 0);
        // The byte count sets the length, so a value with embedded NULs comes back whole. An empty
        // value may come back as a null pointer, hence the fallback to "".
        return std::string(text ? text : "", static_cast<std::size_t>(size));
    }
    // SQLITE_DONE without a row means the key is absent. Any other code is logged, and the caller
    // gets nothing in both cases.
    if (rc != SQLITE_DONE) logMessage("KeyValueStore: read failed: " + errorText(db_));
    return std::nullopt;
}

// The key binds to ?1 and the value to ?2; a null pointer leaves that parameter unbound, as
// clear() passes neither. BEGIN IMMEDIATE takes the write lock before the statement runs, so a
// busy database fails here rather than partway through.
StoreResult SqliteStore::write(const char* sql, const std::string* key, const std::string* value) {
    std::string message;
    if (!exec(db_, "BEGIN IMMEDIATE;", &message)) return {false, message};
    Statement s;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK && key)
        sqlite3_bind_text(s.stmt, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK && value)
        sqlite3_bind_text(s.stmt, 2, value->data(), static_cast<int>(value->size()),
                          SQLITE_TRANSIENT);
    // rc now holds either the prepare failure or the step's result. A completed insert or delete
    // answers SQLITE_DONE, and anything else is rolled back.
    if (rc == SQLITE_OK) rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_DONE) {
        message = errorText(db_);
        exec(db_, "ROLLBACK;", nullptr);
        return {false, message};
    }
    // A failed COMMIT can leave the transaction open, so it is rolled back before the failure is
    // reported.
    if (!exec(db_, "COMMIT;", &message)) {
        exec(db_, "ROLLBACK;", nullptr);
        return {false, message};
    }
    return {};
}

StoreResult SqliteStore::set(const std::string& key, const std::string& value) {
    return write("INSERT INTO kv (key, value) VALUES (?1, ?2)"
                 " ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                 &key, &value);
}

StoreResult SqliteStore::remove(const std::string& key) {
    return write("DELETE FROM kv WHERE key = ?1;", &key, nullptr);
}

std::vector<std::string> SqliteStore::keys() const {
    std::vector<std::string> out;
    Statement s;
    // A failed prepare answers an empty list, and a step that stops without a row ends the list
    // early.
    if (sqlite3_prepare_v2(db_, "SELECT key FROM kv ORDER BY seq;", -1, &s.stmt, nullptr) !=
        SQLITE_OK)
        return out;
    while (sqlite3_step(s.stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        out.emplace_back(text ? text : "");
    }
    return out;
}

// The whole batch shares one transaction, so the first change that fails rolls back every earlier
// one, as KeyValueStore::apply promises. Each change prepares its own statement: an upsert when a
// value is given, a delete when it is not.
StoreResult SqliteStore::apply(const std::vector<StoreChange>& changes) {
    std::string message;
    if (!exec(db_, "BEGIN IMMEDIATE;", &message)) return {false, message};
    for (const auto& change : changes) {
        Statement s;
        const char* sql = change.value ? "INSERT INTO kv (key, value) VALUES (?1, ?2)"
                                         " ON CONFLICT(key) DO UPDATE SET value = excluded.value;"
                                       : "DELETE FROM kv WHERE key = ?1;";
        int rc = sqlite3_prepare_v2(db_, sql, -1, &s.stmt, nullptr);
        if (rc == SQLITE_OK)
            sqlite3_bind_text(s.stmt, 1, change.key.data(), static_cast<int>(change.key.size()),
                              SQLITE_TRANSIENT);
        if (rc == SQLITE_OK && change.value)
            sqlite3_bind_text(s.stmt, 2, change.value->data(),
                              static_cast<int>(change.value->size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_step(s.stmt);
        if (rc != SQLITE_DONE) {
            message = errorText(db_);
            exec(db_, "ROLLBACK;", nullptr);
            return {false, message};
        }
    }
    if (!exec(db_, "COMMIT;", &message)) {
        exec(db_, "ROLLBACK;", nullptr);
        return {false, message};
    }
    return {};
}

std::optional<std::string> SqliteStore::checkIntegrity() const {
    Statement s;
    // quick_check(5) stops after five problems. It answers one row per problem, or a single "ok"
    // row when there are none.
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check(5);", -1, &s.stmt, nullptr) != SQLITE_OK)
        return errorText(db_);
    std::string found;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        const std::string line = text ? text : "";
        // "ok" rows are skipped and the other rows are joined by newlines, so a sound database
        // ends with found empty.
        if (line == "ok") continue;
        if (!found.empty()) found += '\n';
        found += line;
    }
    // A step error is added as its own line, so a check that could not finish still answers text
    // rather than nothing.
    if (rc != SQLITE_DONE) {
        if (!found.empty()) found += '\n';
        found += errorText(db_);
    }
    if (found.empty()) return std::nullopt;
    return found;
}

void SqliteStore::limitPages(int pages) {
    exec(db_, ("PRAGMA max_page_count=" + std::to_string(pages) + ";").c_str(), nullptr);
}

// Deletes every row in one transaction through write(), with nothing bound.
StoreResult SqliteStore::clear() {
    return write("DELETE FROM kv;", nullptr, nullptr);
}

} // namespace quendel
