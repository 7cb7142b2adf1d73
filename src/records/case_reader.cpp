/*
 * Reads cases from the case database over a read-only connection. Open starts a read transaction
 * that lasts until Close, finds which columns case_data actually has, and builds one column list
 * from those the chosen Fields set wants. The case statements select that list, and columns_ maps
 * each case value to its result position or -1, which Fill uses to turn any such row into a
 * TRecordData. Every other method needs a successful Open first.
 */
#include "records/case_reader.h"

#include <strings.h>

#include <optional>
#include <string_view>

#include "records/case_values.h"
#include "records/database_errors.h"
#include "records/sqlite_connection.h"

namespace qorvel {

namespace cv = case_values;

namespace {

constexpr const char* kOpenFailed = "无法创建或者打开数据库！";
constexpr const char* kCategoriesUnreadable = "无法读取案例类别！";

// The columns a list of cases needs.
constexpr int kListedColumns[] = {cv::kId,    cv::kName,    cv::kSex,      cv::kClassName,
                                  cv::kDateY, cv::kDateNum, cv::kDateStyle};
// The columns a cast of the birth needs.
constexpr int kBirthColumns[] = {cv::kId,    cv::kName,    cv::kSex,       cv::kClassName,
                                 cv::kDateY, cv::kDateNum, cv::kDateStyle, cv::kAddrNum};

// Rows the walk of ReadCaseInOrder steps over before it starts again at the id.
constexpr int64_t kWalkSkip = 64;

// Uses the byte length from SQLite, so embedded zero bytes are kept; empty for NULL. The view
// lasts only until the statement steps, resets or is finalized.
std::string_view ColumnText(sqlite3_stmt* st, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st, column))) : std::string_view();
}

// SQLite's last failure on the connection, in Chinese with its own text after.
std::string Reason(sqlite3* db) { return DatabaseFailureText(sqlite3_extended_errcode(db), sqlite3_errmsg(db)); }

}  // namespace

