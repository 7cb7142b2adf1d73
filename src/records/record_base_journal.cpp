// The journal of the whole-database commands.
//
// A command that changes the case data as a whole first writes a small file,
// "Vorn.db.restore" beside the database, and syncs it; the command removes it
// as its last step. Its first line names the command (and where it had got
// to), the following lines what the next start needs to know:
//   copy, swap, undo    a restore (record_base_restore.cpp);
//   remarks <id> <what> <state>
//                       cases above the id were being added (an import of a
//                       database or of birthday files, or the last step of a
//                       restore): their comment files are written from the
//                       rows, and the temporary comment files go. The state
//                       is "open" while the command runs and "done" when it
//                       ended with comment files it could not write;
//   delete              the deletion of everything is finished;
//   export <file>       the unfinished export file is removed;
//   compact [swap]      the unfinished new file is removed (before "swap", or
//                       while it still exists) and the old file kept aside goes;
//   backup <folder>     the unfinished backup folder is removed.
// The next OpenDatabase reads it before the database opens, carries it out,
// and leaves one line for the user in RecoveryNotice.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/ini_file.h"
#include "records/exchange_files.h"
#include "records/record_base.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPartTail = ".part";
// The last line of a "remarks" journal: the command runs, or it has ended.
constexpr const char* kRemarksOpen = "open";
constexpr const char* kRemarksDone = "done";

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string CommandName(const std::string& what) {
    if (what == "birthday") return "添加生日文件";
    if (what == "restore") return "还原案例数据";
    return "添加db文件";
}

}  // namespace

std::string MRecordBase::JournalPath() const { return dbPath + ".restore"; }

bool MRecordBase::WriteJournal(const std::string& text, std::string* error) {
    if (exchange::Fails("journal")) {
        if (error) *error = "journal";
        return false;
    }
    return exchange::WriteFileSynced(JournalPath(), text, error);
}

std::string MRecordBase::RemarksJournal(int afterId, const std::string& what) {
    return "remarks\n" + std::to_string(afterId) + "\n" + what + "\n" + std::string(kRemarksOpen) + "\n";
}

