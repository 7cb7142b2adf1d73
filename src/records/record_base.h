#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "records/case_search_criteria.h"
#include "records/folder_lock.h"
#include "records/record_data.h"
#include "records/remark_file_name.h"
#include "records/sqlite_connection.h"

namespace qorvel {

class RichTextSink;

// The case database: one SQLite file with the table case_data (one row per
// case) and the one-row table case_extra (kind, layout version, highest id
// issued, category list), plus one comment file (RTF) per case in the comment
// folder "Vorn_f" of the program folder.
//
// The object opens the file once, in OpenDatabase, and keeps that connection
// for every operation. A caller that touches many cases brackets a batch with
// OpenDb / CloseDb and uses the *InOpenDb twins in between; a batch is one
// transaction, and holds the write lock from its start when the object may
// write. New ids are taken inside the writing transaction from what the file
// holds, so several objects and several programs may insert into one file.
// Failures are reported by the result, with a Chinese message in lastError;
// the common SQLite failures (locked, damaged, disk full, ...) are named in
// Chinese with SQLite's text after them.
//
// One object is used by one thread at a time; a worker thread uses an object
// of its own, opened with OpenDatabaseForReading.
class MRecordBase {
public:
    MRecordBase();
    ~MRecordBase();  // an unfinished batch is rolled back
    MRecordBase(const MRecordBase&) = delete;
    MRecordBase& operator=(const MRecordBase&) = delete;

    // The user's database: dat/Vorn.db in the program folder.
    static std::string DefaultDatabasePath();

    // Opens the database file, creating it with its tables when missing, and
    // makes the comment folder. An existing file is checked first. 0 ready;
    // -1 failed; 1 ready and an old case file was converted (convertOld set;
    // the success message is in lastError).
    // The object joins the folder lock of the database (FolderLock, the file
    // "<path>.lock") for as long as it is open: a journal of an interrupted
    // command and an old case file are carried out only when no other copy of
    // the program holds the lock (else they are left alone, and nothing is
    // said of them); while another copy runs a command on the case data as a
    // whole, the open waits for it (30 s at most: then it fails with the
    // object closed, and never runs without the lock).
    // A file that another program holds (longer than a save waits for it), or
    // that is no database, leaves the object closed: every later operation
    // fails at once with the same message. A damaged file stays open for reading with writes
    // refused (WritesRefused) until BackUpDamagedFile has copied it; -1.
    int OpenDatabase(const std::string& path, bool convertOld);
    // The result of TryOpenDatabase while the case data is busy.
    static constexpr int kBusy = 2;
    // Who keeps the case data busy.
    enum class Busy { kNone, kOtherCopy, kOtherProgram };
    // OpenDatabase for a start that shows its window at once: it never waits
    // for another copy of the program and waits only a moment for another
    // program. While another copy runs a command on the case data as a whole
    // (kOtherCopy) or another program holds the file (kOtherProgram) it gives
    // kBusy with the object closed: every operation fails at once with the
    // reason in lastError, a command on the case data as a whole too, and the
    // caller tries again later. The folder lock is held shared whenever it can
    // be, so that no other copy starts such a command meanwhile.
    int TryOpenDatabase(const std::string& path, bool convertOld);
    // Why the last TryOpenDatabase gave kBusy; kNone once the object is open.
    Busy BusyWith() const { return busy_; }
    // For a worker thread: an existing database opened for reading only, on a
    // connection of this object's own. 0 ready, -1 failed.
    int OpenDatabaseForReading(const std::string& path);
    bool IsOpen() const { return static_cast<bool>(conn_); }
    // Why the object is closed, for the user (another copy's command, another
    // program holding the file, a failed open); empty while it is open.
    std::string WhyClosed() const;

    // The file failed its check at open, or an operation found it damaged.
    bool IsDamaged() const { return damaged_; }
    // Writes are refused: the file is damaged. Writing on would risk the
    // cases still whole; CompactDatabase moves the readable cases into a new
    // file, which takes the damaged one's place.
    bool WritesRefused() const { return writesRefused_; }
    // Copies the damaged database file beside itself, as it is
    // ("Vorn.db.damaged", then "Vorn.db.damaged1", ...); writes stay refused.
    bool BackUpDamagedFile(std::string* backupPath, std::string* error);
    // Where the damaged file was copied by this object; empty when it was not.
    const std::string& DamagedBackup() const { return damagedBackup_; }

