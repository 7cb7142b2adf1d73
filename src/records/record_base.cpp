#include "records/record_base.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/program_folder.h"
#include "records/case_name.h"
#include "records/case_values.h"
#include "records/categories.h"
#include "records/database_errors.h"
#include "records/remark_file_batch.h"
#include "records/remark_rtf.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel {

namespace fs = std::filesystem;
using sqlite_db::Connection;
using sqlite_db::Statement;
namespace cv = case_values;

namespace {

QORVEL_TEXT_USES(kCaseStoreLockTexts, StringIds(text_id::LockFileNotAFile, text_id::NoLockNoStore));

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
constexpr const char* kUnavailable = "无法打开案例库，本次运行不能读取或保存案例。";
constexpr const char* kDamaged =
    "案例数据库文件已损坏，部分案例可能已经读不出来。为免损坏扩大，不能再往这个文件里保存或修改案例。";
constexpr const char* kWritesRefused =
    "案例数据库文件已损坏，为免损坏扩大，不能再往里保存或修改案例。请用“整理数据”里的“打扫数据”把能读出的案例移到"
    "新的数据库文件。";
constexpr const char* kReadOnly = "案例库以只读方式打开，不能保存或修改案例。";
constexpr const char* kBackupFailed = "无法备份案例数据库文件：";
constexpr const char* kOtherCopyRunning = "软件的另一个窗口还开着，请先关闭那个窗口，再进行此操作！";
constexpr const char* kOtherCopyAtWork = "软件的另一个窗口正在处理案例数据，处理完之前不能读取或保存案例。";
constexpr const char* kOtherProgramAtWork =
    "案例数据库正被其他程序占用，它放开之前不能读取或保存案例；放开后软件会自动打开案例库。";
constexpr const char* kNoFolderLock = "无法使用案例数据的文件锁：";
constexpr const char* kNoFolderLockRefusal =
    "无法使用案例数据的文件锁，软件无法知道另一个窗口是否正在使用这些案例，此操作不能进行！";
// How long a start waits for another copy's command on the case data as a whole.
constexpr int kStartWaitMs = 30000;
// How long a start that does not wait looks for a gap between another
// program's saves before it calls the file busy.
constexpr int kStartLookMs = 100;
// How long a command on the case data as a whole waits for another
// program's write to end before it is refused: a save takes far less.
constexpr int kStoreProbeMs = 500;
QORVEL_TEXT_USES(kWholeStoreTexts, StringIds(text_id::StoreHeldByOtherProgram, text_id::StoreHeldByOtherProgram));
constexpr const char* kBatchLost = "案例数据库操作失败，本次的改动没有保存。";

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

// The text with each "%s" replaced by the next of the paths.
std::string WithPaths(std::string text, std::initializer_list<std::string_view> paths) {
    size_t at = 0;
    for (std::string_view path : paths) {
        at = text.find("%s", at);
        if (at == std::string::npos) break;
        text.replace(at, 2, path);
        at += path.size();
    }
    return text;
}

bool IsBusy(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }

// The result of "pragma quick_check" on one line.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

// Syncs a file (or a folder) to the disk.
bool SyncPath(const std::string& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// The case statements of the connection, prepared on first use.
struct MRecordBase::CaseStatements {
    explicit CaseStatements(sqlite3* conn) : db(conn) {}

    Statement& get(Statement& st, const std::string& sql) {
        if (!st) st.prepare(db, sql);
        st.reset();
        return st;
    }

    sqlite3* db;
    Statement insert, nextId, updateId, update, remove, read, savepoint, release, rollbackTo;
    // Column of each case_data column in the read's result (-1: missing).
    std::array<int, cv::kColumnCount> readColumns{};
    bool readMapped = false;
};

MRecordBase::MRecordBase() = default;

MRecordBase::~MRecordBase() { CloseConnection(); }

std::string MRecordBase::DefaultDatabasePath() { return qorvel::ProgramFolder() + "dat/" + gDbName + ".db"; }

bool MRecordBase::SanitizeCaseName(std::string& text, int maxChars) { return qorvel::SanitizeCaseName(text, maxChars); }

// ---- the connection and failures ----

bool MRecordBase::OpenConnection(sqlite_db::OpenMode mode) {
    CloseConnection();
    if (conn_.open(dbPath, mode) != SQLITE_OK) {
        lastError = kOpenFailed;
        unavailable_ = kOpenFailed;
        return false;
    }
    conn_.SetBusyTimeout(busyWaitMs_);
    st_ = std::make_unique<CaseStatements>(conn_.get());
    unavailable_.clear();
    return true;
}

void MRecordBase::CloseConnection() {
    if (inBatch_) conn_.exec("rollback");
    inBatch_ = false;
    st_.reset();
    conn_.close();
}

void MRecordBase::NoteFailure(int code) {
    if (IsDatabaseDamage(code) && !readOnly_) {
        if (!damaged_) writesRefused_ = true;
        damaged_ = true;
    }
}

void MRecordBase::Fail(const char* message) {
    const int code = conn_.errorCode();
    NoteFailure(code);
    lastError = WithDatabaseReason(message, code, conn_.errorText());
    if (inBatch_ && batchFailure_.empty()) batchFailure_ = lastError;
}

void MRecordBase::FailQuery() {
    const int code = conn_.errorCode();
    NoteFailure(code);
    lastError = DatabaseFailureText(code, conn_.errorText());
    if (inBatch_ && batchFailure_.empty()) batchFailure_ = lastError;
}

bool MRecordBase::BatchLost() const { return inBatch_ && conn_ && sqlite3_get_autocommit(conn_.get()) != 0; }

void MRecordBase::FailLostBatch() { lastError = batchFailure_.empty() ? kBatchLost : batchFailure_; }

bool MRecordBase::Usable() {
    // A file deleted or replaced under the open connection is not written
    // through it: the operation works on the file now at the path, or fails.
    if (conn_ && !inBatch_ && conn_.FileMoved())
        OpenConnection(readOnly_ ? sqlite_db::OpenMode::kReadOnly : sqlite_db::OpenMode::kReadWrite);
    if (conn_) return true;
    lastError = unavailable_.empty() ? kOpenFailed : unavailable_;
    return false;
}

std::string MRecordBase::WriteRefusal() const {
    if (!folderLockMissing_.empty()) return WithPaths(LoadStr(text_id::NoLockWritesRefused), {LockPath()});
    return readOnly_ ? kReadOnly : kWritesRefused;
}

bool MRecordBase::Writable() {
    if (!Usable()) return false;
    if (readOnly_ || writesRefused_) {
        lastError = WriteRefusal();
        return false;
    }
    return true;
}

bool MRecordBase::BatchReady() {
    // A failure such as a full disk makes SQLite roll the whole batch back;
    // nothing more goes into it (a write would be committed on its own), and
    // its end reports that first failure.
    if (BatchLost()) {
        FailLostBatch();
        return false;
    }
    if (inBatch_) return true;
    lastError = unavailable_.empty() ? kOpenFailed : unavailable_;
    return false;
}

bool MRecordBase::BatchWritable() {
    if (!BatchReady()) return false;
    if (readOnly_ || writesRefused_ || !batchWrites_) {
        lastError = WriteRefusal();
        return false;
    }
    return true;
}

// Reads every page of the file once. A file held by another program or that
// is no database closes the object; a damaged one stays open with writes
// refused.
bool MRecordBase::CheckFile(int* failure) {
    std::string damage;
    {
        Statement st(conn_.get(), "pragma quick_check(1);");
        const int rc = st ? st.step() : conn_.errorCode();
        if (rc == SQLITE_ROW && st.text(0) == "ok") return true;
        if (failure) *failure = rc == SQLITE_ROW ? SQLITE_CORRUPT : conn_.errorCode();
        if (rc == SQLITE_ROW)
            damage = OneLine(st.text(0));
        else if (conn_.errorCode() == SQLITE_CORRUPT)
            damage = conn_.errorText();
    }
    if (!damage.empty()) {
        // An object that may not write at all has nothing to back up first.
        damaged_ = true;
        writesRefused_ = !readOnly_;
        lastError = std::string(kDamaged) + "（" + damage + "）";
        return false;
    }
    const std::string why = WithDatabaseReason(kUnavailable, conn_.errorCode(), conn_.errorText());
    CloseConnection();
    unavailable_ = lastError = why;
    return false;
}

bool MRecordBase::BackUpDamagedFile(std::string* backupPath, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    if (dbPath.empty()) return fail(kOpenFailed);
    if (readOnly_) return fail(WriteRefusal());
    std::error_code ec;
    std::string target = dbPath + ".damaged";
    for (int n = 1; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n)
        target = dbPath + ".damaged" + std::to_string(n);
    if (!fs::copy_file(dbPath, target, fs::copy_options::none, ec))
        return fail(std::string(kBackupFailed) + target + "（" + ec.message() + "）");
    if (!SyncPath(target, false) || !SyncPath(fs::path(target).parent_path().string(), true))
        return fail(std::string(kBackupFailed) + target);
    // Writes stay refused: a file whose pages are damaged may spread the
    // damage over good cases with every write. Compaction moves what can be
    // read into a new file.
    damagedBackup_ = target;
    if (backupPath) *backupPath = target;
    return true;
}

// ---- opening and tables ----

int MRecordBase::OpenDatabase(const std::string& path, bool convertOld) { return OpenStore(path, convertOld, false); }

int MRecordBase::TryOpenDatabase(const std::string& path, bool convertOld) {
    return OpenStore(path, convertOld, false, false);
}

MRecordBase::Join MRecordBase::JoinFolderLock(bool wait) {
    // Without the lock (its files can neither be made nor read) nothing tells
    // whether another copy runs: the object never acts as if alone.
    folderLockMissing_.clear();
    std::string why;
    if (!lock_.Open(LockPath(), &why)) {
        folderLockMissing_ = kNoFolderLock + why + LoadStr(text_id::NoLockEffect);
        return Join::kNoLock;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait ? kStartWaitMs : 0);
    for (;;) {
        if (lock_.TryExclusive()) return Join::kAlone;
        if (lock_.TryShared()) return Join::kShared;
        // Another copy runs a command on the case data as a whole: this copy
        // opens what the command leaves, once it has ended.
        if (std::chrono::steady_clock::now() >= deadline) return Join::kBusy;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool MRecordBase::BeginWholeStoreCommand() {
    // Waiting for another copy's command: the folder is that copy's.
    if (busy_ == Busy::kOtherCopy) {
        lastError = unavailable_;
        return false;
    }
    if (!folderLockMissing_.empty()) {
        lastError = kNoFolderLockRefusal;
        return false;
    }
    if (lock_.IsOpen() && !lock_.TryExclusive()) {
        lastError = kOtherCopyRunning;
        return false;
    }
    // Nor while another program holds the file: the command is refused before
    // it asks anything or changes anything.
    if (!inBatch_ && StoreHeldElsewhere()) {
        EndWholeStoreCommand();
        return false;
    }
    return true;
}

bool MRecordBase::StoreHeldElsewhere() {
    Connection probe;
    // No file (yet), or one SQLite cannot open: nobody holds it, and the
    // command meets the failure itself.
    if (dbPath.empty() || probe.open(dbPath, sqlite_db::OpenMode::kReadWrite) != SQLITE_OK) return false;
    probe.SetBusyTimeout(kStoreProbeMs);
    if (probe.exec("begin immediate")) {
        probe.exec("rollback");
        return false;
    }
    const int code = probe.errorCode();
    if (code != SQLITE_BUSY && code != SQLITE_LOCKED) return false;
    lastError = LoadStr(text_id::StoreHeldByOtherProgram);
    return true;
}

void MRecordBase::EndWholeStoreCommand() {
    if (lock_.Held() == FolderLock::State::kExclusive) lock_.BackToShared();
}

bool MRecordBase::MayRunWholeStoreCommand() {
    if (!BeginWholeStoreCommand()) return false;
    EndWholeStoreCommand();
    return true;
}

int MRecordBase::OpenStore(const std::string& path, bool convertOld, bool scratch, bool wait) {
    CloseConnection();
    dbPath = path;
    exeDir = qorvel::ProgramFolder();
    readOnly_ = damaged_ = writesRefused_ = false;
    damagedBackup_.clear();
    std::error_code ec;
    // A start that tried before keeps what it finished then to tell.
    if (busy_ == Busy::kNone) recoveryNotice_.clear();
    busy_ = Busy::kNone;
    // Alone, the object carries out what another copy left: a whole-database
    // command a kill interrupted (finished or rolled back first) and an old
    // case file. While another copy runs, its journal may be its command at
    // work, and is left alone.
    lock_.Close();
    folderLockMissing_.clear();
    const Join join = scratch ? Join::kShared : JoinFolderLock(wait);
    if (join == Join::kBusy) {
        // Another copy's command holds the folder: nothing of it is opened or
        // read before that command has ended.
        busy_ = Busy::kOtherCopy;
        unavailable_ = lastError = kOtherCopyAtWork;
        return wait ? -1 : kBusy;
    }
    if (join == Join::kNoLock) {
        // Without the lock another copy may be restoring, compacting or
        // deleting everything at any moment, and nothing tells this copy: a
        // save would land in a file that is about to be replaced. The copy
        // only reads, and not at all while a journal of a command is left
        // (a command at work, or one a kill interrupted, which only a copy
        // holding the lock may finish).
        std::string why;
        if (PathTaken(JournalPath()))
            why = WithPaths(LoadStr(text_id::NoLockJournalLeft), {LockPath(), JournalPath()});
        else if (!fs::exists(path, ec))
            // A missing folder makes neither a lock nor a store.
            why = fs::is_directory(fs::path(path).parent_path(), ec)
                      ? WithPaths(LoadStr(text_id::NoLockNoStore), {LockPath()})
                      : std::string(kOpenFailed);
        if (!why.empty()) {
            unavailable_ = lastError = why;
            return -1;
        }
        readOnly_ = true;
    } else {
        fs::create_directories(RemarkFolder(), ec);
    }
    const bool alone = join == Join::kAlone;
    struct Shared {
        FolderLock& lock;
        ~Shared() {
            if (lock.Held() == FolderLock::State::kExclusive) lock.BackToShared();
        }
    } shared{lock_};
    Repair repair;
    if (alone && !FinishInterruptedCommand(repair)) {
        unavailable_ = lastError;
        return -1;
    }

    // A start that does not wait looks only a moment for a gap at each of its
    // steps; the object waits as long as it always does from then on.
    struct BusyWait {
        Connection& conn;
        int ms;
        ~BusyWait() { conn.SetBusyTimeout(ms); }
    } busyWait{conn_, busyWaitMs_};
    bool ready;
    if (fs::exists(path, ec)) {
        // Another program saving at this moment holds the file for a moment
        // only: the check waits for it as long as a save would.
        if (!OpenConnection(readOnly_ ? sqlite_db::OpenMode::kReadOnly : sqlite_db::OpenMode::kReadWrite)) return -1;
        if (!wait) conn_.SetBusyTimeout(kStartLookMs);
        int failure = SQLITE_OK;
        const bool checked = CheckFile(&failure);
        if (!checked && !damaged_) {
            if (wait || !IsBusy(failure)) return -1;
            return Held(failure);
        }
        if (!damaged_ && !readOnly_) {
            if (!TableExists("case_data")) CreateCaseTable();
            if (!TableExists("case_extra")) CreateExtraTable();
        }
        ready = true;
    } else {
        if (!OpenConnection(sqlite_db::OpenMode::kCreate)) return -1;
        // Both tables and the extra row come into being together or not at all.
        if (!conn_.exec("begin")) {
            Fail(kOpenFailed);
            ready = false;
        } else {
            ready = CreateCaseTableOn() && CreateExtraTableOn();
            if (ready && !conn_.exec("commit")) {
                Fail(kOpenFailed);
                ready = false;
            }
            if (!ready) conn_.exec("rollback");
        }
    }
    if (damaged_) {
        const std::string message = lastError;
        int id = ReadPrimaryId();
        if (id != -1) primaryId = id;
        lastError = message;
        return -1;
    }
    if (ready) {
        int id = ReadPrimaryId();
        // A start that does not wait finds the file held again a moment
        // after its check: it is busy, not failed.
        if (id == -1 && !wait && IsBusy(conn_.errorCode())) return Held(conn_.errorCode());
        if (id == -1)
            ready = false;
        else
            primaryId = id;
    }
    if (!ready) return -1;
    // What follows writes, and waits as a save does.
    conn_.SetBusyTimeout(busyWaitMs_);
    if (repair.pending) FinishRepair(repair);
    if (!convertOld || !alone) return 0;
    const int converted = ConvertOldDatabase();
    // Held again before the conversion could look: the next try converts.
    if (converted == -1 && !wait && IsBusy(conn_.errorCode())) return Held(conn_.errorCode());
    return converted;
}

int MRecordBase::Held(int failure) {
    // A copy of the program whose batch holds the file marks it so; anything
    // else holding it is another program.
    const bool copy = lock_.OtherWriting();
    CloseConnection();
    busy_ = copy ? Busy::kOtherCopy : Busy::kOtherProgram;
    unavailable_ = lastError =
        copy ? std::string(kOtherCopyAtWork) : std::string(kOtherProgramAtWork) + "（" + sqlite3_errstr(failure) + "）";
    return kBusy;
}

std::string MRecordBase::WhyClosed() const {
    if (IsOpen()) return {};
    return unavailable_.empty() ? kOpenFailed : unavailable_;
}

int MRecordBase::OpenDatabaseForReading(const std::string& path) {
    CloseConnection();
    lock_.Close();
    folderLockMissing_.clear();
    dbPath = path;
    exeDir = qorvel::ProgramFolder();
    readOnly_ = true;
    damaged_ = writesRefused_ = false;
    if (!OpenConnection(sqlite_db::OpenMode::kReadOnly)) return -1;
    int id = ReadPrimaryId();
    if (id == -1) {
        const std::string why = lastError;
        CloseConnection();
        unavailable_ = lastError = why;
        return -1;
    }
    primaryId = id;
    return 0;
}

bool MRecordBase::TableExists(const std::string& table) {
    if (!Usable()) return false;
    Statement st(conn_.get(), "select name from sqlite_master where type='table' and name=?;");
    if (!st) {
        FailQuery();
        return false;
    }
    st.BindText(1, table);
    int rc = st.step();
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) FailQuery();
    return false;
}

bool MRecordBase::CreateCaseTableOn() {
    if (conn_.exec(cv::CreateCaseTableSql().c_str())) return true;
    Fail(kCaseTableFailed);
    return false;
}

bool MRecordBase::CreateExtraTableOn() {
    if (!conn_.exec("savepoint extra_table")) {
        Fail(kExtraTableFailed);
        return false;
    }
    auto fail = [&](const char* message) {
        Fail(message);
        conn_.exec("rollback to extra_table");
        conn_.exec("release extra_table");
        return false;
    };
    if (!conn_.exec("create table case_extra(PlatformId,verCode,primaryId,className,baseType);"))
        return fail(kExtraTableFailed);
    Statement st(conn_.get(),
                 "insert into case_extra(PlatformId,verCode,primaryId,className,baseType) values (?, ?, ?, ?, ?);");
    bool ok = st && st.BindInt(1, kPlatformId) && st.BindInt(2, kVerCode) && st.BindInt(3, primaryId) &&
              st.BindText(4, JoinCategories(DefaultCategories())) && st.BindText(5, kBaseType) && st.run();
    if (!ok) return fail(kExtraRowFailed);
    if (!conn_.exec("release extra_table")) return fail(kExtraRowFailed);
    return true;
}

bool MRecordBase::CreateCaseTable() { return Writable() && CreateCaseTableOn(); }

bool MRecordBase::CreateExtraTable() { return Writable() && CreateExtraTableOn(); }

int MRecordBase::ReadPrimaryId() {
    if (!Usable()) return -1;
    Statement st(conn_.get(), "select primaryId from case_extra");
    if (!st) {
        FailQuery();
        return -1;
    }
    int rc = st.step();
    if (rc == SQLITE_ROW) {
        auto n = cv::ParseInteger(st.text(0));
        if (n && *n >= 0 && *n <= INT32_MAX) return static_cast<int>(*n);
        lastError = kPrimaryIdUnreadable;
        return -1;
    }
    if (rc == SQLITE_DONE)
        lastError = kPrimaryIdUnreadable;
    else
        FailQuery();
    return -1;
}

bool MRecordBase::CheckBaseType(const std::string& expected) {
    if (!Usable()) return false;
    Statement st(conn_.get(), "select baseType from case_extra;");
    if (!st) {
        FailQuery();
        return false;
    }
    int rc = st.step();
    if (rc == SQLITE_ROW) return !st.isNull(0) && st.text(0) == expected;
    if (rc != SQLITE_DONE) FailQuery();
    return false;
}

// ---- batches ----

int MRecordBase::OpenDb(bool forWriting) {
    if (inBatch_) return SQLITE_MISUSE;  // a batch is already open; it stays as it is
    if (!Usable()) return SQLITE_CANTOPEN;
    // A batch that may write takes the write lock at once, so that the ids it
    // reads stay its own until it ends; a batch that only reads waits for no
    // writer but one that is committing at that moment.
    const bool write = forWriting && !readOnly_ && !writesRefused_;
    if (!conn_.exec(write ? "begin immediate" : "begin")) {
        const int rc = conn_.errorCode();
        Fail(kOpenFailed);
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    }
    inBatch_ = true;
    batchWrites_ = write;
    batchFailure_.clear();
    // Another copy that finds the file held while this batch writes tells the
    // user it waits for a copy of the program.
    if (write) lock_.MarkWriting(true);
    Statement st(conn_.get(), "select primaryId from case_extra");
    if (st && st.step() == SQLITE_ROW) {
        auto n = cv::ParseInteger(st.text(0));
        if (n && *n > primaryId && *n <= INT32_MAX) primaryId = static_cast<int>(*n);
    }
    return SQLITE_OK;
}

bool MRecordBase::CloseDb(bool commit) {
    if (!inBatch_) return false;
    lock_.MarkWriting(false);
    if (BatchLost()) {
        // Rolled back already by SQLite: there is nothing to commit, and
        // dropping it needs nothing more.
        inBatch_ = false;
        if (commit) FailLostBatch();
        return !commit;
    }
    inBatch_ = false;
    bool ok = commit ? conn_.exec("commit") : conn_.exec("rollback");
    if (!ok) {
        FailQuery();
        conn_.exec("rollback");
    }
    return ok;
}

// ---- cases ----

int MRecordBase::InsertOn(TRecordData& rec) {
    CaseStatements& st = *st_;
    Statement& begin = st.get(st.savepoint, "savepoint case_insert");
    if (begin.step() != SQLITE_DONE) {
        Fail(kInsertFailed);
        return -1;
    }
    auto fail = [&](const char* message) {
        Fail(message);
        st.get(st.rollbackTo, "rollback to case_insert").step();
        st.get(st.release, "release case_insert").step();
        return -1;
    };

    // The next id comes from the file, inside the transaction that writes it:
    // above the stored high-water mark and above every stored row, whoever
    // stored them.
    Statement& next =
        st.get(st.nextId, "select (select primaryId from case_extra), (select ifnull(max(id), 0) from case_data);");
    if (!next || next.step() != SQLITE_ROW) return fail(kInsertFailed);
    int64_t highest = primaryId;
    if (auto stored = cv::ParseInteger(next.text(0))) highest = std::max<int64_t>(highest, *stored);
    if (auto rows = cv::ParseInteger(next.text(1))) highest = std::max<int64_t>(highest, *rows);
    next.reset();
    if (highest >= INT32_MAX) return fail(kInsertFailed);
    const int newId = static_cast<int>(highest + 1);

    cv::Row row = cv::RecordToValues(rec);
    row[cv::kId].number = newId;
    Statement& ins = st.get(st.insert, InsertSql());
    if (!ins || !BindRow(ins, row, cv::kId) || ins.step() != SQLITE_DONE) return fail(kInsertFailed);

    Statement& upd = st.get(st.updateId, "update case_extra set primaryId=?;");
    if (!upd || !upd.BindInt(1, newId) || upd.step() != SQLITE_DONE || sqlite3_changes(conn_.get()) == 0)
        return fail(kPrimaryIdUnwritten);

    if (st.get(st.release, "release case_insert").step() != SQLITE_DONE) return fail(kInsertFailed);
    return newId;
}

int MRecordBase::InsertCase(TRecordData& rec) {
    if (inBatch_) return InsertCaseInOpenDb(rec);
    if (!Writable()) return -1;
    if (!conn_.exec("begin immediate")) {
        Fail(kInsertFailed);
        return -1;
    }
    const int id = InsertOn(rec);
    if (id == -1 || !conn_.exec("commit")) {
        if (id != -1) Fail(kInsertFailed);
        conn_.exec("rollback");
        return -1;
    }
    primaryId = id;
    rec.id = id;
    return id;
}

int MRecordBase::InsertCaseInOpenDb(TRecordData& rec) {
    if (!BatchWritable()) return -1;
    const int id = InsertOn(rec);
    if (id == -1) return -1;
    primaryId = id;
    rec.id = id;
    return id;
}

bool MRecordBase::UpdateOn(int id, const TRecordData& rec) {
    CaseStatements& st = *st_;
    Statement& upd = st.get(st.update, UpdateSql());
    bool ok = upd && BindRow(upd, cv::RecordToValues(rec), cv::kName) && upd.BindInt(cv::kColumnCount, id) &&
              upd.step() == SQLITE_DONE && sqlite3_changes(st.db) > 0;
    if (!ok) Fail(kUpdateFailed);
    upd.reset();
    return ok;
}

bool MRecordBase::UpdateCase(int id, const TRecordData& rec) { return Writable() && UpdateOn(id, rec); }

bool MRecordBase::UpdateCaseInOpenDb(int id, const TRecordData& rec) { return BatchWritable() && UpdateOn(id, rec); }

bool MRecordBase::DeleteOn(int id) {
    CaseStatements& st = *st_;
    Statement& del = st.get(st.remove, "delete from case_data where id = ?;");
    bool ok = del && del.BindInt(1, id) && del.step() == SQLITE_DONE && sqlite3_changes(st.db) > 0;
    if (!ok) Fail(kDeleteFailed);
    del.reset();
    return ok;
}

bool MRecordBase::DeleteCase(int id) { return Writable() && DeleteOn(id); }

bool MRecordBase::DeleteCaseInOpenDb(int id) { return BatchWritable() && DeleteOn(id); }

bool MRecordBase::ReadOn(int id, TRecordData& rec) {
    CaseStatements& st = *st_;
    Statement& read = st.get(st.read, "select * from case_data where id=?;");
    if (!read) {
        FailQuery();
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
        momentRead_ = cv::RecordFromValues(values, rec);
        read.reset();
        return true;
    }
    if (rc != SQLITE_DONE) FailQuery();
    read.reset();
    return false;
}

bool MRecordBase::ReadCase(int id, TRecordData& rec) { return Usable() && ReadOn(id, rec); }

bool MRecordBase::ReadCaseInOpenDb(int id, TRecordData& rec) { return BatchReady() && ReadOn(id, rec); }

// ---- comment files ----

std::string MRecordBase::RemarkFolder() const { return exeDir + gDbName + "_f/"; }

std::string MRecordBase::RemarkFilePath(const std::string& remarkFile) const {
    if (!IsPlainRemarkFileName(remarkFile)) return {};
    return RemarkFolder() + remarkFile + ".rtf";
}

RemarkNameAllocator MRecordBase::RemarkNames() const {
    return RemarkNameAllocator([this](const std::string& name) { return PathTaken(RemarkFilePath(name)); });
}

void MRecordBase::ReserveStoredRemarkNames(RemarkNameAllocator& names) {
    Statement st(conn_.get(), "select remarkFile from case_data;");
    while (st && st.step() == SQLITE_ROW) names.Reserve(std::string(st.text(0)));
}

std::string MRecordBase::MakeRemarkFileName(const TRecordData& rec, std::string& remarkFile) const {
    RemarkNameAllocator names = RemarkNames();
    remarkFile = names.Next(RemarkBaseName(rec.info));
    return RemarkFilePath(remarkFile);
}

std::string MRecordBase::RemarkPathOfCase(TRecordData& rec, RemarkNameAllocator& names) {
    if (IsPlainRemarkFileName(rec.remarkFile)) return RemarkFilePath(rec.remarkFile);
    rec.remarkFile = names.Next(RemarkBaseName(rec.info));
    if (rec.id > 0) {
        bool stored = InBatch() ? UpdateCaseInOpenDb(rec.id, rec) : UpdateCase(rec.id, rec);
        if (!stored) return {};
    }
    return RemarkFilePath(rec.remarkFile);
}

std::string MRecordBase::RemarkPathOfCase(TRecordData& rec) {
    RemarkNameAllocator names = RemarkNames();
    return RemarkPathOfCase(rec, names);
}

bool MRecordBase::WriteMissingRemarkFiles(int afterId, int* written) {
    if (written) *written = 0;
    if (!Writable()) return false;
    const int maxId = ReadPrimaryId();
    if (maxId == -1) return false;
    if (OpenDb() != SQLITE_OK) return false;
    RemarkNameAllocator names = RemarkNames();
    ReserveStoredRemarkNames(names);
    RemarkFileBatch files(RemarkFolder());
    std::string unwritten;
    for (int id = std::max(afterId, 0) + 1; id <= maxId; ++id) {
        TRecordData rec;
        if (!ReadCaseInOpenDb(id, rec)) continue;
        std::string path = RemarkPathOfCase(rec, names);
        if (path.empty()) {
            if (unwritten.empty()) unwritten = kRemarkFileUnwritten + rec.info.Name;
            continue;
        }
        if (PathTaken(path)) continue;
        std::string why;
        if (!files.Add(path, rec.remarkText, &why) && unwritten.empty()) unwritten = why;
    }
    const bool committed = CloseDb();
    const std::string dbError = lastError;
    std::string why;
    const int added = static_cast<int>(files.Size());
    if (!files.Commit(&why) && unwritten.empty()) unwritten = why;
    if (written && unwritten.empty()) *written = added;
    if (!unwritten.empty()) {
        lastError = unwritten;
        return false;
    }
    if (!committed) lastError = dbError;
    return committed;
}

}  // namespace qorvel
