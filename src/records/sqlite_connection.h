#pragma once
#include <sqlite3.h>

#include <array>
#include <string>
#include <string_view>

namespace qorvel {

// Small owners over the SQLite C API for the case database.
namespace sqlite_db {

// How long a statement waits for another connection's lock before giving up.
inline constexpr int kBusyTimeoutMs = 3000;
// The shorter wait of the check of a database file made elsewhere (a file to
// import or to restore from), which no program of ours writes.
inline constexpr int kOpenWaitMs = 1000;

// How a connection opens its file.
enum class OpenMode { kReadWrite, kCreate, kReadOnly };

// One connection; closed by the destructor.
class Connection {
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file read-write (and creates it when create is set).
    // Returns SQLite's result; on failure the connection stays closed.
    int open(const std::string& path, bool create);
    int open(const std::string& path, OpenMode mode);
    void close();
    void SetBusyTimeout(int ms);
    sqlite3* get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }

    // Runs statements that take no values and give no rows.
    bool exec(const char* sql);
    std::string errorText() const;
    // SQLite's primary result code of the last failure (SQLITE_BUSY, ...).
    int errorCode() const;
    // True when the file the connection works on has been deleted, renamed
    // or replaced since it was opened.
    bool FileMoved() const;

private:
    sqlite3* db_ = nullptr;
};

// One prepared statement; finalized by the destructor.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql) { prepare(db, sql); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepare(sqlite3* db, std::string_view sql);
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

    // Clears the previous run and its bindings.
    void reset();
    bool BindInt(int index, long long value);
    bool BindText(int index, std::string_view text);
    // Steps once: SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Runs to the end; true when it finished without error.
    bool run();

    // The column's value as text (empty for NULL) and whether it is NULL.
    std::string_view text(int column) const;
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    int columnCount() const { return sqlite3_column_count(stmt_); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace sqlite_db

}  // namespace qorvel