    // Batch bracket. OpenDb gives SQLite's result (SQLITE_OK when the batch is
    // open); after a failed open every twin fails with the open's message.
    // CloseDb commits (or, with commit false, drops) the batch's changes and is
    // true when they were committed. A batch also refreshes GetMaxId from the
    // file, so a walk sees the cases other programs stored since. A batch
    // opened not for writing only reads (its writes are refused): it does not
    // wait for the write lock, which another program saving without pause
    // may hardly ever give up.
    int OpenDb(bool forWriting = true);
    bool CloseDb(bool commit = true);
    bool InBatch() const { return inBatch_; }

    int GetMaxId() const { return primaryId; }
    int ReadPrimaryId();

    int InsertCase(TRecordData& rec);  // the new id (also put into rec.id), or -1
    int InsertCaseInOpenDb(TRecordData& rec);
    // False when the write failed or touched no row.
    bool UpdateCase(int id, const TRecordData& rec);
    bool UpdateCaseInOpenDb(int id, const TRecordData& rec);
    bool DeleteCase(int id);
    bool DeleteCaseInOpenDb(int id);
    bool ReadCase(int id, TRecordData& rec);  // true when the row exists
    bool ReadCaseInOpenDb(int id, TRecordData& rec);

    bool TableExists(const std::string& table);
    bool CreateCaseTable();
    bool CreateExtraTable();
    bool CheckBaseType(const std::string& expected);

    static bool SanitizeCaseName(std::string& text, int maxChars);

    // Comment files.
    std::string RemarkFolder() const;  // ends in "/"
    // Full path of the comment file of a plain base name; empty for any other.
    std::string RemarkFilePath(const std::string& remarkFile) const;
    // Full path of a comment file that does not exist yet, made from the case's
    // name and date; the chosen base name goes into remarkFile.
    std::string MakeRemarkFileName(const TRecordData& rec, std::string& remarkFile) const;
    // Full path of the case's comment file. A stored base name that is not
    // plain is replaced by a fresh one, which is written into the case's row
    // (inside a batch through the batch). Empty when the fresh name could not
    // be stored.
    std::string RemarkPathOfCase(TRecordData& rec);
    // Writes the comment file of every stored case that has none, from its
    // comment text, with one sync of the disk for all of them. False when the
    // highest id cannot be read or a file cannot be written. With `afterId`
    // only the cases of higher ids are looked at (the cases an import added);
    // `written` receives the number of files written.
    bool WriteMissingRemarkFiles(int afterId = 0, int* written = nullptr);

    // Searches (record_base_search.cpp). Each walks the ids 1 to the highest
    // in one batch; ids receives the hits, ascending. A comment is the plain
    // text of the case's comment file, empty when there is none or it cannot
    // be read. False when the batch cannot be opened (message in lastError).
    // A set `stop` ends the walk early (a worker's search being abandoned).
    bool SearchCases(const CaseSearchCriteria& criteria, std::vector<int>& ids,
                     const std::atomic<bool>* stop = nullptr);
    // The cases whose nine cells (FillCaseCells and the comment) hold every
    // keyword, one keyword per cell at most, the first in list order.
    bool FuzzySearchCases(const std::vector<std::string>& keywords, std::vector<int>& ids);
    // Cells 1 to 8 of a case: name, "男"/"女", place, category, "%d年",
    // "%d月", "%d日" and the hour's branch followed by "时".
    static void FillCaseCells(const TRecordData& rec, std::vector<std::string>& cells);
    // The plain text of the case's comment file; empty when there is none.
    std::string CommentFileText(const TRecordData& rec) const;

    // Categories (the list in case_extra).
    bool GetCategories(std::vector<std::string>& list);
    bool SetCategories(const std::vector<std::string>& list);
    bool AddCategory(const std::string& name);

