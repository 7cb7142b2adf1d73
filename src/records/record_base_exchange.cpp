// The whole-database commands that copy cases between two files: backup,
// export, import, compaction, and the deletion of everything. Restores are in
// record_base_restore.cpp.
//
// Export, import and compaction each run as one transaction on each file; a
// failure rolls both back and reports, so a file is never left half-written
// by them. Compaction builds its new file completely before one rename puts it
// in place of the database; an export and a backup are written under a
// temporary name (".part") and renamed whole at the end. Each command writes
// its journal (record_base_journal.cpp) before it changes anything, so that
// the next start finishes or rolls back what a kill interrupted.
#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "platform/rich_text_sink.h"
#include "records/birth_moment.h"
#include "records/case_name.h"
#include "records/case_values.h"
#include "records/categories.h"
#include "records/database_errors.h"
#include "records/exchange_files.h"
#include "records/record_base.h"
#include "records/remark_file_batch.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDbCopyFailed = "无法复制db文件！";
constexpr const char* kRemarkFolderFailed = "无法创建目的评语文件夹！";
constexpr const char* kRemarkCopyFailed = "无法复制评语文件：";
constexpr const char* kSaveMarkFailed = "无法写入备份标记文件！";
constexpr const char* kImportUnopened = "无法打开导入的数据库文件！";
constexpr const char* kImportOtherKind = "不是相同的数据库类型，无法导入！";
constexpr const char* kImportBadIds = "要导入的db文件的案例表没有主键，或者有重复的案例编号，无法导入！";
constexpr const char* kImportOwnFile = "不能导入软件自身的数据库文件！";
constexpr const char* kRenameFailed = "无法更改文件名！";
constexpr const char* kCompactFailed = "无法写入整理用的新数据库文件！";
constexpr const char* kStaleUnremoved = "无法删除上次整理留下的文件：";
constexpr const char* kCloseFailed = "无法关闭案例数据库，操作没有进行！";
constexpr const char* kDeleteFailed = "无法删除案例数据文件：";
constexpr const char* kJournalFailed = "无法写入操作记录文件，操作没有进行！";
constexpr const char* kBackupRenameFailed = "无法完成备份文件夹：";
constexpr const char* kExportRenameFailed = "无法完成导出文件：";

QORVEL_TEXT_USES(kBackupTexts, StringIds(text_id::StoreHeldByOtherProgram, text_id::BackupCopyUnchecked));

// The file SQLite keeps beside a database while a write is not finished.
bool HasJournal(const std::string& dbPath) {
    return exchange::PathTaken(dbPath + "-journal") || exchange::PathTaken(dbPath + "-wal");
}

std::string FolderOf(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// A category list that grows by the names it has not met (Latin letters
// compared without case).
class CategoryCollector {
public:
    explicit CategoryCollector(std::vector<std::string> start = {}) : list_(std::move(start)) {}
    void Add(const std::string& name) {
        if (!HasCategory(list_, name)) list_.push_back(name);
    }
    const std::vector<std::string>& List() const { return list_; }

private:
    std::vector<std::string> list_;
};

}  // namespace

// ---- backup ----

