// Restore of a backup folder, safe at every instant.
//
// The journal "Vorn.db.restore" beside the database (record_base_journal.cpp)
// tells the next start what an interrupted restore had reached:
//   copy  the new files are being copied beside the old ones (the old data is
//         untouched): the copies are removed;
//   swap  the new files are complete and checked and go in place: the swap
//         is finished;
//   undo  a step of the swap failed: the old files go back.
// In the swap the old database stays as "Vorn.db.bak" (a hard link) and the
// new one takes its name by one rename; every comment file of the old data
// waits in the side folder "Vorn_f.replaced" until everything is in place, so
// that the folder then holds the backup's comment files only. The last steps,
// removing the old data kept aside (the link among it) and writing the
// comment files that the backup lacks, are journaled as "remarks".
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <unordered_set>

#include "platform/ini_file.h"
#include "records/birth_moment.h"
#include "records/case_values.h"
#include "records/exchange_files.h"
#include "records/record_base.h"

namespace qorvel {

namespace fs = std::filesystem;
using sqlite_db::Statement;

namespace {

constexpr const char* kNoSourceDb = "没有源db文件！";
constexpr const char* kNoSourceRemarks = "没有源评语文件夹！";
constexpr const char* kUnfinishedBackup = "这是一个没有完成的备份文件夹（备份时被中断），不能用来还原！";
constexpr const char* kSourceUnreadable = "要还原的db文件已损坏或无法读取，无法还原！";
constexpr const char* kSourceOtherKind = "要还原的db文件不是案例数据库，无法还原！";
constexpr const char* kSourceBadIds = "要还原的db文件的案例表没有主键，或者有重复的案例编号，无法还原！";
constexpr const char* kDbCopyFailed = "无法复制db文件！";
constexpr const char* kRemarkCopyFailed = "无法复制评语文件：";
constexpr const char* kMarkerFailed = "无法写入还原记录文件，还原没有进行！";
constexpr const char* kCloseFailed = "无法关闭案例数据库，还原没有进行！";
constexpr const char* kSwapFailed = "无法替换案例数据，原有数据保持不变：";
constexpr const char* kUndoFailed = "还原没有完成，原有数据将在下次启动时恢复：";
constexpr const char* kUnfinished = "上次的还原没有完成，下次启动时将继续：";
constexpr const char* kRolledBackNotice = "上次还原案例数据时程序中途退出，案例数据保持原样。";

enum class Phase { kCopy, kSwap, kUndo };

const char* PhaseName(Phase phase) {
    switch (phase) {
        case Phase::kCopy: return "copy";
        case Phase::kSwap: return "swap";
        case Phase::kUndo: return "undo";
    }
    return "copy";
}

}  // namespace

// The files of one restore; names are those of the new comment files, each
// with whether a comment file of that name was there before.
struct MRecordBase::RestorePlan {
    explicit RestorePlan(const MRecordBase& base)
        : marker(base.dbPath + ".restore"),
          newDb(base.dbPath + ".restoring"),
          bak(base.dbPath + ".bak"),
          remarks(base.RemarkFolder()),
          newRemarks(base.exeDir + gDbName + "_f.restoring/"),
          replaced(base.exeDir + gDbName + "_f.replaced/") {}

    bool Write(Phase phase, std::string* error) const {
        std::string text = std::string(PhaseName(phase)) + "\n";
        for (const auto& [name, old] : names) text += name + "\t" + (old ? "1" : "0") + "\n";
        return exchange::WriteFileSynced(marker, text, error);
    }

    // False when there is no marker; phase and names from it otherwise.
    bool Read(Phase& phase) {
        std::string text;
        if (!ReadFileBytes(marker, text)) return false;
        std::istringstream in(text);
        std::string line;
        std::getline(in, line);
        phase = line == "swap" ? Phase::kSwap : line == "undo" ? Phase::kUndo : Phase::kCopy;
        names.clear();
        while (std::getline(in, line)) {
            const size_t tab = line.find('\t');
            if (tab == std::string::npos || tab == 0 || line.find('/') != std::string::npos) continue;
            names.emplace_back(line.substr(0, tab), line.substr(tab + 1) == "1");
        }
        return true;
    }

