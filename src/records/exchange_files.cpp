/*
 * File operations for exchanging case databases with other files. It copies files and keeps a full
 * disk reported as a full disk, runs fsync and syncfs, writes a file through a temporary name and
 * a rename, snapshots a database that may be in use with the SQLite backup API, and checks that a
 * file is a case database. A process-wide fault hook can make a named step at an index fail, and
 * CopyFileUnsynced consults it before copying. ProgressLines reports progress to a rich-text sink
 * in steps of ten percent.
 */
#include "records/exchange_files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/rich_text_sink.h"
#include "records/sqlite_connection.h"

namespace qorvel::exchange {

namespace fs = std::filesystem;

namespace {

// A function-local static holds one hook for the whole process: SetFaultHook sets it and Fails
// reads it. An empty hook fails no step.
FaultHook& Hook() {
    static FaultHook hook;
    return hook;
}

// A database file and the files SQLite keeps beside it.
constexpr std::array<const char*, 4> kDatabaseTails = {"", "-journal", "-wal", "-shm"};

bool LowerEndsWithRtf(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    // Only ASCII capitals are folded, so the check works byte by byte on UTF-8 names.
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".rtf";
}

}  // namespace

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

bool Fails(std::string_view step, int index) { return Hook() && Hook()(step, index); }

bool SyncPath(const std::string& path, bool folder) {
    // A folder needs O_DIRECTORY to be opened for fsync, which makes renames inside the folder
    // durable.
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool PathTaken(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as taken. Any error other
    // than not found gives the type none, which also counts as taken.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

void RemoveDatabaseFile(const std::string& path) {
    std::error_code ec;
    for (const char* tail : kDatabaseTails) fs::remove(path + tail, ec);
}

bool DatabaseFileLeft(const std::string& path) {
    return std::any_of(kDatabaseTails.begin(), kDatabaseTails.end(),
                       [&](const char* tail) { return PathTaken(path + tail); });
}

// Removes the database with its side files, the .bak, .restoring and <stem>_back.db copies, then
// every file in the folder whose name begins with <filename>.damaged.
void RemoveEveryDatabaseFile(const std::string& dbPath) {
    std::error_code ec;
    const fs::path db(dbPath);
    const std::string folder = db.parent_path().string();
    RemoveDatabaseFile(dbPath);
    RemoveDatabaseFile(dbPath + ".bak");
    RemoveDatabaseFile(dbPath + ".restoring");
    RemoveDatabaseFile((db.parent_path() / (db.stem().string() + "_back.db")).string());
    const std::string damaged = db.filename().string() + ".damaged";
    std::vector<fs::path> copies;
    // Paths are collected first and removed after the walk, so the folder does not change under
    // the iterator. An unreadable folder simply ends the walk.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(damaged, 0) == 0) copies.push_back(it->path());
    for (const fs::path& copy : copies) fs::remove(copy, ec);
}

std::string WithFileReason(std::string message, int error) {
    // ENOSPC and EDQUOT get the full-disk wording. Other codes add only the system text in
    // full-width brackets.
    if (error == ENOSPC || error == EDQUOT) return message + "磁盘空间已满。（" + std::strerror(error) + "）";
    return message + "（" + std::strerror(error) + "）";
}

bool CopyFileUnsynced(const std::string& from, const std::string& to, int* error, std::string_view step, int index) {
    auto fail = [&](int code) {
        if (error) *error = code;
        return false;
    };
    // A failure forced by the hook reports ENOSPC, so it takes the full-disk path.
    if (!step.empty() && Fails(step, index)) return fail(ENOSPC);
    // Read and write of our own: the library's copy reports a copy that a
    // full disk cut short as an I/O error, not as the full disk it is.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail(errno);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        return fail(code);
    }
    int code = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        // EINTR retries the read, and n == 0 is the end of the file.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) code = errno;
            break;
        }
        // Writes repeat until the whole chunk is out, because write may take fewer bytes than
        // asked. A zero-byte write becomes EIO so the loop cannot spin forever.
        for (ssize_t done = 0; done < n && code == 0;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0)
                code = w < 0 ? errno : EIO;
            else
                done += w;
        }
        if (code != 0) break;
    }
    ::close(in);
    // Closing the output can report a delayed write error, which is kept only when nothing failed
    // earlier.
    if (::close(out) != 0 && code == 0) code = errno;
    return code == 0 || fail(code);
}

