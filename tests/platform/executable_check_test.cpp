// Which downloaded files count as programs: ELF binaries and "#!" scripts.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "platform/executable_check.h"

namespace qorvel {
namespace {

TEST(ExecutableCheck, ElfAndShebangOnly) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool program;
    };
    const Case cases[] = {
        {"elf",
         std::string("\x7f"
                     "ELF\x02\x01\x01",
                     7),
         true},
        {"script", "#!/bin/sh\necho hi\n", true},
        {"bare", "#!", true},
        {"text", "hello\n#!/bin/sh\n", false},
        {"short",
         "\x7f"
         "EL",
         false},
        {"empty", "", false},
        {"apk", "PK\x03\x04", false},
    };
    for (const Case& c : cases) {
        const std::string path = dir.path() + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(IsExecutableFile(path), c.program) << c.name;
    }
    EXPECT_FALSE(IsExecutableFile(dir.path() + "missing"));
    EXPECT_FALSE(IsExecutableFile(dir.path()));
}

}  // namespace
}  // namespace qorvel