    std::string marker, newDb, bak, remarks, newRemarks, replaced;
    std::vector<std::pair<std::string, bool>> names;
};

bool MRecordBase::ReopenAfterSwap() {
    if (!OpenConnection(sqlite_db::OpenMode::kReadWrite)) return false;
    const int id = ReadPrimaryId();
    if (id < 0) return false;
    primaryId = id;
    return true;
}

// Puts the new database and comment files in place; every step can run again
// after a kill.
bool MRecordBase::SwapInRestore(const RestorePlan& plan, std::string* error) {
    std::error_code ec;
    auto fail = [&](const std::string& what) {
        if (error) *error = what + (ec ? "（" + ec.message() + "）" : "");
        return false;
    };
    if (exchange::PathTaken(plan.newDb)) {
        if (exchange::PathTaken(dbPath)) {
            fs::remove(plan.bak, ec);
            ec.clear();
            if (exchange::Fails("link-bak") || (fs::create_hard_link(dbPath, plan.bak, ec), ec)) return fail(plan.bak);
        }
        if (exchange::Fails("rename-db") || (fs::rename(plan.newDb, dbPath, ec), ec)) return fail(dbPath);
        exchange::SyncPath(fs::path(dbPath).parent_path().string(), true);
    }
    fs::create_directories(plan.replaced, ec);
    fs::create_directories(plan.remarks, ec);
    ec.clear();
    // The old comment files the backup holds no file of go aside first; a
    // file named in the plan is either an old one, handled below, or a new
    // one moved in before a kill.
    std::unordered_set<std::string> incoming;
    for (const auto& entry : plan.names) incoming.insert(entry.first);
    int index = 0;
    for (const std::string& name : exchange::RtfFilesIn(plan.remarks)) {
        if (incoming.count(name) || exchange::PathTaken(plan.replaced + name)) continue;
        if (exchange::Fails("set-aside", index++) || (fs::rename(plan.remarks + name, plan.replaced + name, ec), ec))
            return fail(plan.remarks + name);
    }
    index = 0;
    for (const auto& [name, old] : plan.names) {
        const std::string incoming = plan.newRemarks + name, target = plan.remarks + name;
        if (!exchange::PathTaken(incoming)) continue;  // moved in before
        if (old && exchange::PathTaken(target) && !exchange::PathTaken(plan.replaced + name)) {
            fs::rename(target, plan.replaced + name, ec);
            if (ec) return fail(target);
        }
        if (exchange::Fails("move-remark", index++) || (fs::rename(incoming, target, ec), ec)) return fail(target);
    }
    exchange::SyncPath(plan.replaced, true);
    exchange::SyncPath(plan.remarks, true);
    return true;
}

// Puts the old files back; every step can run again after a kill.
bool MRecordBase::UndoRestore(const RestorePlan& plan, std::string* error) {
    std::error_code ec;
    bool ok = true;
    for (const auto& [name, old] : plan.names) {
        const std::string target = plan.remarks + name;
        if (exchange::PathTaken(plan.replaced + name)) {
            fs::rename(plan.replaced + name, target, ec);
        } else if (!old && !exchange::PathTaken(plan.newRemarks + name)) {
            fs::remove(target, ec);  // a new file with no old one under its name
        }
        if (ec) {
            ok = false;
            if (error) *error = target;
            ec.clear();
        }
    }
    // The old files that no new one replaced.
    for (const std::string& name : exchange::RtfFilesIn(plan.replaced)) {
        fs::rename(plan.replaced + name, plan.remarks + name, ec);
        if (ec) {
            ok = false;
            if (error) *error = plan.remarks + name;
            ec.clear();
        }
    }
    if (exchange::PathTaken(plan.newDb)) {
        // The database was not replaced yet; a link made to keep it goes.
        if (fs::equivalent(plan.bak, dbPath, ec)) fs::remove(plan.bak, ec);
        ec.clear();
        fs::remove(plan.newDb, ec);
    } else if (exchange::PathTaken(plan.bak)) {
        fs::rename(plan.bak, dbPath, ec);
    }
    if (ec) {
        ok = false;
        if (error) *error = dbPath;
    }
    exchange::SyncPath(plan.remarks, true);
    exchange::SyncPath(fs::path(dbPath).parent_path().string(), true);
    if (ok) EndRestore(plan);
    return ok;
}

// Removes what the restore kept aside, the old database (the link) too: the
// replaced cases and comments stay nowhere.
void MRecordBase::RemoveRestoreSides(const RestorePlan& plan) {
    std::error_code ec;
    fs::remove_all(plan.newRemarks, ec);
    fs::remove(plan.newDb, ec);
    fs::remove_all(plan.replaced, ec);
    fs::remove(plan.bak, ec);
    exchange::SyncPath(exeDir, true);
    exchange::SyncPath(fs::path(dbPath).parent_path().string(), true);
}

// Removes what the restore kept aside, and the journal last.
void MRecordBase::EndRestore(const RestorePlan& plan) {
    RemoveRestoreSides(plan);
    EndJournal();
}

bool MRecordBase::FinishInterruptedRestore(const std::string& phaseName, bool* restored) {
    if (restored) *restored = false;
    RestorePlan plan(*this);
    Phase phase;
    if (!plan.Read(phase)) return true;
    std::string why;
    if (phaseName == "copy") {
        EndRestore(plan);
        recoveryNotice_ = kRolledBackNotice;
        return true;
    }
    if (phase == Phase::kSwap) {
        if (SwapInRestore(plan, &why)) {
            // The comment files the backup lacks are written once the
            // database is open; the journal says so until then.
            if (!WriteJournal(RemarksJournal(0, "restore"), &why)) {
                EndRestore(plan);
            } else {
                RemoveRestoreSides(plan);
            }
            if (restored) *restored = true;
            return true;
        }
        if (!plan.Write(Phase::kUndo, &why)) {
            lastError = kUnfinished + why;
            return false;
        }
    }
    if (!UndoRestore(plan, &why)) {
        lastError = kUnfinished + why;
        return false;
    }
    recoveryNotice_ = kRolledBackNotice;
    return true;
}

bool MRecordBase::FitRestoredRows() {
    leftOut_ = 0;
    if (!Writable() || OpenDb() != SQLITE_OK) return false;
    auto fail = [&] {
        CloseDb(false);
        return false;
    };
    // A row no walk of the ids reaches (an id that is no whole number from 1
    // to the highest a case may take) is left out.
    {
        Statement drop(conn_.get(),
                       "delete from case_data where typeof(id) <> 'integer' or id < 1 or id >= 2147483647;");
        if (!drop || !drop.run()) {
            FailQuery();
            return fail();
        }
        leftOut_ += sqlite3_changes(conn_.get());
    }
    std::vector<int> ids;
    {
        Statement st(conn_.get(), "select id from case_data order by id;");
        while (st && st.step() == SQLITE_ROW) ids.push_back(sqlite3_column_int(st.get(), 0));
    }
    // Every other row is held to the limits of a typed case, and a row whose
    // birth moment cannot be read as it stands or cannot exist is left out; an id above the highest issued
    // raises it, so that every case is walked, listed and given its comment file.
    // A comment file named by several rows stays with the first of them; each
    // other row takes a name of its own, and its file is written from its
    // comment text with those the backup lacked.
    int highest = primaryId;
    RemarkNameAllocator names = RemarkNames();
    ReserveStoredRemarkNames(names);
    std::unordered_set<std::string> named;
    for (const int id : ids) {
        TRecordData rec;
        if (!ReadCaseInOpenDb(id, rec)) continue;
        const bool momentRead = momentRead_;
        bool fitted = case_values::FitCaseFromOutside(rec);
        if (!momentRead || !BirthMomentExists(rec.info)) {
            if (!DeleteCaseInOpenDb(id)) return fail();
            ++leftOut_;
            continue;
        }
        if (IsPlainRemarkFileName(rec.remarkFile) && !named.insert(rec.remarkFile).second) {
            rec.remarkFile = names.Next(RemarkBaseName(rec.info));
            named.insert(rec.remarkFile);
            fitted = true;
        }
        highest = std::max(highest, id);
        if (fitted && !UpdateCaseInOpenDb(id, rec)) return fail();
    }
    if (highest > primaryId) {
        Statement raise(conn_.get(), "update case_extra set primaryId=?;");
        if (!raise || !raise.BindInt(1, highest) || !raise.run()) {
            FailQuery();
            return fail();
        }
        primaryId = highest;
    }
    if (!CloseDb(true)) return false;
    RemoveUnnamedRemarkFiles();
    return true;
}

void MRecordBase::RemoveUnnamedRemarkFiles() {
    // The comment folder holds the backup's files: those of the rows left out,
    // and any that no row names, go, so that only the kept cases' comments are
    // restored. Nothing goes when the names cannot be read; a file that cannot
    // be removed stays (nothing reads it).
    std::unordered_set<std::string> named;
    {
        Statement st(conn_.get(), "select remarkFile from case_data;");
        if (!st) return;
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) named.insert(std::string(st.text(0)) + ".rtf");
        if (rc != SQLITE_DONE) return;
    }
    std::error_code ec;
    for (const std::string& file : exchange::RtfFilesIn(RemarkFolder()))
        if (!named.count(file)) fs::remove(RemarkFolder() + file, ec);
    exchange::SyncPath(RemarkFolder(), true);
}