void MRecordBase::LeaveRemarksToNextStart() {
    remarkFilesLeft_ = true;
    // The word is changed in place: that needs no room on a full disk.
    std::string text;
    if (!ReadFileBytes(JournalPath(), text)) return;
    const size_t at = text.rfind(std::string("\n") + kRemarksOpen + "\n");
    if (at == std::string::npos) return;
    const int fd = ::open(JournalPath().c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    if (::pwrite(fd, kRemarksDone, 4, static_cast<off_t>(at + 1)) == 4) ::fsync(fd);
    ::close(fd);
}

void MRecordBase::EndJournal() {
    std::error_code ec;
    fs::remove(JournalPath(), ec);
    exchange::SyncPath(fs::path(dbPath).parent_path().string(), true);
}

bool MRecordBase::NoJournalLeft() {
    if (!exchange::PathTaken(JournalPath())) return true;
    lastError = "上次的整库操作还没有收尾，请重新打开软件后再试！";
    return false;
}

void MRecordBase::RemovePartFiles() {
    const std::string folder = RemarkFolder();
    std::error_code ec;
    std::vector<fs::path> parts;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (EndsWith(it->path().filename().string(), kPartTail)) parts.push_back(it->path());
    for (const fs::path& part : parts) fs::remove(part, ec);
    if (!parts.empty()) exchange::SyncPath(folder, true);
}

bool MRecordBase::FinishInterruptedCommand(Repair& repair) {
    std::error_code ec;
    // A journal whose writing a kill stopped never took effect.
    fs::remove(JournalPath() + std::string(kPartTail), ec);
    std::string text;
    if (!ReadFileBytes(JournalPath(), text)) return true;
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    const std::string command = lines.empty() ? std::string() : lines[0];
    auto line = [&](size_t i) { return i < lines.size() ? lines[i] : std::string(); };

    if (command == "copy" || command == "swap" || command == "undo") {
        bool restored = false;
        if (!FinishInterruptedRestore(command, &restored)) return false;
        if (restored) repair = {true, 0, "restore"};
        return true;
    }
    if (command == "remarks") {
        RemovePartFiles();
        fs::remove_all(exeDir + gDbName + "_f.restoring", ec);
        fs::remove_all(exeDir + gDbName + "_f.replaced", ec);
        fs::remove(dbPath + ".restoring", ec);
        // The old database a restore kept as a link until its end.
        if (line(2) == "restore") fs::remove(dbPath + ".bak", ec);
        int afterId = 0;
        try {
            afterId = std::max(0, std::stoi(line(1)));
        } catch (...) {
            afterId = 0;  // every case is looked at
        }
        repair = {true, afterId, line(2), line(3) == kRemarksDone};
        return true;
    }
    if (command == "delete") {
        exchange::RemoveEveryDatabaseFile(dbPath);
        const std::string folder = RemarkFolder();
        for (const std::string& name : exchange::RtfFilesIn(folder)) fs::remove(folder + name, ec);
        RemovePartFiles();
        exchange::SyncPath(folder, true);
        EndJournal();
        recoveryNotice_ = "上次删除案例数据时程序中途退出，现已删除全部案例和评语文件。";
        return true;
    }
    if (command == "export") {
        // A kill in an earlier recovery may have left SQLite's files of the
        // export file without the file itself: they go too.
        const std::string file = line(1);
        if (EndsWith(file, kPartTail) && exchange::DatabaseFileLeft(file)) {
            exchange::RemoveDatabaseFile(file);
            recoveryNotice_ = "上次导出db文件时程序中途退出，已删除没有完成的导出文件：" + file;
        }
        EndJournal();
        return true;
    }
    if (command == "compact") {
        const std::string back = fs::path(dbPath).parent_path().string() + "/" + gDbName + "_back.db";
        const bool finished = line(1) == "swap" && !exchange::PathTaken(back);
        exchange::RemoveDatabaseFile(back);
        fs::remove(dbPath + ".bak", ec);
        exchange::SyncPath(fs::path(dbPath).parent_path().string(), true);
        EndJournal();
        recoveryNotice_ = finished ? "上次整理数据时程序中途退出：整理已经完成，已删除留下的临时文件。"
                                   : "上次整理数据时程序中途退出，案例数据保持原样，已删除整理留下的临时文件。";
        return true;
    }
    if (command == "backup") {
        std::string folder = line(1);
        while (!folder.empty() && folder.back() == '/') folder.pop_back();
        if (EndsWith(folder, kPartTail) && exchange::PathTaken(folder)) {
            fs::remove_all(folder, ec);
            exchange::SyncPath(fs::path(folder).parent_path().string(), true);
            recoveryNotice_ = "上次备份案例数据时程序中途退出，已删除没有完成的备份文件夹：" + folder;
        }
        EndJournal();
        return true;
    }
    // A journal of a later version of the program is left for it.
    return true;
}

void MRecordBase::FinishRepair(const Repair& repair) {
    const bool added = repair.what == "restore" || GetMaxId() > repair.afterId;
    int written = 0;
    const bool fitted = repair.what != "restore" || FitRestoredRows();
    const std::string name = CommandName(repair.what);
    if (!fitted || !WriteMissingRemarkFiles(repair.afterId, &written)) {
        recoveryNotice_ = "上次" + name + (repair.ended ? "时没能写入的评语文件" : "时程序中途退出，部分评语文件") +
                          "仍未能补写，下次启动时将再试：" + lastError;
        return;
    }
    EndJournal();
    if (repair.ended) {
        // The command had ended normally and said what it left.
        recoveryNotice_ = "上次" + name + "时没能写入的评语文件，现已补写 " + std::to_string(written) + " 个。";
        return;
    }
    if (!added) {
        recoveryNotice_ = "上次" + name + "时程序中途退出，没有导入任何案例，已清除留下的临时文件。";
        return;
    }
    const std::string done = repair.what == "restore" ? "还原已经完成" : "导入的案例已经保存";
    recoveryNotice_ = "上次" + name + "时程序中途退出：" + done +
                      (written > 0 ? "，已补写 " + std::to_string(written) + " 个评语文件。" : "，评语文件完整。");
}

}  // namespace qorvel