bool MRecordBase::BackupDatabase(const std::string& folder) {
    copiedDamaged_ = false;
    WholeStoreCommand command(*this);
    if (!command.Held() || !NoJournalLeft()) return false;
    std::string whole = folder;
    while (whole.size() > 1 && whole.back() == '/') whole.pop_back();
    // Everything goes into "<folder>.part" first, which takes the folder's
    // name when it is complete: a backup folder is always whole.
    const std::string part = whole + ".part";
    std::string why;
    if (!WriteJournal("backup\n" + part + "\n", &why)) {
        lastError = kJournalFailed;
        return false;
    }
    std::error_code ec;
    auto fail = [&](std::string message) {
        fs::remove_all(part, ec);
        EndJournal();
        lastError = message;
        return false;
    };
    fs::remove_all(part, ec);
    fs::create_directories(part, ec);
    // The database is read by SQLite under a read lock of its own: the copy
    // holds the committed cases of one moment, checked before it counts,
    // whatever another program is writing; while that program holds the file
    // the backup is refused and leaves nothing.
    if (exchange::Fails("copy-db")) return fail(exchange::WithFileReason(kDbCopyFailed, ENOSPC));
    int code = SQLITE_OK;
    switch (exchange::SnapshotDatabaseFile(dbPath, part + "/" + gDbName + ".db", &code, &why)) {
        case exchange::SnapshotResult::kCopied: break;
        case exchange::SnapshotResult::kCopiedDamaged:
            // The store itself fails the check: the backup keeps it as it is
            // (with every comment file), and says so.
            copiedDamaged_ = true;
            NoteFailure(SQLITE_CORRUPT);
            break;
        case exchange::SnapshotResult::kBusy: return fail(LoadStr(text_id::StoreHeldByOtherProgram));
        case exchange::SnapshotResult::kUnchecked: return fail(LoadStr(text_id::BackupCopyUnchecked));
        case exchange::SnapshotResult::kFailed:
            return fail(code == SQLITE_FULL ? exchange::WithFileReason(kDbCopyFailed, ENOSPC)
                                            : WithDatabaseReason(kDbCopyFailed, code, why));
    }
    int error = 0;
    const std::string source = RemarkFolder();
    const std::string target = part + "/" + gDbName + "_f/";
    fs::create_directories(target, ec);
    if (!fs::is_directory(target, ec)) return fail(kRemarkFolderFailed);
    int index = 0;
    for (const std::string& name : exchange::RtfFilesIn(source)) {
        if (!exchange::CopyFileUnsynced(source + name, target + name, &error, "copy-remark", index++))
            return fail(exchange::WithFileReason(kRemarkCopyFailed + name + "。", error));
    }
    if (!exchange::WriteFileSynced(target + "save.txt", "save\r\n", &why))
        return fail(exchange::WithFileReason(kSaveMarkFailed, errno));
    // Every copy reaches the disk before the folder takes its name.
    if (!exchange::SyncFileSystem(part))
        return fail(exchange::WithFileReason(kRemarkCopyFailed + target + "。", errno));
    exchange::SyncPath(target, true);
    exchange::SyncPath(part, true);
    // An empty folder of the name (made by the caller) is replaced.
    if (exchange::Fails("backup-rename") || (fs::rename(part, whole, ec), ec))
        return fail(kBackupRenameFailed + whole + (ec ? "（" + ec.message() + "）" : ""));
    exchange::SyncPath(FolderOf(whole), true);
    EndJournal();
    return true;
}

// ---- deleting everything ----

bool MRecordBase::DeleteDatabaseFiles() {
    WholeStoreCommand command(*this);
    if (!command.Held() || !NoJournalLeft()) return false;
    std::string why;
    // From the journal on, the next start finishes the deletion.
    if (!WriteJournal("delete\n", &why)) {
        lastError = kJournalFailed;
        return false;
    }
    CloseConnection();
    std::error_code ec;
    fs::remove(dbPath, ec);
    if (exchange::PathTaken(dbPath)) {
        EndJournal();
        lastError = kDeleteFailed + dbPath;
        return false;
    }
    exchange::RemoveEveryDatabaseFile(dbPath);
    exchange::SyncPath(FolderOf(dbPath), true);
    const std::string folder = RemarkFolder();
    int index = 0;
    for (const std::string& name : exchange::RtfFilesIn(folder)) {
        exchange::Fails("delete-remark", index++);
        fs::remove(folder + name, ec);
    }
    RemovePartFiles();
    exchange::SyncPath(folder, true);
    EndJournal();
    return true;
}

// ---- export ----

