// The check of the program folder before the main window opens: a folder that
// is a file or lies below one, a folder the user may not write, and a full
// disk are each told with the folder and the reason.
#include "platform/program_folder_check.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "platform/program_folder.h"

namespace qorvel {

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs `check` in a child process (which may change its user or mounts) and
// returns what it wrote; "skip:…" when the child could not set itself up.
std::string InChild(const std::function<std::string()>& check) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "skip: no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        const std::string out = check();
        const ssize_t ignored = ::write(pipeEnds[1], out.data(), out.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

std::string Checked(const std::string& folder) {
    std::string error;
    return CheckProgramFolder(folder, &error) ? "usable" : error;
}

}  // namespace

TEST(ProgramFolderCheck, AWritableFolderIsUsableAndKeepsNothingOfTheCheck) {
    TempDir home;
    EXPECT_EQ(Checked(home.path()), "usable");
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "dat"));
    EXPECT_TRUE(std::filesystem::is_empty(home.path() + "dat"));
    // A new folder below a writable one is made.
    EXPECT_EQ(Checked(home.path() + "new/home/"), "usable");
}

TEST(ProgramFolderCheck, AFileWhereAFolderIsNeededIsNamed) {
    TempDir home;
    std::ofstream(home.path() + "file") << "x";
    std::filesystem::create_directories(home.path() + "datfile");
    std::ofstream(home.path() + "datfile/dat") << "x";
    const struct {
        std::string folder;
        std::string named;
    } cases[] = {
        {home.path() + "file/qorvel/", home.path() + "file"},  // below a regular file
        {home.path() + "file", home.path() + "file"},          // a regular file itself
        {home.path() + "datfile/", home.path() + "datfile/dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string message = Checked(c.folder);
        EXPECT_TRUE(Contains(message, "无法使用程序目录“")) << message;
        EXPECT_TRUE(Contains(message, "“" + c.named + "”不是文件夹")) << message;
    }
}

TEST(ProgramFolderCheck, AFolderTheUserMayNotWriteIsNamed) {
    TempDir home;
    namespace fs = std::filesystem;
    fs::create_directories(home.path() + "locked/dat");
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(home.path() + "locked", readOnly);
    fs::permissions(home.path(), fs::perms::others_exec, fs::perm_options::add);
    for (const char* name : {"locked", "locked/new"}) {
        SCOPED_TRACE(name);
        // As root every folder can be written: the check runs as another user.
        const std::string message = InChild([&] {
            if (::geteuid() == 0 && ::setuid(65534) != 0) return std::string("skip: no other user");
            return Checked(home.path() + name + "/");
        });
        if (message.rfind("skip", 0) == 0) GTEST_SKIP() << message;
        EXPECT_TRUE(Contains(message, "无法使用程序目录“" + home.path() + name + "”")) << message;
        EXPECT_TRUE(Contains(message, "没有写入“")) << message;
        EXPECT_TRUE(Contains(message, "的权限")) << message;
    }
}

TEST(ProgramFolderCheck, AFullDiskIsTold) {
    TempDir home;
    std::filesystem::create_directories(home.path() + "small");
    const std::string message = InChild([&] {
        // A disk of 16 KB of its own, filled up, seen by this child alone.
        if (::unshare(CLONE_NEWNS) != 0) return std::string("skip: no mount namespace");
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return std::string("skip: no mounts");
        const std::string small = home.path() + "small";
        if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=16k") != 0) return std::string("skip: no tmpfs");
        std::filesystem::create_directories(small + "/dat");
        std::ofstream fill(small + "/dat/fill", std::ios::binary);
        const std::string block(1024, 'x');
        for (int i = 0; i < 64 && fill; ++i) fill << block << std::flush;
        fill.close();
        return Checked(small + "/");
    });
    if (message.rfind("skip", 0) == 0) GTEST_SKIP() << message;
    EXPECT_TRUE(Contains(message, "无法使用程序目录“" + home.path() + "small”")) << message;
    EXPECT_TRUE(Contains(message, "磁盘已满")) << message;
}

// A new program folder on a disk too small for the data template: the start
// says so and names the file; no file is left half-written, and once there
// is room the next start finishes the seeding (the folder has its dat/ by
// then, which alone would leave it as it is).
TEST(ProgramFolderCheck, ASeedingCutShortByAFullDiskIsToldAndFinishedNextTime) {
    TempDir home, tmpl;
    namespace fs = std::filesystem;
    fs::create_directories(tmpl.path() + "dat");
    fs::create_directories(tmpl.path() + "script");
    std::ofstream(tmpl.path() + "dat/small.ini") << std::string(1000, 's');
    std::ofstream(tmpl.path() + "dat/big.ini") << std::string(200000, 'b');
    std::ofstream(tmpl.path() + "script/list.txt") << "list";
    fs::create_directories(home.path() + "small");
    const std::string report = InChild([&] {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("skip: no mount namespace");
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return std::string("skip: no mounts");
        const std::string small = home.path() + "small";
        if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) return std::string("skip: no tmpfs");
        const std::string folder = small + "/qorvel/";
        ::setenv("QORVEL_HOME", folder.c_str(), 1);
        ::setenv("QORVEL_TEMPLATE", tmpl.path().c_str(), 1);
        // What the folder holds: each file with its size, or "part" for a copy
        // in progress left behind.
        auto listing = [&] {
            std::string out;
            std::set<std::string> names;
            for (const auto& e : fs::recursive_directory_iterator(folder))
                if (e.is_regular_file()) {
                    const std::string name = fs::relative(e.path(), folder).string();
                    names.insert(name.find(".part") != std::string::npos ? "part"
                                                                         : name + "=" + std::to_string(e.file_size()));
                }
            for (const std::string& n : names) out += n + " ";
            return out;
        };
        std::string out;
        std::string error;
        ResetProgramFolder();
        out += PrepareProgramFolder(&error) ? "first: ready\n" : "first: " + error + "\n";
        out += listing() + "\n";
        if (::mount("tmpfs", small.c_str(), "tmpfs", MS_REMOUNT, "size=1m") != 0)
            return std::string("skip: no remount");
        ResetProgramFolder();
        error.clear();
        out += PrepareProgramFolder(&error) ? "next: ready\n" : "next: " + error + "\n";
        out += listing();
        return out;
    });
    if (report.rfind("skip", 0) == 0) GTEST_SKIP() << report;
    const std::string folder = home.path() + "small/qorvel";
    EXPECT_EQ(report, "first: 程序目录“" + folder + "”的数据文件没有全部复制：磁盘已满，“" + folder +
                          "/dat/big.ini”写不进新的文件。\n请腾出磁盘空间后再启动，程序会补齐没有复制的文件。\n"
                          ".qorvel-seeding=0 dat/small.ini=1000 script/list.txt=4 \n"
                          "next: ready\n"
                          "dat/big.ini=200000 dat/small.ini=1000 script/list.txt=4 ");
}

TEST(ProgramFolderCheck, EachReasonHasItsWords) {
    const struct {
        int code;
        const char* words;
    } cases[] = {{ENOTDIR, "“/x/dat”不是文件夹"},
                 {EACCES, "没有写入“/x/dat”的权限"},
                 {EROFS, "只能读取"},
                 {ENOSPC, "磁盘已满"},
                 {EDQUOT, "磁盘已满"},
                 {EIO, "系统错误 5"}};
    for (const auto& c : cases) {
        const std::string message = ProgramFolderProblem("/x/", "/x/dat", c.code);
        EXPECT_TRUE(Contains(message, "无法使用程序目录“/x”：")) << message;
        EXPECT_TRUE(Contains(message, c.words)) << message;
    }
}

}  // namespace qorvel
