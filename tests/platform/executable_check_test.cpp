// Which files count as programs: ELF binaries and "#!" scripts, whatever their mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/temp_dir.h"
#include "platform/executable_check.h"

namespace qorvel {
namespace {

// Each file is written with mode 0644, so its first bytes alone decide. A program starts with the
// four-byte 0x7F "ELF" magic, which is cut to three bytes in short-elf, or with "#!" at the very
// first byte; a byte order mark in front hides the "#!".
TEST(ExecutableCheck, ElfAndScriptsAreProgramsOtherFilesAreNot) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string content;
        bool program;
    };
    const Case cases[] = {
        {"elf",
         std::string("\x7f"
                     "ELF\x02\x01\x01",
                     7),
         true},
        {"script", "#!/bin/sh\necho hi\n", true},
        {"shebang-only", "#!", true},
        {"text", "echo hi\n", false},
        {"short-elf",
         std::string("\x7f"
                     "EL",
                     3),
         false},
        {"empty", "", false},
        {"bom-script", "\xEF\xBB\xBF#!/bin/sh\n", false},
    };
    for (const Case& c : cases) {
        const std::string path = dir.path() + c.name;
        std::ofstream(path, std::ios::binary) << c.content;
        std::filesystem::permissions(path, std::filesystem::perms(0644));
        EXPECT_EQ(IsExecutableFile(path), c.program) << c.name;
    }
    // A path that does not exist and a folder both count as no program.
    EXPECT_FALSE(IsExecutableFile(dir.path() + "missing"));
    std::filesystem::create_directory(dir.path() + "folder");
    EXPECT_FALSE(IsExecutableFile(dir.path() + "folder"));
}

}  // namespace
}  // namespace qorvel