int MRecordBase::ExportDatabase(const std::string& path, const std::vector<std::string>& categories, bool all,
                                RichTextSink* progress) {
    lastError.clear();
    copiedDamaged_ = false;
    WholeStoreCommand command(*this);
    if (!command.Held() || !NoJournalLeft()) return 0;
    // The new file is written as "<path>.part" and takes its name when whole.
    const std::string part = path + ".part";
    std::string why;
    if (!WriteJournal("export\n" + part + "\n", &why)) {
        lastError = kJournalFailed;
        return 0;
    }
    exchange::RemoveDatabaseFile(part);
    int count = 0;
    {
        MRecordBase target;
        auto fail = [&](std::string message) {
            if (target.InBatch()) target.CloseDb(false);
            if (InBatch()) CloseDb(false);
            target.CloseConnection();
            exchange::RemoveDatabaseFile(part);
            EndJournal();
            lastError = message;
            return 0;
        };
        if (target.OpenStore(part, false, true) != 0) return fail(target.lastError);
        if (OpenDb() != SQLITE_OK) return fail(lastError);
        if (target.OpenDb() != SQLITE_OK) return fail(target.lastError);
        const int maxId = GetMaxId();
        exchange::ProgressLines lines(progress, "导出进度：", maxId);
        CategoryCollector used;
        for (int id = 0; id <= maxId; ++id) {
            TRecordData rec;
            if (!ReadCaseInOpenDb(id, rec)) continue;
            if (!all && !HasCategory(categories, rec.className)) continue;
            if (target.InsertCaseInOpenDb(rec) == -1) return fail(target.lastError);
            ++count;
            used.Add(rec.className);
            lines.Step(count);
        }
        if (count > 0 && !target.SetCategories(used.List())) return fail(target.lastError);
        if (!target.CloseDb(true)) return fail(target.lastError);
        CloseDb(true);
        target.CloseConnection();
        if (HasJournal(part)) return fail(kCloseFailed);
        std::error_code ec;
        if (exchange::Fails("export-rename") || (fs::rename(part, path, ec), ec))
            return fail(kExportRenameFailed + path + (ec ? "（" + ec.message() + "）" : ""));
        exchange::SyncPath(FolderOf(path), true);
        if (count > 0) lines.Finish();
    }
    EndJournal();
    // A damaged store gives only the cases that could be read; the cases it
    // could not read are no failure of the export.
    copiedDamaged_ = damaged_;
    lastError.clear();
    return count;
}

// ---- import ----