bool CopyFileSynced(const std::string& from, const std::string& to, int* error, std::string_view step, int index) {
    if (!CopyFileUnsynced(from, to, error, step, index)) return false;
    // Only the file is synced here, not the folder entry that names it.
    if (!SyncPath(to, false)) {
        if (error) *error = errno;
        return false;
    }
    return true;
}

namespace {

// The first line of "pragma integrity_check" is "ok".
bool ChecksWhole(const sqlite_db::Connection& conn) {
    sqlite_db::Statement st(conn.get(), "pragma integrity_check(1);");
    // The argument 1 stops the check at the first problem, so one row decides.
    return st && st.step() == SQLITE_ROW && st.text(0) == "ok";
}

}  // namespace

SnapshotResult SnapshotDatabaseFile(const std::string& from, const std::string& to, int* code, std::string* detail) {
    sqlite_db::Connection source, copy;
    auto failed = [&](const sqlite_db::Connection& conn, int rc) {
        if (code) *code = rc;
        // SQLite's own message is used only when the connection's last error matches the failing
        // code; otherwise the generic text for that code is used.
        if (detail) *detail = conn && (conn.errorCode() & 0xFF) == (rc & 0xFF) ? conn.errorText() : sqlite3_errstr(rc);
        copy.close();
        RemoveDatabaseFile(to);
        // Every failure removes the partial copy. Busy or locked gives kBusy, which tells a caller
        // to try again later rather than treat the file as damaged.
        return rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? SnapshotResult::kBusy : SnapshotResult::kFailed;
    };
    int rc = source.open(from, sqlite_db::OpenMode::kReadOnly);
    if (rc != SQLITE_OK) return failed(source, rc);
    // The read lock first, kept until the copy is checked: no commit of
    // another program lands in between, and a write it holds is not read.
    if (!source.exec("begin") || !source.exec("select count(*) from sqlite_master;"))
        return failed(source, source.errorCode());
    // Old files of the target are removed before it is created, so a stale -wal or -journal file
    // cannot attach to the new copy.
    RemoveDatabaseFile(to);
    rc = copy.open(to, sqlite_db::OpenMode::kCreate);
    if (rc != SQLITE_OK) return failed(copy, rc);
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
    if (!backup) return failed(copy, copy.errorCode());
    // -1 copies every page in one step.
    rc = sqlite3_backup_step(backup, -1);
    // finish always runs to release the backup. An error from the step takes precedence over the
    // finish code.
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) return failed(copy, rc);
    if (finished != SQLITE_OK) return failed(copy, finished);
    // A whole copy succeeds. A damaged copy of a damaged source is kept as kCopiedDamaged. A
    // damaged copy of a whole source is removed as kUnchecked. The source's read transaction is
    // still open during these checks.
    if (ChecksWhole(copy)) return SnapshotResult::kCopied;
    if (!ChecksWhole(source)) return SnapshotResult::kCopiedDamaged;
    copy.close();
    RemoveDatabaseFile(to);
    return SnapshotResult::kUnchecked;
}