    // One-time move of the cases of the old case file dat/Vorn.dat into the
    // database: 1 when cases were converted, 0 when there was nothing to do,
    // -1 when the conversion failed (message in lastError; the old file stays).
    // The cases, the category list and the record that this file is converted
    // are committed together; what follows on disk (comment files, the
    // category section of bzinit.ini, the old file renamed to a backup) is
    // finished by the next start when a kill stops it, and no case is stored
    // twice.
    int ConvertOldDatabase();

    // The database as a whole (record_base_exchange.cpp, record_base_restore.cpp).
    // Folders end in "/". Progress lines go into `progress` when it is given.
    // Backup: the database file and every comment file into the folder (also
    // while writes are refused). The database is read by SQLite under a read
    // lock of its own and the copy is checked before it counts
    // (exchange::SnapshotDatabaseFile); while another program holds the file
    // the backup is refused and leaves no folder.
    // A store that fails the check is backed up as it is (the copy fails it
    // too, and cannot be restored as it stands): true with CopiedDamaged set.
    bool BackupDatabase(const std::string& folder);
    // The last backup, export or compaction copied a damaged store: a backup
    // holds the damaged file as it is; an export or a compaction holds only
    // the cases that could be read.
    bool CopiedDamaged() const { return copiedDamaged_; }
    // Restore from a backup folder. The source is checked first; the old data
    // stays as it was until the new is complete, and a kill at any instant is
    // finished or rolled back by the next OpenDatabase.
    bool RestoreDatabase(const std::string& folder);
    // Deletes the database file, every copy of it kept beside it (see
    // exchange::RemoveEveryDatabaseFile) and every comment file; the object
    // is closed. A kill part-way is finished by the next start.
    bool DeleteDatabaseFiles();
    // The cases of the ticked categories (every case with `all`) into a new
    // database file: the number exported, 0 on failure or when none was.
    int ExportDatabase(const std::string& path, const std::vector<std::string>& categories, bool all,
                       RichTextSink* progress);
    // The cases of another database file added to this one: the number added,
    // 0 on failure (lastError) or when the file holds none.
    int ImportDatabase(const std::string& path, RichTextSink* progress);
    // The cases copied into a fresh file with ids 1, 2, 3, ..., which then
    // replaces the database by one rename: the number of cases, 0 on failure.
    // On a damaged file (writes refused) it is the repair: the damaged file is
    // first copied beside itself (BackUpDamagedFile) unless it was, and the
    // cases that can be read make the new file (CopiedDamaged).
    int CompactDatabase(RichTextSink* progress);

    // A batch that adds new cases as one command (the birthday-file import):
    // the journal is written and the batch opened (SQLITE_OK, or the failure
    // with lastError). CloseAddingBatch commits it (or drops it), writes the
    // comment files of the added cases and ends the journal; true when the
    // cases were committed, with lastError set when a comment file could not
    // be written (the next start writes it). A kill in between is finished or
    // rolled back by the next start.
    int OpenAddingBatch();
    bool CloseAddingBatch(bool commit);

    // A command on the case data as a whole (backup, restore, export, both
    // imports, compaction, deleting everything, deleting duplicates) holds the
    // folder lock exclusively from its start to its end, so that no other
    // running copy of the program reads a half-done state or carries out its
    // journal. While another copy runs, or another program holds the database
    // file, Begin is refused (false, lastError) before anything changes. End
    // gives the lock back as shared.
    bool BeginWholeStoreCommand();
    void EndWholeStoreCommand();
    // Whether such a command may start now: the lock is tried and given back
    // (false with the refusal in lastError).
    bool MayRunWholeStoreCommand();
    // Whether another program holds the database file for writing: a
    // connection of its own asks for the write lock, waiting half a second at
    // most, and gives it back at once; true with the refusal in lastError.
    // Begin asks it too (outside a batch of this object, which holds the
    // lock itself).
    bool StoreHeldElsewhere();

    // What the last OpenDatabase finished or rolled back of a command that a
    // kill had interrupted, as one line for the user; empty when nothing.
    const std::string& RecoveryNotice() const { return recoveryNotice_; }

    const std::string& DbPath() const { return dbPath; }

