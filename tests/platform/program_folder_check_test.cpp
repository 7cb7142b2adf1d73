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
#include <string>

#include <gtest/gtest.h>

#include "common/temp_dir.h"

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