bool SyncFileSystem(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // syncfs flushes the whole file system that holds the folder, not a single file.
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

bool WriteFileSynced(const std::string& path, std::string_view bytes, std::string* error) {
    // The temporary file sits next to the target, so the rename replaces path in one step on the
    // same file system.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // close flushes the stream, so testing the stream after it also catches a failed final
        // write.
        if (!out) {
            if (error) *error = "无法写入文件：" + temp;
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    // The comma operator runs the rename and then tests ec. A failed fsync takes its reason from
    // errno, and a failed rename takes it from ec.
    if (!SyncPath(temp, false) || (fs::rename(temp, path, ec), ec)) {
        if (error) *error = ec ? ec.message() : std::string(std::strerror(errno));
        fs::remove(temp, ec);
        return false;
    }
    // The folder is synced so that the rename itself persists. A failure of this sync is ignored.
    SyncPath(fs::path(path).parent_path().string(), true);
    return true;
}

std::vector<std::string> RtfFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeEc;
        // The suffix is compared without case, only regular files count (links are followed), and
        // the names are sorted by byte.
        if (LowerEndsWithRtf(name) && it->is_regular_file(typeEc)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

DatabaseCheck CheckCaseDatabaseFile(const std::string& path, std::string* detail) {
    auto unreadable = [&](const std::string& why) {
        if (detail) *detail = why;
        return DatabaseCheck::kUnreadable;
    };
    sqlite_db::Connection conn;
    // Opened read-only, so the check never changes the file.
    if (conn.open(path, sqlite_db::OpenMode::kReadOnly) != SQLITE_OK) return unreadable("cannot open");
    conn.SetBusyTimeout(sqlite_db::kOpenWaitMs);
    {
        sqlite_db::Statement st(conn.get(), "pragma quick_check(1);");
        // When the statement cannot be prepared, the connection's error code takes the place of
        // the step result.
        const int rc = st ? st.step() : conn.errorCode();
        if (rc != SQLITE_ROW) return unreadable(conn.errorText());
        // When the file is not whole, the first line of quick_check describes the problem and
        // becomes the detail.
        if (st.text(0) != "ok") return unreadable(std::string(st.text(0)));
    }
    int tables = 0;
    {
        sqlite_db::Statement st(conn.get(),
                                "select count(*) from sqlite_master where type='table' and "
                                "name in ('case_data', 'case_extra');");
        if (!st || st.step() != SQLITE_ROW) return unreadable(conn.errorText());
        tables = sqlite3_column_int(st.get(), 0);
    }
    // A readable file that lacks either table is a database of another kind, not an unreadable
    // one.
    if (tables != 2) {
        if (detail) *detail = "case_data or case_extra missing";
        return DatabaseCheck::kOtherKind;
    }
    {
        sqlite_db::Statement st(conn.get(), "select baseType from case_extra;");
        if (!st) return unreadable(conn.errorText());
        const int rc = st.step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return unreadable(conn.errorText());
        // No row, a NULL or a different text all count as another kind.
        if (rc != SQLITE_ROW || st.isNull(0) || st.text(0) != kBaseType) {
            if (detail) *detail = "baseType differs";
            return DatabaseCheck::kOtherKind;
        }
    }
    // The id must be the table's primary key, and name one row each.
    bool keyed = false;
    {
        sqlite_db::Statement st(conn.get(),
                                "select pk from pragma_table_info('case_data') where name = 'id' collate nocase;");
        if (!st) return unreadable(conn.errorText());
        const int rc = st.step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return unreadable(conn.errorText());
        // pk gives the column's place in the primary key and is 0 for a column outside it. collate
        // nocase matches the column name without regard to case.
        keyed = rc == SQLITE_ROW && sqlite3_column_int(st.get(), 0) > 0;
    }
    if (keyed) {
        // SQLite lets a primary key that is not INTEGER hold NULLs, so the declared key alone is
        // not enough and the rows are checked too.
        sqlite_db::Statement st(conn.get(),
                                "select exists(select 1 from case_data where id is null) or "
                                "exists(select 1 from case_data group by id having count(*) > 1);");
        if (!st || st.step() != SQLITE_ROW) return unreadable(conn.errorText());
        keyed = sqlite3_column_int(st.get(), 0) == 0;
    }
    if (!keyed) {
        if (detail) *detail = "case_data ids not a key";
        return DatabaseCheck::kBadIds;
    }
    return DatabaseCheck::kOk;
}

void ProgressLines::Step(int done) {
    if (!sink_ || total_ <= 0) return;
    // long long keeps done*100 from overflowing. Example: done 37 of total 120 gives 30.
    const int percent = static_cast<int>(static_cast<long long>(done) * 100 / total_);
    // Only multiples of ten are shown, each once, because last_ blocks a repeat of the same
    // percent.
    if (percent % 10 != 0 || percent == last_) return;
    last_ = percent;
    sink_->AddLines(label_ + std::to_string(percent) + "％");
}

void ProgressLines::Finish() {
    if (!sink_) return;
    // The sink is cleared before the final 100 line is written.
    sink_->Clear();
    sink_->AddLines(label_ + "100％");
}

}  // namespace qorvel::exchange