bool MRecordBase::RestoreDatabase(const std::string& folder) {
    leftOut_ = 0;
    remarkFilesLeft_ = false;
    WholeStoreCommand command(*this);
    if (!command.Held()) return false;
    const std::string sourceDb = folder + gDbName + ".db";
    const std::string sourceRemarks = folder + gDbName + "_f/";
    std::error_code ec;
    std::string name = folder;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    if (name.size() >= 5 && name.compare(name.size() - 5, 5, ".part") == 0) {
        lastError = kUnfinishedBackup;
        return false;
    }
    if (!fs::is_regular_file(sourceDb, ec)) {
        lastError = kNoSourceDb;
        return false;
    }
    if (!fs::is_directory(sourceRemarks, ec)) {
        lastError = kNoSourceRemarks;
        return false;
    }
    if (inBatch_) CloseDb(false);
    if (!NoJournalLeft()) return false;

    // 1. The source must be a whole case database.
    std::string detail;
    switch (exchange::CheckCaseDatabaseFile(sourceDb, &detail)) {
        case exchange::DatabaseCheck::kOk: break;
        case exchange::DatabaseCheck::kUnreadable: lastError = kSourceUnreadable; return false;
        case exchange::DatabaseCheck::kOtherKind: lastError = kSourceOtherKind; return false;
        case exchange::DatabaseCheck::kBadIds: lastError = kSourceBadIds; return false;
    }

    // 2. The marker first, so that a kill from here on is rolled back.
    RestorePlan plan(*this);
    std::string why;
    if (!plan.Write(Phase::kCopy, &why)) {
        lastError = kMarkerFailed;
        return false;
    }
    auto abandon = [&](std::string message) {
        EndRestore(plan);
        lastError = message;
        return false;
    };

    // 3. The new files beside the old ones, complete and checked.
    int error = 0;
    if (!exchange::CopyFileSynced(sourceDb, plan.newDb, &error, "copy-db"))
        return abandon(exchange::WithFileReason(kDbCopyFailed, error));
    if (exchange::CheckCaseDatabaseFile(plan.newDb, &detail) != exchange::DatabaseCheck::kOk)
        return abandon(kDbCopyFailed);
    fs::remove_all(plan.newRemarks, ec);
    fs::create_directories(plan.newRemarks, ec);
    int index = 0;
    for (const std::string& name : exchange::RtfFilesIn(sourceRemarks)) {
        if (!exchange::CopyFileSynced(sourceRemarks + name, plan.newRemarks + name, &error, "copy-remark", index++))
            return abandon(exchange::WithFileReason(kRemarkCopyFailed + name + "。", error));
        plan.names.emplace_back(name, exchange::PathTaken(plan.remarks + name));
    }
    exchange::SyncPath(plan.newRemarks, true);

    // 4. The old database closed, with no journal left that it would need,
    // and no other program that took it while the files were copied.
    CloseConnection();
    if (StoreHeldElsewhere()) {
        const std::string held = lastError;
        ReopenAfterSwap();
        return abandon(held);
    }
    if (exchange::PathTaken(dbPath + "-journal") || exchange::PathTaken(dbPath + "-wal")) {
        ReopenAfterSwap();
        return abandon(kCloseFailed);
    }

    // 5. From here on a kill is finished by the next start.
    if (!plan.Write(Phase::kSwap, &why)) {
        ReopenAfterSwap();
        return abandon(kMarkerFailed);
    }
    if (!SwapInRestore(plan, &why)) {
        std::string undoWhy;
        const bool undone = plan.Write(Phase::kUndo, &undoWhy) && UndoRestore(plan, &undoWhy);
        ReopenAfterSwap();
        lastError = undone ? kSwapFailed + why : kUndoFailed + undoWhy;
        return false;
    }
    // Cases whose comment file the backup lacked get one from their comment
    // text; the restored data is in place either way, and a kill before the
    // files are written leaves them to the next start.
    if (!WriteJournal(RemarksJournal(0, "restore"), &why)) {
        EndRestore(plan);
    } else {
        RemoveRestoreSides(plan);
    }
    if (!ReopenAfterSwap()) return false;
    if (FitRestoredRows() && WriteMissingRemarkFiles())
        EndJournal();
    else
        LeaveRemarksToNextStart();
    return true;
}

}  // namespace qorvel
