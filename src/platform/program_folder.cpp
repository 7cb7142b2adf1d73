#include "platform/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace qorvel {

namespace fs = std::filesystem;

namespace {

std::optional<std::string>& kept() {
    static std::optional<std::string> folder;
    return folder;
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
        std::error_code ec;
        if (!fs::is_directory(dir + "dat", ec))
            SeedFromTemplate(TemplateFolder(), dir);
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
    SeedFromTemplate(TemplateFolder(), dir);
    return dir;
}

}  // namespace

const std::string& ProgramFolder() {
    auto& k = kept();
    if (!k) k = resolve();
    return *k;
}

void ResetProgramFolder() { kept().reset(); }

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

bool SeedFromTemplate(const std::string& templateDir, const std::string& target) {
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) return false;
    if (templateDir.empty() || !fs::is_directory(templateDir)) return true;
    bool ok = true;
    for (auto it = fs::recursive_directory_iterator(templateDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        fs::path rel = fs::relative(it->path(), templateDir);
        fs::path dst = fs::path(target) / rel;
        std::error_code e2;
        if (it->is_directory()) {
            fs::create_directories(dst, e2);
        } else if (!fs::exists(dst)) {
            fs::create_directories(dst.parent_path(), e2);
            fs::copy_file(it->path(), dst, e2);
        }
        if (e2) ok = false;
    }
    return ok && !ec;
}

}  // namespace qorvel
