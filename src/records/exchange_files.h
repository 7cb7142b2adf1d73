#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

class RichTextSink;

// File steps of the whole-database commands (backup, restore, export, import,
// compaction): copies and writes that reach the disk before they count, the
// check of a database file made elsewhere, and the progress lines.
namespace exchange {

// The file name of the kind of case database, as case_extra holds it.
inline constexpr const char* kBaseType = "birthData";

// Syncs a file, or a folder (its entries), to the disk.
bool SyncPath(const std::string& path, bool folder);

// A message of the program followed by the reason of a failed file step
// (errno): a full disk is named in Chinese with the system's text after it,
// "无法复制db文件！磁盘空间已满。（No space left on device）"; any other failure
// gives the system's text in brackets.
std::string WithFileReason(std::string message, int error);

// Copies a file over `to` and syncs the copy; false with the reason for
// WithFileReason in *error. The fault point `step` (when named) fails the copy
// as a full disk would.
bool CopyFileSynced(const std::string& from, const std::string& to, int* error, std::string_view step = {},
                    int index = 0);

// Copies a file over `to` without syncing it (SyncFileSystem later makes a
// whole set of copies durable at once); the rest as CopyFileSynced.
bool CopyFileUnsynced(const std::string& from, const std::string& to, int* error, std::string_view step = {},
                      int index = 0);

// Copies a database file through SQLite's online backup, under a read lock of
// the source held from the first page to the last: the copy is the committed
// data of one moment, never a file another program is in the middle of
// changing. The copy is then checked (integrity_check): a copy that fails it
// while the source, read under the same lock, passes is removed (kUnchecked);
// when the source fails it too, the copy is its damage copied as it is and is
// kept (kCopiedDamaged): it cannot be restored as it stands. kBusy: another
// program holds the source for writing and the read lock could not be had
// within SQLite's wait; kFailed: SQLite's result in *code with its text in
// *detail. A copy that does not count is removed.
enum class SnapshotResult { kCopied, kCopiedDamaged, kBusy, kUnchecked, kFailed };
SnapshotResult SnapshotDatabaseFile(const std::string& from, const std::string& to, int* code, std::string* detail);

// Syncs the whole file system that holds the folder (every file written to it
// so far) to the disk; false with errno set.
bool SyncFileSystem(const std::string& folder);

// Writes bytes as the whole file `path` (through a temporary file beside it
// and a rename) and syncs it and its folder.
bool WriteFileSynced(const std::string& path, std::string_view bytes, std::string* error);

// The regular files of a folder whose names end in ".rtf" (any case of
// letters), by name; empty when the folder cannot be read.
std::vector<std::string> RtfFilesIn(const std::string& folder);

// True when the file or folder exists (a dangling link counts).
bool PathTaken(const std::string& path);

// Removes a database file with the files SQLite keeps beside it ("-journal",
// "-wal", "-shm").
void RemoveDatabaseFile(const std::string& path);
// Whether the database file or any of those files is there.
bool DatabaseFileLeft(const std::string& path);

// Removes the case database and every copy of it the program keeps beside it:
// SQLite's files, the old database a restore or a compaction keeps as
// "<name>.bak", the copy a restore brings in, the compaction file
// "<stem>_back.db" and the backups of a damaged file ("<name>.damaged…").
// The lock file and the journal of the commands stay.
void RemoveEveryDatabaseFile(const std::string& dbPath);

// A database file made elsewhere, opened for reading only (it is never
// changed): kOk when it reads whole and is a case database of this program;
// kBadIds when its case table has no primary key "id" or holds an id twice
// (or none), so that its cases cannot be told apart.
enum class DatabaseCheck { kOk, kUnreadable, kOtherKind, kBadIds };
DatabaseCheck CheckCaseDatabaseFile(const std::string& path, std::string* detail);

// The progress lines "<label><percent>％": the percentage is done * 100 / total
// (whole division); a line is added when it reaches a multiple of 10 not
// shown before.
class ProgressLines {
public:
    ProgressLines(RichTextSink* sink, std::string label, int total)
        : sink_(sink), label_(std::move(label)), total_(total) {}
    void Step(int done);
    // Replaces the pane's text by the 100 % line.
    void Finish();

private:
    RichTextSink* sink_;
    std::string label_;
    int total_;
    int last_ = -1;
};

// Failures injected by tests: a step of the commands asks Fails with its name
// and a running index ("copy-remark" 3) and fails as if the disk had refused.
using FaultHook = std::function<bool(std::string_view step, int index)>;
void SetFaultHook(FaultHook hook);
bool Fails(std::string_view step, int index = 0);

}  // namespace exchange

}  // namespace qorvel
