#include "platform/program_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "platform/program_folder_check.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

// Lies in a folder whose seeding has begun and is not finished yet: made
// before the first file is copied, removed after the last one.
constexpr const char* kSeedingMark = ".qorvel-seeding";

std::optional<std::string>& kept() {
    static std::optional<std::string> folder;
    return folder;
}

// The message of this run's seeding when it could not be finished.
std::string& seedingProblem() {
    static std::string problem;
    return problem;
}

std::string WithSlash(std::string p) {
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return WithSlash(exe.parent_path().string());
}

bool WritableDir(const std::string& p) { return fs::is_directory(p) && ::access(p.c_str(), W_OK) == 0; }

std::string resolve() {
    if (const char* home = std::getenv("QORVEL_HOME"); home && *home) {
        std::string dir = WithSlash(home);
        // A new or empty folder gets the data template; one that already has
        // its dat/ is taken as it is.
        // A folder whose seeding was cut short (a full disk) is finished now.
        std::error_code ec;
        if (!fs::is_directory(dir + "dat", ec) || fs::exists(dir + kSeedingMark, ec))
            SeedFromTemplate(TemplateFolder(), dir, &seedingProblem());
        else
            fs::create_directories(dir, ec);
        return dir;
    }
    std::string exeDir = ExecutableFolder();
    if (!exeDir.empty() && WritableDir(exeDir + "dat")) return exeDir;
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = WithSlash(xdg);
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = WithSlash(h) + ".local/share/";
    else
        base = "/tmp/";
    std::string dir = base + "qorvel/";
    SeedFromTemplate(TemplateFolder(), dir, &seedingProblem());
    return dir;
}

}  // namespace

const std::string& ProgramFolder() {
    auto& k = kept();
    if (!k) k = resolve();
    return *k;
}

void ResetProgramFolder() {
    kept().reset();
    seedingProblem().clear();
}

bool ProgramFolderSeeded(std::string* error) {
    ProgramFolder();
    if (seedingProblem().empty()) return true;
    if (error) *error = seedingProblem();
    return false;
}

std::string TemplateFolder() {
    if (const char* t = std::getenv("QORVEL_TEMPLATE"); t && *t) return WithSlash(t);
    std::string exeDir = ExecutableFolder();
    for (const char* rel : {"share/qorvel/", "../share/qorvel/"}) {
        std::string p = exeDir + rel;
        if (fs::is_directory(p + "dat")) return p;
    }
#ifdef QORVEL_SOURCE_TEMPLATE
    return WithSlash(QORVEL_SOURCE_TEMPLATE);
#else
    return {};
#endif
}

namespace {

// Copies the bytes of `from` into a new file `to`: 0 or the system error
// number of the read or write that failed (a full disk is ENOSPC).
int CopyBytes(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        return code;
    }
    int code = 0;
    char buffer[65536];
    for (ssize_t n; code == 0 && (n = ::read(in, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno != EINTR) code = errno;
            continue;
        }
        for (ssize_t done = 0; code == 0 && done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR) code = errno;
            if (w > 0) done += w;
        }
    }
    // On the disk before it takes the file's name.
    if (code == 0 && ::fsync(out) != 0 && errno != EINVAL) code = errno;
    if (::close(out) != 0 && code == 0) code = errno;
    ::close(in);
    return code;
}

// Copies one template file to `target` through a name of its own beside it:
// the target appears whole or not at all, and one that appeared meanwhile
// (another copy of the program seeding the same folder) is kept. 0 or the
// system error number.
int CopyWhole(const fs::path& from, const fs::path& target) {
    const fs::path part =
        target.parent_path() / ("." + target.filename().string() + ".part" + std::to_string(::getpid()));
    int code = CopyBytes(from, part);
    std::error_code ec;
    if (code == 0 && ::link(part.c_str(), target.c_str()) != 0) {
        code = errno;
        if (code == EEXIST) {
            code = 0;
        } else if (code == EPERM || code == EOPNOTSUPP || code == ENOTSUP) {
            // A disk without hard links: renamed, unless the target came meanwhile.
            code = fs::exists(target, ec) || ::rename(part.c_str(), target.c_str()) == 0 ? 0 : errno;
        }
    }
    fs::remove(part, ec);
    return code;
}

std::string SeedingProblem(const std::string& target, const std::string& what, int code) {
    std::string folder = target;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return "程序目录“" + folder + "”的数据文件没有全部复制：" + FolderWriteReason(what, code) +
           "。\n请腾出磁盘空间后再启动，程序会补齐没有复制的文件。";
}

}  // namespace

bool SeedFromTemplate(const std::string& templateDir, const std::string& target, std::string* error) {
    auto fail = [&](const std::string& what, int code) {
        if (error) *error = SeedingProblem(target, what, code);
        return false;
    };
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) return fail(target, ec.value());
    if (templateDir.empty() || !fs::is_directory(templateDir)) return true;
    // What the folder lacks: nothing is written when it lacks nothing.
    std::vector<std::pair<fs::path, fs::path>> missing;  // template file, target
    std::vector<fs::path> folders;
    for (auto it = fs::recursive_directory_iterator(templateDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path dst = fs::path(target) / fs::relative(it->path(), templateDir);
        std::error_code e2;
        if (it->is_directory())
            folders.push_back(dst);
        else if (!fs::exists(dst, e2))
            missing.emplace_back(it->path(), dst);
    }
    if (ec) return fail(templateDir, ec.value());
    const std::string mark = (fs::path(target) / kSeedingMark).string();
    if (!missing.empty()) {
        const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return fail(mark, errno);
        ::close(fd);
    }
    std::string firstWhat;
    int firstCode = 0;
    auto note = [&](const fs::path& what, int code) {
        if (code == 0 || firstCode != 0) return;
        firstWhat = what.string();
        firstCode = code;
    };
    for (const fs::path& folder : folders) {
        std::error_code e2;
        fs::create_directories(folder, e2);
        note(folder, e2.value());
    }
    for (const auto& [from, dst] : missing) {
        std::error_code e2;
        fs::create_directories(dst.parent_path(), e2);
        note(dst, e2 ? e2.value() : CopyWhole(from, dst));
    }
    // The mark stays until every file is there: the next start finishes the seeding.
    if (firstCode != 0) return fail(firstWhat, firstCode);
    fs::remove(mark, ec);
    return true;
}

}  // namespace qorvel
