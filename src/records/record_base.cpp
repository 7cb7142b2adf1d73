#include "records/record_base.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "platform/program_folder.h"
#include "records/case_name.h"
#include "records/case_values.h"
#include "records/categories.h"
#include "records/remark_file_name.h"
#include "records/remark_rtf.h"

namespace qorvel {

namespace fs = std::filesystem;
using sqlite_db::Connection;
using sqlite_db::Statement;
namespace cv = case_values;

namespace {

constexpr const char* kOpenFailed = "无法创建或者打开数据库！";
constexpr const char* kCaseTableFailed = "无法创建数据主表！";
constexpr const char* kExtraTableFailed = "无法创建额外表！";
constexpr const char* kExtraRowFailed = "无法往额外表写入数据！";
constexpr const char* kPrimaryIdUnreadable = "无法读取额外表的主键id！";
constexpr const char* kInsertFailed = "无法保存案例！";
constexpr const char* kPrimaryIdUnwritten = "无法更新主键id！";
constexpr const char* kUpdateFailed = "无法修改案例！";
constexpr const char* kDeleteFailed = "无法删除案例！";
constexpr const char* kRemarkFileUnwritten = "无法写入评语文件：";

constexpr const char* kBaseType = "birthData";
constexpr int kPlatformId = 0;
constexpr int kVerCode = 1000;

std::string InsertSql() {
    std::string sql = "insert into case_data values (";
    for (int i = 0; i < cv::kColumnCount; ++i) sql += i ? ",?" : "?";
    return sql + ");";
}

std::string UpdateSql() {
    std::string sql = "update case_data set ";
    for (int i = cv::kName; i < cv::kColumnCount; ++i) {
        if (i != cv::kName) sql += ", ";
        sql += cv::kColumnNames[i];
        sql += "=?";
    }
    return sql + " where id=?;";
}

// Binds values [first, kColumnCount) of a row to parameters 1, 2, ...
bool BindRow(Statement& st, const cv::Row& row, int first) {
    for (int i = first; i < cv::kColumnCount; ++i) {
        const cv::Value& v = row[i];
        bool ok = v.isInteger ? st.BindInt(i - first + 1, v.number) : st.BindText(i - first + 1, v.text);
        if (!ok) return false;
    }
    return true;
}

bool PathTaken(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

}  // namespace

// The case statements of one connection, prepared on first use.
struct MRecordBase::CaseStatements {
    explicit CaseStatements(sqlite3* conn) : db(conn) {}

    Statement& get(Statement& st, const std::string& sql) {
        if (!st) st.prepare(db, sql);
        st.reset();
        return st;
    }