int MRecordBase::ImportDatabase(const std::string& path, RichTextSink* progress) {
    lastError.clear();
    leftOut_ = 0;
    remarkFilesLeft_ = false;
    WholeStoreCommand command(*this);
    if (!command.Held()) return 0;
    std::error_code ec;
    const fs::path own = fs::weakly_canonical(dbPath, ec);
    const fs::path other = fs::weakly_canonical(path, ec);
    if (!ec && own == other) {
        lastError = kImportOwnFile;
        return 0;
    }
    std::string detail;
    switch (exchange::CheckCaseDatabaseFile(path, &detail)) {
        case exchange::DatabaseCheck::kOk: break;
        case exchange::DatabaseCheck::kUnreadable: lastError = kImportUnopened; return 0;
        case exchange::DatabaseCheck::kOtherKind: lastError = kImportOtherKind; return 0;
        case exchange::DatabaseCheck::kBadIds: lastError = kImportBadIds; return 0;
    }
    MRecordBase source;
    if (source.OpenDatabaseForReading(path) != 0) {
        lastError = kImportUnopened;
        return 0;
    }
    std::vector<std::string> list;
    if (!NoJournalLeft()) return 0;
    if (!GetCategories(list) || !Writable()) return 0;
    if (OpenDb() != SQLITE_OK) return 0;
    // The cases above the highest id are the imported ones: a kill after the
    // commit leaves their comment files to the next start, which writes them
    // from the rows; a kill before leaves only temporary files, which it removes.
    std::string journalWhy;
    if (!WriteJournal(RemarksJournal(GetMaxId(), "import"), &journalWhy)) {
        CloseDb(false);
        lastError = kJournalFailed;
        return 0;
    }
    RemarkFileBatch files(RemarkFolder());
    auto fail = [&](std::string why) {
        source.CloseDb(false);
        CloseDb(false);
        files.Discard();
        EndJournal();
        lastError = why;
        return 0;
    };
    if (source.OpenDb() != SQLITE_OK) return fail(kImportUnopened);
    RemarkNameAllocator names = RemarkNames();
    ReserveStoredRemarkNames(names);

    CategoryCollector categories(list);
    // Every row comes in whatever its id (it takes a new one); a row whose id
    // is no whole number a case can take is left out.
    std::vector<int> ids;
    int rows = 0;
    {
        sqlite_db::Statement st(source.conn_.get(),
                                "select id, typeof(id) = 'integer' and id between -2147483648 and "
                                "2147483647 from case_data order by id;");
        while (st && st.step() == SQLITE_ROW) {
            ++rows;
            if (sqlite3_column_int(st.get(), 1)) ids.push_back(sqlite3_column_int(st.get(), 0));
        }
    }
    leftOut_ = rows - static_cast<int>(ids.size());
    exchange::ProgressLines lines(progress, "导入进度：", std::max(source.GetMaxId(), rows));
    int count = 0;
    for (const int id : ids) {
        TRecordData rec;
        if (!source.ReadCaseInOpenDb(id, rec)) {
            ++leftOut_;
            continue;
        }
        // A name and a category become parts of file names and of the blank-
        // separated category list; a row made elsewhere may hold anything. A
        // birth moment that cannot be read as it stands, or cannot exist, is
        // no case.
        const bool momentRead = source.momentRead_;
        case_values::FitCaseFromOutside(rec);
        if (!momentRead || !BirthMomentExists(rec.info)) {
            ++leftOut_;
            continue;
        }
        const std::string candidate = IsPlainRemarkFileName(rec.remarkFile) ? rec.remarkFile : RemarkBaseName(rec.info);
        rec.remarkFile = names.Next(candidate);
        if (InsertCaseInOpenDb(rec) == -1) return fail(lastError);
        std::string why;
        if (!files.Add(RemarkFilePath(rec.remarkFile), rec.remarkText, &why)) return fail(why);
        ++count;
        categories.Add(rec.className);
        lines.Step(count);
    }
    if (count > 0 && !SetCategories(categories.List())) return fail(lastError);
    source.CloseDb(false);
    if (!CloseDb(true)) return fail(lastError);
    exchange::Fails("import-commit");
    std::string why;
    if (files.Commit(&why)) {
        EndJournal();
    } else {
        lastError = why;  // the cases are in; the next start writes their comment files from the rows
        LeaveRemarksToNextStart();
    }
    return count;
}

// ---- compaction ----