    // Why the last open could not take the folder lock, for the user; empty
    // when it holds it. Without it another copy may replace the whole case
    // data at any moment without this one knowing, so the object only reads:
    // the file is opened read-only, every write (a case, the category list,
    // a comment file the caller would write: ask MayWrite first) and every
    // command on the case data as a whole is refused with the reason, no
    // journal is carried out and no old case file converted. While a journal
    // is left, or when there is no database file yet, it does not open at
    // all (WhyClosed says why).
    const std::string& FolderLockMissing() const { return folderLockMissing_; }

    // Whether the open object may write now; false with the reason in
    // lastError (closed, opened for reading, without the folder lock, or
    // damaged and not backed up).
    bool MayWrite() { return Writable(); }

    // How long a statement waits for another connection's lock (the default
    // sqlite_db::kBusyTimeoutMs); a window's own object waits less, so that
    // no wait holds the window up. Applies from the next open.
    void SetBusyWait(int ms) { busyWaitMs_ = ms; }

    // The rows of the file that the last restore or import left out: an id no
    // walk reaches, or a birth moment that cannot be read as it stands or
    // cannot exist.
    int LeftOutRows() const { return leftOut_; }

    // The last import, birthday import or restore stored its cases but could
    // not write every comment file (a full disk; the reason is in lastError):
    // the next start writes them from the rows.
    bool RemarkFilesLeft() const { return remarkFilesLeft_; }

    std::string lastError;  // text of the last failure

private:
    struct CaseStatements;
    struct ConversionRecord;

    // OpenDatabase; a scratch file (the new file of an export or of a
    // compaction) is opened without the folder lock and without a journal.
    int OpenStore(const std::string& path, bool convertOld, bool scratch, bool wait = true);
    // Joins the folder lock: kAlone when this object holds it alone
    // (exclusive, no other copy runs); kShared when another copy holds it too;
    // kBusy while another copy holds it exclusively (after the start's wait
    // for it when `wait` is set).
    // kNoLock when the lock cannot be had at all (FolderLockMissing says why):
    // the object opens for reading only (see FolderLockMissing).
    enum class Join { kAlone, kShared, kBusy, kNoLock };
    Join JoinFolderLock(bool wait);
    bool OpenConnection(sqlite_db::OpenMode mode);
    std::string LockPath() const { return dbPath + ".lock"; }
    // The start found the file held (SQLite's failure): the object is closed
    // and says who holds it; kBusy.
    int Held(int failure);
    // Why a write is refused, for lastError.
    std::string WriteRefusal() const;
    void CloseConnection();
    // failure receives SQLite's result when the check could not read the file.
    bool CheckFile(int* failure = nullptr);
    bool Usable();
    bool Writable();
    bool BatchReady();
    bool BatchWritable();
    // lastError = message, followed by the reason of the connection's last
    // failure when it is a common one; a damaged file refuses writes from then on.
    void Fail(const char* message);
    // lastError = SQLite's failure in Chinese.
    void FailQuery();
    void NoteFailure(int code);
    // SQLite rolled the open batch back itself (a full disk, an I/O error).
    bool BatchLost() const;
    // lastError = the failure that lost the batch.
    void FailLostBatch();
    int InsertOn(TRecordData& rec);
    bool UpdateOn(int id, const TRecordData& rec);
    bool DeleteOn(int id);
    bool ReadOn(int id, TRecordData& rec);
    bool CreateCaseTableOn();
    bool CreateExtraTableOn();
    void ReserveStoredRemarkNames(RemarkNameAllocator& names);
    RemarkNameAllocator RemarkNames() const;
    std::string RemarkPathOfCase(TRecordData& rec, RemarkNameAllocator& names);
    int ReadConversionRecord(ConversionRecord& record);
    bool FinishConversion(const ConversionRecord& record, const std::string& oldPath, std::string* error);
    // The journal of the whole-database commands (record_base_journal.cpp).
    // Comment files still to be written after a kill: those of the cases
    // above afterId, added by `what` (import, birthday or restore).
    struct Repair {
        bool pending = false;
        int afterId = 0;
        std::string what;
        bool ended = false;  // the command had ended, not been killed
    };
    std::string JournalPath() const;
    bool WriteJournal(const std::string& text, std::string* error);
    void EndJournal();
    // The journal of a command that adds cases (import, birthday, restore)
    // whose comment files are written last.
    static std::string RemarksJournal(int afterId, const std::string& what);
    // The command has ended with its cases stored and comment files left
    // unwritten (lastError says why): its journal says so, for the next start
    // that writes them, and RemarkFilesLeft is set.
    void LeaveRemarksToNextStart();
    // Removes the temporary comment files that a batch left.
    void RemovePartFiles();
    // Finishes (or rolls back) a command that a kill interrupted, before the
    // database is opened; comment files still to be written go into repair.
    // False when the journal could not be carried out (lastError).
    bool FinishInterruptedCommand(Repair& repair);
    // Writes the comment files the repair names (the database is open) and
    // ends the journal.
    void FinishRepair(const Repair& repair);
    // False (lastError) while a journal is left: a command does not start
    // before the last one is finished.
    bool NoJournalLeft();
    // Restores (record_base_restore.cpp).
    struct RestorePlan;
    bool ReopenAfterSwap();
    bool SwapInRestore(const RestorePlan& plan, std::string* error);
    bool UndoRestore(const RestorePlan& plan, std::string* error);
    void RemoveRestoreSides(const RestorePlan& plan);
    // Holds every row of a restored file to the limits of typed cases
    // (FitCaseFromOutside) and leaves out (deletes) the rows whose id no walk
    // reaches or whose birth moment cannot be read or cannot exist, counting
    // them in leftOut_; rows that name one comment file get one each. False
    // when the rows cannot be written.
    bool FitRestoredRows();
    // Removes the comment files that no stored row names (after a restore).
    void RemoveUnnamedRemarkFiles();
    void EndRestore(const RestorePlan& plan);
    // Finishes (or rolls back) a restore that a kill interrupted, by the
    // phase its journal names; restored set when the new data is in place.
    bool FinishInterruptedRestore(const std::string& phase, bool* restored);