    sqlite3* db;
    Statement insert, updateId, update, remove, read, savepoint, release, rollbackTo;
    // Column of each case_data column in the read's result (-1: missing).
    std::array<int, cv::kColumnCount> readColumns{};
    bool readMapped = false;
};

MRecordBase::MRecordBase() = default;

MRecordBase::~MRecordBase() {
    if (db) CloseDb(false);
}

std::string MRecordBase::DefaultDatabasePath() { return qorvel::ProgramFolder() + "dat/" + gDbName + ".db"; }

bool MRecordBase::SanitizeCaseName(std::string& text, int maxChars) { return qorvel::SanitizeCaseName(text, maxChars); }

bool MRecordBase::OpenSingle(Connection& conn, bool create) {
    if (conn.open(dbPath, create) == SQLITE_OK) return true;
    lastError = kOpenFailed;
    return false;
}

bool MRecordBase::BatchReady() {
    if (db) return true;
    lastError = kOpenFailed;
    return false;
}

// ---- opening and tables ----

int MRecordBase::OpenDatabase(const std::string& path, bool convertOld) {
    dbPath = path;
    exeDir = qorvel::ProgramFolder();
    std::error_code ec;
    fs::create_directories(RemarkFolder(), ec);

    bool ready;
    if (fs::exists(path, ec)) {
        if (!TableExists("case_data")) CreateCaseTable();
        if (!TableExists("case_extra")) CreateExtraTable();
        ready = true;
    } else {
        Connection conn;
        if (conn.open(dbPath, true) != SQLITE_OK) {
            lastError = kOpenFailed;
            ready = false;
        } else {
            // Both tables and the extra row come into being together or not at all.
            ready = conn.exec("begin") && CreateCaseTableOn(conn) && CreateExtraTableOn(conn);
            if (ready) ready = conn.exec("commit");
            if (!ready) conn.exec("rollback");
        }
    }
    if (ready) {
        int id = ReadPrimaryId();
        if (id == -1)
            ready = false;
        else
            primaryId = id;
    }
    if (!ready) return -1;
    return convertOld ? ConvertOldDatabase() : 0;
}

bool MRecordBase::TableExists(const std::string& table) {
    Connection conn;
    if (!OpenSingle(conn)) return false;
    Statement st(conn.get(), "select name from sqlite_master where type='table' and name=?;");
    if (!st) {
        lastError = conn.errorText();
        return false;
    }
    st.BindText(1, table);
    int rc = st.step();
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) lastError = conn.errorText();
    return false;
}

bool MRecordBase::CreateCaseTableOn(Connection& conn) {
    if (conn.exec(cv::CreateCaseTableSql().c_str())) return true;
    lastError = kCaseTableFailed;
    return false;
}

bool MRecordBase::CreateExtraTableOn(Connection& conn) {
    if (!conn.exec("savepoint extra_table")) {
        lastError = kExtraTableFailed;
        return false;
    }
    auto fail = [&](const char* message) {
        conn.exec("rollback to extra_table");
        conn.exec("release extra_table");
        lastError = message;
        return false;
    };
    if (!conn.exec("create table case_extra(PlatformId,verCode,primaryId,className,baseType);"))
        return fail(kExtraTableFailed);
    Statement st(conn.get(),
                 "insert into case_extra(PlatformId,verCode,primaryId,className,baseType) values (?, ?, ?, ?, ?);");
    bool ok = st && st.BindInt(1, kPlatformId) && st.BindInt(2, kVerCode) && st.BindInt(3, primaryId) &&
              st.BindText(4, JoinCategories(DefaultCategories())) && st.BindText(5, kBaseType) && st.run();
    if (!ok) return fail(kExtraRowFailed);
    if (!conn.exec("release extra_table")) return fail(kExtraRowFailed);
    return true;
}

bool MRecordBase::CreateCaseTable() {
    Connection conn;
    if (!OpenSingle(conn, true)) return false;
    return CreateCaseTableOn(conn);
}

bool MRecordBase::CreateExtraTable() {
    Connection conn;
    if (!OpenSingle(conn, true)) return false;
    return CreateExtraTableOn(conn);
}

int MRecordBase::ReadPrimaryId() {
    Connection conn;
    if (!OpenSingle(conn)) return -1;
    Statement st(conn.get(), "select primaryId from case_extra");
    if (!st) {
        lastError = conn.errorText();
        return -1;
    }
    int rc = st.step();
    if (rc == SQLITE_ROW) {
        auto n = cv::ParseInteger(st.text(0));
        if (n && *n >= 0 && *n <= INT32_MAX) return static_cast<int>(*n);
        lastError = kPrimaryIdUnreadable;
        return -1;
    }
    lastError = rc == SQLITE_DONE ? kPrimaryIdUnreadable : conn.errorText();
    return -1;
}

bool MRecordBase::CheckBaseType(const std::string& expected) {
    Connection conn;
    if (!OpenSingle(conn)) return false;
    Statement st(conn.get(), "select baseType from case_extra;");
    if (!st) {
        lastError = conn.errorText();
        return false;
    }
    int rc = st.step();
    if (rc == SQLITE_ROW) return !st.isNull(0) && st.text(0) == expected;
    if (rc != SQLITE_DONE) lastError = conn.errorText();
    return false;
}

// ---- batches ----

int MRecordBase::OpenDb() {
    if (db) return SQLITE_MISUSE;  // a batch is already open; it stays as it is
    int rc = db.open(dbPath, false);
    if (rc != SQLITE_OK) {
        lastError = kOpenFailed;
        return rc;
    }
    if (!db.exec("begin")) {
        rc = sqlite3_errcode(db.get());
        lastError = kOpenFailed;
        db.close();
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    }
    batch_ = std::make_unique<CaseStatements>(db.get());
    return SQLITE_OK;
}

bool MRecordBase::CloseDb(bool commit) {
    if (!db) return false;
    batch_.reset();
    bool ok = commit ? db.exec("commit") : db.exec("rollback");
    if (!ok) {
        lastError = db.errorText();
        db.exec("rollback");
    }
    db.close();
    return ok;
}

// ---- cases ----

int MRecordBase::InsertOn(Connection& conn, CaseStatements& st, TRecordData& rec) {
    Statement& begin = st.get(st.savepoint, "savepoint case_insert");
    if (begin.step() != SQLITE_DONE) {
        lastError = kInsertFailed;
        return -1;
    }
    auto fail = [&](const char* message) {
        st.get(st.rollbackTo, "rollback to case_insert").step();
        st.get(st.release, "release case_insert").step();
        lastError = message;
        return -1;
    };

    const int newId = primaryId + 1;
    cv::Row row = cv::RecordToValues(rec);
    row[cv::kId].number = newId;
    Statement& ins = st.get(st.insert, InsertSql());
    if (!ins || !BindRow(ins, row, cv::kId) || ins.step() != SQLITE_DONE) return fail(kInsertFailed);

    Statement& upd = st.get(st.updateId, "update case_extra set primaryId=?;");
    if (!upd || !upd.BindInt(1, newId) || upd.step() != SQLITE_DONE || sqlite3_changes(conn.get()) == 0)
        return fail(kPrimaryIdUnwritten);

    if (st.get(st.release, "release case_insert").step() != SQLITE_DONE) return fail(kInsertFailed);
    primaryId = newId;
    rec.id = newId;
    return newId;
}

int MRecordBase::InsertCase(TRecordData& rec) {
    Connection conn;
    if (!OpenSingle(conn)) return -1;
    CaseStatements st(conn.get());
    return InsertOn(conn, st, rec);
}

int MRecordBase::InsertCaseInOpenDb(TRecordData& rec) {
    if (!BatchReady()) return -1;
    return InsertOn(db, *batch_, rec);
}

bool MRecordBase::UpdateOn(CaseStatements& st, int id, const TRecordData& rec) {
    Statement& upd = st.get(st.update, UpdateSql());
    bool ok = upd && BindRow(upd, cv::RecordToValues(rec), cv::kName) && upd.BindInt(cv::kColumnCount, id) &&
              upd.step() == SQLITE_DONE && sqlite3_changes(st.db) > 0;
    if (!ok) lastError = kUpdateFailed;
    return ok;
}

bool MRecordBase::UpdateCase(int id, const TRecordData& rec) {
    Connection conn;
    if (!OpenSingle(conn)) return false;
    CaseStatements st(conn.get());
    return UpdateOn(st, id, rec);
}

bool MRecordBase::UpdateCaseInOpenDb(int id, const TRecordData& rec) {
    return BatchReady() && UpdateOn(*batch_, id, rec);
}

bool MRecordBase::DeleteOn(CaseStatements& st, int id) {
    Statement& del = st.get(st.remove, "delete from case_data where id = ?;");
    bool ok = del && del.BindInt(1, id) && del.step() == SQLITE_DONE && sqlite3_changes(st.db) > 0;
    if (!ok) lastError = kDeleteFailed;
    return ok;
}

bool MRecordBase::DeleteCase(int id) {
    Connection conn;
    if (!OpenSingle(conn)) return false;
    CaseStatements st(conn.get());
    return DeleteOn(st, id);
}

bool MRecordBase::DeleteCaseInOpenDb(int id) { return BatchReady() && DeleteOn(*batch_, id); }

bool MRecordBase::ReadOn(Connection& conn, CaseStatements& st, int id, TRecordData& rec) {
    Statement& read = st.get(st.read, "select * from case_data where id=?;");
    if (!read) {
        lastError = conn.errorText();
        return false;
    }
    if (!st.readMapped) {
        st.readColumns.fill(-1);
        for (int c = 0; c < read.columnCount(); ++c) {
            const char* name = sqlite3_column_name(read.get(), c);
            for (int k = 0; k < cv::kColumnCount; ++k)
                if (name && st.readColumns[k] < 0 && strcasecmp(name, cv::kColumnNames[k]) == 0) st.readColumns[k] = c;
        }
        st.readMapped = true;
    }
    read.BindInt(1, id);
    int rc = read.step();
    if (rc == SQLITE_ROW) {
        std::array<std::optional<std::string_view>, cv::kColumnCount> values;
        for (int k = 0; k < cv::kColumnCount; ++k) {
            int c = st.readColumns[k];
            if (c >= 0 && !read.isNull(c)) values[k] = read.text(c);
        }
        cv::RecordFromValues(values, rec);
        read.reset();
        return true;
    }
    if (rc != SQLITE_DONE) lastError = conn.errorText();
    read.reset();
    return false;
}

bool MRecordBase::ReadCase(int id, TRecordData& rec) {
    Connection conn;
    if (!OpenSingle(conn)) return false;
    CaseStatements st(conn.get());
    return ReadOn(conn, st, id, rec);
}

bool MRecordBase::ReadCaseInOpenDb(int id, TRecordData& rec) { return BatchReady() && ReadOn(db, *batch_, id, rec); }

// ---- comment files ----

std::string MRecordBase::RemarkFolder() const { return exeDir + gDbName + "_f/"; }

std::string MRecordBase::RemarkFilePath(const std::string& remarkFile) const {
    if (!IsPlainRemarkFileName(remarkFile)) return {};
    return RemarkFolder() + remarkFile + ".rtf";
}

std::string MRecordBase::MakeRemarkFileName(const TRecordData& rec, std::string& remarkFile,
                                            const std::vector<std::string>& taken) const {
    const std::string base = RemarkBaseName(rec.info);
    std::string candidate = base;
    for (int n = 0;; ++n) {
        bool inUse = std::find(taken.begin(), taken.end(), candidate) != taken.end();
        if (!inUse && !PathTaken(RemarkFilePath(candidate))) break;
        candidate = base + "_" + std::to_string(n);
    }
    remarkFile = candidate;
    return RemarkFilePath(candidate);
}

std::string MRecordBase::MakeRemarkFileName(const TRecordData& rec, std::string& remarkFile) const {
    return MakeRemarkFileName(rec, remarkFile, {});
}

std::string MRecordBase::RemarkPathOfCase(TRecordData& rec) {
    if (IsPlainRemarkFileName(rec.remarkFile)) return RemarkFilePath(rec.remarkFile);
    std::string fresh;
    std::string path = MakeRemarkFileName(rec, fresh);
    rec.remarkFile = fresh;
    if (rec.id > 0) {
        bool stored = InBatch() ? UpdateCaseInOpenDb(rec.id, rec) : UpdateCase(rec.id, rec);
        if (!stored) return {};
    }
    return path;
}

bool MRecordBase::WriteMissingRemarkFiles() {
    const int maxId = ReadPrimaryId();
    if (maxId == -1) return false;
    if (OpenDb() != SQLITE_OK) return false;
    std::string unwritten;
    for (int id = 1; id <= maxId; ++id) {
        TRecordData rec;
        if (!ReadCaseInOpenDb(id, rec)) continue;
        std::string path = RemarkPathOfCase(rec);
        if (path.empty()) {
            if (unwritten.empty()) unwritten = rec.info.Name;
            continue;
        }
        if (PathTaken(path)) continue;
        if (!WriteRemarkFile(path, rec.remarkText) && unwritten.empty()) unwritten = path;
    }
    bool committed = CloseDb();
    if (!unwritten.empty()) {
        lastError = kRemarkFileUnwritten + unwritten;
        return false;
    }
    return committed;
}

}  // namespace qorvel