int MRecordBase::CompactDatabase(RichTextSink* progress) {
    lastError.clear();
    copiedDamaged_ = false;
    WholeStoreCommand command(*this);
    if (!command.Held() || !NoJournalLeft()) return 0;
    // A damaged file may not be written, but it may be replaced by what can
    // be read of it, once a copy of it as it is has been kept.
    if (!(damaged_ && !readOnly_ && Usable()) && !Writable()) return 0;
    if (damaged_ && damagedBackup_.empty()) {
        std::string why;
        if (!BackUpDamagedFile(nullptr, &why)) {
            lastError = why;
            return 0;
        }
    }
    const std::string folder = FolderOf(dbPath) + "/";
    const std::string backPath = folder + gDbName + "_back.db";
    const std::string bakPath = dbPath + ".bak";
    // A file left by an earlier compaction would add its cases to these.
    exchange::RemoveDatabaseFile(backPath);
    if (exchange::PathTaken(backPath)) {
        lastError = kStaleUnremoved + backPath;
        return 0;
    }
    std::string journalWhy;
    if (!WriteJournal("compact\n", &journalWhy)) {
        lastError = kJournalFailed;
        return 0;
    }
    int count = 0;
    {
        MRecordBase target;
        auto fail = [&](std::string why) {
            if (target.InBatch()) target.CloseDb(false);
            if (InBatch()) CloseDb(false);
            target.CloseConnection();
            exchange::RemoveDatabaseFile(backPath);
            EndJournal();
            lastError = why.empty() ? kCompactFailed : why;
            return 0;
        };
        if (target.OpenStore(backPath, false, true) != 0) return fail(target.lastError);
        if (OpenDb() != SQLITE_OK) return fail(lastError);
        if (target.OpenDb() != SQLITE_OK) return fail(target.lastError);
        const int maxId = GetMaxId();
        exchange::ProgressLines lines(progress, "整理进度：", maxId);
        CategoryCollector used;
        for (int id = 1; id <= maxId; ++id) {
            TRecordData rec;
            if (!ReadCaseInOpenDb(id, rec)) continue;
            if (target.InsertCaseInOpenDb(rec) == -1) return fail(target.lastError);
            ++count;
            used.Add(rec.className);
            lines.Step(count);
        }
        if (!target.SetCategories(used.List())) return fail(target.lastError);
        if (!target.CloseDb(true)) return fail(target.lastError);
        CloseDb(false);
        target.CloseConnection();
    }
    // A damaged store gives only the cases that could be read; the cases it
    // could not read are no failure of the compaction.
    copiedDamaged_ = damaged_;
    lastError.clear();
    // The old file stays reachable as Vorn.db.bak until the new one is in place.
    CloseConnection();
    auto reopen = [&] {
        if (OpenConnection(sqlite_db::OpenMode::kReadWrite)) {
            const int id = ReadPrimaryId();
            if (id >= 0) primaryId = id;
        }
    };
    std::error_code ec;
    auto abandon = [&](const char* why) {
        fs::remove(bakPath, ec);
        exchange::RemoveDatabaseFile(backPath);
        reopen();
        EndJournal();
        lastError = why;
        return 0;
    };
    if (HasJournal(dbPath)) return abandon(kCloseFailed);
    // From "swap" on, the next start takes the new file as it finds it: in
    // place (finished) or not (rolled back).
    if (!WriteJournal("compact\nswap\n", &journalWhy)) return abandon(kJournalFailed);
    fs::remove(bakPath, ec);
    fs::create_hard_link(dbPath, bakPath, ec);
    if (ec || exchange::Fails("rename-compact") || (fs::rename(backPath, dbPath, ec), ec))
        return abandon(kRenameFailed);
    exchange::SyncPath(folder, true);
    fs::remove(bakPath, ec);
    EndJournal();
    // The new file holds only what could be read: it is whole.
    damaged_ = writesRefused_ = false;
    reopen();
    exchange::ProgressLines(progress, "整理进度：", 1).Finish();
    return count;
}

// ---- a batch that adds cases ----

int MRecordBase::OpenAddingBatch() {
    if (inBatch_) return SQLITE_MISUSE;
    remarkFilesLeft_ = false;
    // The folder lock is held from here to CloseAddingBatch.
    if (!BeginWholeStoreCommand()) return SQLITE_BUSY;
    auto refuse = [&](int rc) {
        EndWholeStoreCommand();
        return rc;
    };
    if (!NoJournalLeft() || !Writable()) return refuse(SQLITE_ERROR);
    const int rc = OpenDb();
    if (rc != SQLITE_OK) return refuse(rc);
    std::string why;
    if (!WriteJournal(RemarksJournal(GetMaxId(), "birthday"), &why)) {
        CloseDb(false);
        lastError = kJournalFailed;
        return refuse(SQLITE_IOERR);
    }
    addingAfterId_ = GetMaxId();
    return SQLITE_OK;
}

bool MRecordBase::CloseAddingBatch(bool commit) {
    if (addingAfterId_ < 0) return false;
    const int afterId = addingAfterId_;
    addingAfterId_ = -1;
    struct End {
        MRecordBase& base;
        ~End() { base.EndWholeStoreCommand(); }
    } end{*this};
    if (!commit || !CloseDb(true)) {
        if (inBatch_) CloseDb(false);
        const std::string why = lastError;
        EndJournal();
        lastError = why;
        return false;
    }
    exchange::Fails("adding-commit");
    // A comment file left unwritten keeps the journal: the next start writes it.
    lastError.clear();
    if (WriteMissingRemarkFiles(afterId))
        EndJournal();
    else
        LeaveRemarksToNextStart();
    return true;
}

}  // namespace qorvel
