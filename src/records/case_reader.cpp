#include "records/case_reader.h"

#include <strings.h>

#include <optional>
#include <string_view>

#include "records/case_values.h"
#include "records/sqlite_connection.h"

namespace qorvel {

namespace cv = case_values;

namespace {

constexpr const char* kOpenFailed = "无法创建或者打开数据库！";
constexpr const char* kCategoriesUnreadable = "无法读取案例类别！";

std::string_view ColumnText(sqlite3_stmt* st, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st, column))) : std::string_view();
}

}  // namespace

bool MCaseReader::Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

bool MCaseReader::Open(const std::string& dbPath, std::string* error) {
    Close();
    // Read-only and without creating: a missing file is an error, never a new one.
    if (sqlite3_open_v2(dbPath.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        Close();
        return Fail(error, kOpenFailed);
    }
    sqlite3_busy_timeout(db_, sqlite_db::kBusyTimeoutMs);
    // The read transaction starts with the first statement; "begin" keeps it
    // open for the whole batch.
    if (sqlite3_exec(db_, "begin", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "select * from case_data where id=?;", -1, &read_, nullptr) != SQLITE_OK) {
        Close();
        return Fail(error, kOpenFailed);
    }
    columns_.assign(cv::kColumnCount, -1);
    for (int c = 0; c < sqlite3_column_count(read_); ++c) {
        const char* name = sqlite3_column_name(read_, c);
        for (int k = 0; k < cv::kColumnCount; ++k)
            if (name && columns_[k] < 0 && strcasecmp(name, cv::kColumnNames[k]) == 0) columns_[k] = c;
    }
    return true;
}

void MCaseReader::Close() {
    sqlite3_finalize(read_);
    read_ = nullptr;
    if (db_) {
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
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
        Fail(error, sqlite3_errmsg(db_));
        sqlite3_reset(read_);
        return Read::kFailed;
    }
    std::array<std::optional<std::string_view>, cv::kColumnCount> values;
    for (int k = 0; k < cv::kColumnCount; ++k) {
        const int c = columns_[k];
        if (c >= 0 && sqlite3_column_type(read_, c) != SQLITE_NULL) values[k] = ColumnText(read_, c);
    }
    cv::RecordFromValues(values, rec);
    sqlite3_reset(read_);
    return Read::kRow;
}

bool MCaseReader::ReadCategories(std::vector<std::string>& list, std::string* error) {
    list.clear();
    if (!db_) return Fail(error, kOpenFailed);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "select className from case_extra;", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return Fail(error, sqlite3_errmsg(db_));
    }
    const int rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW;
    if (ok)
        list = cv::SplitFields(ColumnText(st, 0));
    else
        Fail(error, rc == SQLITE_DONE ? kCategoriesUnreadable : sqlite3_errmsg(db_));
    sqlite3_finalize(st);
    return ok;
}

}  // namespace qorvel