bool MCaseReader::Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Any earlier connection is closed first, so Open may be called again on the same reader. On every
// failure the reader is left closed and error gets the same open-failure message.
bool MCaseReader::Open(const std::string& dbPath, std::string* error, Fields fields) {
    Close();
    // Read-only and without creating: a missing file is an error, never a new one.
    if (sqlite3_open_v2(dbPath.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        Close();
        return Fail(error, kOpenFailed);
    }
    sqlite3_busy_timeout(db_, sqlite_db::kBusyTimeoutMs);
    // The read transaction starts with the first statement; "begin" keeps it
    // open for the whole batch.
    sqlite3_stmt* probe = nullptr;
    const bool ok = sqlite3_exec(db_, "begin", nullptr, nullptr, nullptr) == SQLITE_OK &&
                    sqlite3_prepare_v2(db_, "select * from case_data limit 0;", -1, &probe, nullptr) == SQLITE_OK;
    if (!ok) {
        sqlite3_finalize(probe);
        Close();
        return Fail(error, kOpenFailed);
    }
    // The columns the table has (an older table may lack some), by name.
    std::vector<int> present(cv::kColumnCount, 0);
    // Names match case-insensitively; a column the table lacks keeps 0 in present and is left out
    // of the select.
    for (int c = 0; c < sqlite3_column_count(probe); ++c) {
        const char* name = sqlite3_column_name(probe, c);
        for (int k = 0; k < cv::kColumnCount; ++k)
            if (name && strcasecmp(name, cv::kColumnNames[k]) == 0) present[k] = 1;
    }
    sqlite3_finalize(probe);
    std::vector<int> wanted;
    if (fields == Fields::kListed)
        wanted.assign(std::begin(kListedColumns), std::end(kListedColumns));
    else if (fields == Fields::kBirth)
        wanted.assign(std::begin(kBirthColumns), std::end(kBirthColumns));
    else
        for (int k = 0; k < cv::kColumnCount; ++k) wanted.push_back(k);
    // Example: kListed on a table without the kDateStyle column selects the other six at positions
    // 0 to 5, and columns_ holds -1 for kDateStyle and every unlisted column.
    columns_.assign(cv::kColumnCount, -1);
    columnList_.clear();
    int next = 0;
    for (int k : wanted) {
        if (!present[k]) continue;
        if (!columnList_.empty()) columnList_ += ",";
        columnList_ += cv::kColumnNames[k];
        columns_[k] = next++;
    }
    // The id column is required: ReadCaseInOrder reads each row's id from its position, and no
    // case could be matched without it.
    if (columnList_.empty() || columns_[cv::kId] < 0 || !Prepare("where id=?", &read_)) {
        Close();
        return Fail(error, kOpenFailed);
    }
    return true;
}

bool MCaseReader::Prepare(const std::string& where, sqlite3_stmt** st) {
    const std::string sql = "select " + columnList_ + " from case_data " + where + ";";
    return sqlite3_prepare_v2(db_, sql.c_str(), -1, st, nullptr) == SQLITE_OK;
}

// Finalizing a null statement does nothing, so any state can be closed; the rollback ends the read
// transaction Open began. The walk flags are cleared so the next walk starts over.
void MCaseReader::Close() {
    sqlite3_finalize(read_);
    read_ = nullptr;
    sqlite3_finalize(walk_);
    walk_ = nullptr;
    walkRow_ = walkBegun_ = false;
    if (db_) {
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
}

// Only selected, non-NULL columns get a value; RecordFromValues receives the rest as empty.
void MCaseReader::Fill(sqlite3_stmt* st, TRecordData& rec) const {
    std::array<std::optional<std::string_view>, cv::kColumnCount> values;
    for (int k = 0; k < cv::kColumnCount; ++k) {
        const int c = columns_[k];
        if (c >= 0 && sqlite3_column_type(st, c) != SQLITE_NULL) values[k] = ColumnText(st, c);
    }
    cv::RecordFromValues(values, rec);
}

MCaseReader::Read MCaseReader::ReadCase(int id, TRecordData& rec, std::string* error) {
    if (!read_) {
        Fail(error, kOpenFailed);
        return Read::kFailed;
    }
    sqlite3_reset(read_);
    sqlite3_bind_int64(read_, 1, id);
    const int rc = sqlite3_step(read_);
    if (rc == SQLITE_DONE) return Read::kNoRow;
    if (rc != SQLITE_ROW) {
        Fail(error, Reason(db_));
        sqlite3_reset(read_);
        return Read::kFailed;
    }
    // Fill reads the row before the reset, while its column texts are still valid.
    Fill(read_, rec);
    sqlite3_reset(read_);
    return Read::kRow;
}

// Serves rising ids from one cursor over id>=?, stepping forward instead of a new lookup per id.
// Example: standing on row 10, asking for 50 steps forward since 40 is within kWalkSkip; asking
// for 100, or for any id below the last one asked, seeks anew.
MCaseReader::Read MCaseReader::ReadCaseInOrder(int id, TRecordData& rec, std::string* error) {
    if (!db_) {
        Fail(error, kOpenFailed);
        return Read::kFailed;
    }
    if (!walk_ && !Prepare("where id>=? order by id", &walk_)) {
        Fail(error, sqlite3_errmsg(db_));
        return Read::kFailed;
    }
    const auto step = [&]() {
        const int rc = sqlite3_step(walk_);
        walkRow_ = rc == SQLITE_ROW;
        if (walkRow_) walkId_ = sqlite3_column_int64(walk_, columns_[cv::kId]);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    };
    // The walk stands on the first row at or after the last id asked for.
    const bool back = walkBegun_ && id < walkAsked_;
    const bool far = walkBegun_ && walkRow_ && id - walkId_ > kWalkSkip;
    walkAsked_ = id;
    if (!walkBegun_ || back || far) {
        sqlite3_reset(walk_);
        sqlite3_bind_int64(walk_, 1, id);
        walkBegun_ = true;
        if (!step()) {
            Fail(error, sqlite3_errmsg(db_));
            sqlite3_reset(walk_);
            walkBegun_ = walkRow_ = false;
            return Read::kFailed;
        }
    }
    while (walkRow_ && walkId_ < id)
        if (!step()) {
            Fail(error, sqlite3_errmsg(db_));
            sqlite3_reset(walk_);
            walkBegun_ = walkRow_ = false;
            return Read::kFailed;
        }
    if (!walkRow_ || walkId_ != id) return Read::kNoRow;
    Fill(walk_, rec);
    return Read::kRow;
}

// Visits ids 1 to maxId from highest to lowest, filling one TRecordData again for each row. A
// visitor returning false stops the walk and still counts as success; false comes only when the
// reader is not open or SQLite fails.
bool MCaseReader::ForEachCaseDown(int maxId, const std::function<bool(TRecordData&)>& visit, std::string* error) {
    if (!db_) return Fail(error, kOpenFailed);
    sqlite3_stmt* st = nullptr;
    if (!Prepare("where id between 1 and ? order by id desc", &st)) {
        sqlite3_finalize(st);
        return Fail(error, Reason(db_));
    }
    sqlite3_bind_int64(st, 1, maxId);
    TRecordData rec;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Fill(st, rec);
        if (!visit(rec)) {
            rc = SQLITE_DONE;
            break;
        }
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) Fail(error, Reason(db_));
    sqlite3_finalize(st);
    return ok;
}

// An empty table gives NULL for both aggregates, and non-integer years give other types; both
// return false without touching error, which is set only when the step fails.
bool MCaseReader::BirthYearRange(int& lowest, int& highest, std::string* error) {
    if (!db_) return Fail(error, kOpenFailed);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "select min(dateY), max(dateY) from case_data;", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return Fail(error, sqlite3_errmsg(db_));
    }
    const int rc = sqlite3_step(st);
    const bool ok = rc == SQLITE_ROW && sqlite3_column_type(st, 0) == SQLITE_INTEGER &&
                    sqlite3_column_type(st, 1) == SQLITE_INTEGER;
    if (ok) {
        lowest = sqlite3_column_int(st, 0);
        highest = sqlite3_column_int(st, 1);
    } else if (rc != SQLITE_ROW) {
        Fail(error, sqlite3_errmsg(db_));
    }
    sqlite3_finalize(st);
    return ok;
}

// Categories come from the className column of the first row of case_extra, split by SplitFields.
// A table with no row returns false with its own message; list stays empty on every failure.
bool MCaseReader::ReadCategories(std::vector<std::string>& list, std::string* error) {
    list.clear();
    if (!db_) return Fail(error, kOpenFailed);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "select className from case_extra;", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return Fail(error, Reason(db_));
    }
    const int rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW;
    if (ok)
        list = cv::SplitFields(ColumnText(st, 0));
    else
        Fail(error, rc == SQLITE_DONE ? std::string(kCategoriesUnreadable) : Reason(db_));
    sqlite3_finalize(st);
    return ok;
}

}  // namespace qorvel
