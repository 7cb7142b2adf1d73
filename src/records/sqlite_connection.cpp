#include "records/sqlite_connection.h"

namespace qorvel {

namespace sqlite_db {

int Connection::open(const std::string& path, bool create) {
    return open(path, create ? OpenMode::kCreate : OpenMode::kReadWrite);
}

int Connection::open(const std::string& path, OpenMode mode) {
    close();
    // A connection is used by one thread at a time, so it needs no locking of its own.
    int flags = SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::kReadOnly)
        flags |= SQLITE_OPEN_READONLY;
    else
        flags |= SQLITE_OPEN_READWRITE | (mode == OpenMode::kCreate ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return rc;
    }
    SetBusyTimeout(kBusyTimeoutMs);
    return SQLITE_OK;
}

void Connection::SetBusyTimeout(int ms) {
    // SQLite's own handler: it sleeps ever longer between its looks at the
    // lock, and takes no time of the processor while it waits.
    if (db_) sqlite3_busy_timeout(db_, ms > 0 ? ms : 0);
}

void Connection::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Connection::exec(const char* sql) { return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string Connection::errorText() const { return db_ ? sqlite3_errmsg(db_) : ""; }

int Connection::errorCode() const { return db_ ? sqlite3_errcode(db_) & 0xFF : SQLITE_CANTOPEN; }

bool Connection::FileMoved() const {
    int moved = 0;
    return db_ && sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

bool Statement::prepare(sqlite3* db, std::string_view sql) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    if (!db) return false;
    return sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) == SQLITE_OK;
}

void Statement::reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Statement::BindInt(int index, long long value) { return sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK; }

bool Statement::BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite keeps its own copy, so the caller's text may go.
    return sqlite3_bind_text64(stmt_, index, text.data() ? text.data() : "", text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8) == SQLITE_OK;
}

int Statement::step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }

bool Statement::run() {
    int rc;
    while ((rc = step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

std::string_view Statement::text(int column) const {
    const unsigned char* p = sqlite3_column_text(stmt_, column);
    if (!p) return {};
    return {reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, column))};
}

}  // namespace sqlite_db

}  // namespace qorvel