    std::string exeDir;                   // program folder, ending in "/"
    std::string dbPath;                   // path of the database file
    int primaryId = 0;                    // cached highest id issued
    sqlite_db::Connection conn_;          // the one connection of the object
    std::unique_ptr<CaseStatements> st_;  // its prepared statements
    bool inBatch_ = false;
    bool batchWrites_ = false;  // the open batch may write
    int busyWaitMs_ = sqlite_db::kBusyTimeoutMs;
    std::string batchFailure_;       // the first failure in the open batch
    bool readOnly_ = false;          // opened for reading only
    bool damaged_ = false;           // the file failed its check
    bool writesRefused_ = false;     // damaged and not backed up yet
    std::string unavailable_;        // why the object is closed (a failed open)
    std::string recoveryNotice_;     // what the last open finished of a killed command
    int addingAfterId_ = -1;         // the highest id before an adding batch, -1 when none is open
    int leftOut_ = 0;                // rows the last restore or import left out
    bool momentRead_ = true;         // the last case read had its birth moment whole in its row
    bool remarkFilesLeft_ = false;   // the last command left comment files to the next start
    bool copiedDamaged_ = false;     // the last backup, export or compaction copied a damaged store
    std::string damagedBackup_;      // the copy of the damaged file, once made
    FolderLock lock_;                // the folder lock, while open on the user's database
    Busy busy_ = Busy::kNone;        // why the last TryOpenDatabase left the object closed
    std::string folderLockMissing_;  // why the folder lock could not be had
};

// Holds the folder lock exclusively for one command on the case data as a
// whole, from its construction to its end (MRecordBase::BeginWholeStoreCommand).
class WholeStoreCommand {
public:
    explicit WholeStoreCommand(MRecordBase& base) : base_(base), held_(base.BeginWholeStoreCommand()) {}
    ~WholeStoreCommand() {
        if (held_) base_.EndWholeStoreCommand();
    }
    WholeStoreCommand(const WholeStoreCommand&) = delete;
    WholeStoreCommand& operator=(const WholeStoreCommand&) = delete;
    // False: another copy of the program runs, and the command is refused.
    bool Held() const { return held_; }

private:
    MRecordBase& base_;
    bool held_;
};

}  // namespace qorvel
