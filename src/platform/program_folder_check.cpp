/*
 * Checks that the program folder and its dat/ can hold data, and turns system error numbers into
 * Chinese messages. CheckProgramFolder takes the folder first and then dat. For each it looks for
 * a file standing in the way, creates the folder when it is missing and tests write and search
 * access. It then writes a probe file in dat. PrepareProgramFolder first resolves the folder,
 * which may seed it, and reports an unfinished seeding before it runs the check.
 */
#include "platform/program_folder_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/program_folder.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& path) { return "“" + path + "”"; }

std::string WithoutSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// The deepest part of `path` that exists when a part of it is not a folder
// (a regular file stands where a folder is needed); empty otherwise.
std::string FileInTheWay(const std::string& path) {
    std::error_code ec;
    // Walks from the full path up through its parents, and the first one that exists decides; e.g.
    // "/a/b/c" with "/a/b" a regular file gives "/a/b".
    for (fs::path p = fs::path(WithoutSlash(path)); !p.empty(); p = p.parent_path()) {
        const fs::file_status s = fs::status(p, ec);
        if (fs::exists(s)) return fs::is_directory(s) ? std::string() : p.string();
        // The root is its own parent, so the walk stops there.
        if (p == p.parent_path()) break;
    }
    return {};
}

// Writes and removes a small file in `dir`; 0 or the system error number.
int ProbeWrite(const std::string& dir) {
    // The process id keeps two running copies apart, and O_EXCL fails rather than reuse a file
    // that is already there.
    const std::string probe = WithoutSlash(dir) + "/.qorvel-write-check-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    // A block's worth, so that a full disk shows at once.
    const std::vector<char> block(4096, ' ');
    int code = 0;
    size_t written = 0;
    while (written < block.size()) {
        const ssize_t n = ::write(fd, block.data() + written, block.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            code = errno;
            break;
        }
        written += static_cast<size_t>(n);
    }
    // A file that cannot be synced (EINVAL) does not count as a failure.
    if (code == 0 && ::fsync(fd) != 0 && errno != EINVAL) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    ::unlink(probe.c_str());
    return code;
}

}  // namespace

std::string FolderWriteReason(const std::string& what, int code) {
    switch (code) {
        case ENOTDIR:
        case EEXIST: return Quoted(what) + "不是文件夹";
        case EACCES:
        case EPERM: return "没有写入" + Quoted(what) + "的权限";
        case EROFS: return Quoted(what) + "所在的磁盘只能读取，不能写入";
        case ENOSPC:
        case EDQUOT: return "磁盘已满，" + Quoted(what) + "写不进新的文件";
        default: return "无法写入" + Quoted(what) + "（系统错误 " + std::to_string(code) + "）";
    }
}

std::string ProgramFolderProblem(const std::string& folder, const std::string& what, int code) {
    return "无法使用程序目录" + Quoted(WithoutSlash(folder)) + "：" + FolderWriteReason(what, code) +
           "。\n请改用一个可以写入的文件夹（环境变量 QORVEL_HOME），或者腾出磁盘空间后再启动。";
}

bool CheckProgramFolder(const std::string& folder, std::string* error) {
    auto fail = [&](const std::string& what, int code) {
        if (error) *error = ProgramFolderProblem(folder, what, code);
        return false;
    };
    const std::string dat = WithoutSlash(folder) + "/dat";
    // The parent is handled first, so dat is created inside a folder already known to be usable.
    for (const std::string& dir : {WithoutSlash(folder), dat}) {
        if (const std::string file = FileInTheWay(dir); !file.empty()) return fail(file, ENOTDIR);
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            fs::create_directories(dir, ec);
            if (ec) return fail(dir, ec.value());
        }
        // Creating files in a folder needs both write and search access; errno from access gives
        // the reason.
        if (::access(dir.c_str(), W_OK | X_OK) != 0) return fail(dir, errno);
    }
    // access can pass on a full disk, so only a real write shows ENOSPC or EDQUOT.
    if (const int code = ProbeWrite(dat); code != 0) return fail(dat, code);
    return true;
}

bool PrepareProgramFolder(std::string* error) {
    const std::string& folder = ProgramFolder();
    // A seeding failure is reported first and skips the check; both write to the same error.
    return ProgramFolderSeeded(error) && CheckProgramFolder(folder, error);
}

}  // namespace qorvel
