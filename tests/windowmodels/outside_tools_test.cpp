// The Qt-free side of the outside tools: the list in dat/external.ini, the
// tool folders and the judge text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "common/temp_dir.h"
#include "platform/encoding.h"
#include "windowmodels/outside_tools.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

TEST(OutsideTools, TheListSkipsSectionsWithoutAToolRow) {
    TempDir home;
    fs::create_directories(home.path() + "dat");
    EXPECT_TRUE(AttachedToolRows(home.path()).empty());  // no file
    std::ofstream(home.path() + "dat/external.ini", std::ios::binary)
        << "[voice]\r\nactive=1\r\nindex=1\r\n[odd]\r\nindex=7\r\n[minus]\r\nindex=-1\r\n"
           "[paper]\r\nactive=1\r\nindex=0\r\n[bare]\r\n";
    // In file order; a section without index is row 0; active is not read for the menu.
    EXPECT_EQ(AttachedToolRows(home.path()), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(IsToolAttached(home.path(), 0));
    EXPECT_TRUE(IsToolAttached(home.path(), 1));
    EXPECT_FALSE(IsToolAttached(home.path(), 2));
}

TEST(OutsideTools, RecordingAToolWritesItsSection) {
    TempDir home;
    fs::create_directories(home.path() + "dat");
    std::string error;
    ASSERT_TRUE(RecordAttachedTool(home.path(), 1, &error)) << error;
    ASSERT_TRUE(RecordAttachedTool(home.path(), 0, &error)) << error;
    std::string bytes;
    std::ifstream in(home.path() + "dat/external.ini", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(bytes, "[voice]\r\nactive=1\r\nindex=1\r\n[paper]\r\nactive=1\r\nindex=0\r\n");
    EXPECT_EQ(AttachedToolRows(home.path()), (std::vector<int>{1, 0}));
}

TEST(OutsideTools, ToolNamesFromFileNames) {
    struct Case {
        const char* path;
        const char* base;
        int row;
    };
    const Case cases[] = {
        {"/home/u/Pelmarin.qvl", "Pelmarin", 0}, {"pelmarin.qvl", "pelmarin", 0}, {"/x/LURENTA.qvl", "LURENTA", 1},
        {"/x/Pelmarin2.qvl", "Pelmarin2", -1},   {"/x/打印.qvl", "打印", -1},     {"/x/.qvl", "", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolBaseName(c.path), c.base) << c.path;
        EXPECT_EQ(FindOutsideToolRow(ToolBaseName(c.path)), c.row) << c.path;
    }
    EXPECT_EQ(ToolFolderOf("/p/", 0), "/p/external/Pelmarin");
    EXPECT_EQ(ToolFolderOf("/p/", 1), "/p/external/Lurenta");
}

TEST(OutsideTools, ClearingKeepsTheProgramAndNdtFiles) {
    TempDir dir;
    const std::string folder = dir.path() + "Pelmarin";
    fs::create_directories(folder + "/sub");
    std::ofstream(folder + "/sub/inner.txt") << "x";
    for (const char* name : {"Pelmarin", "data.ini", "info.ini", "paper.ndt", "FORM.NDT", "old.exe", "notes.ndt.bak"})
        std::ofstream(folder + "/" + name) << "x";
    ClearToolFolder(folder, "Pelmarin");
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.insert(e.path().filename().string());
    // A folder with content cannot be deleted and is left, as every other failure.
    EXPECT_EQ(left, (std::set<std::string>{"Pelmarin", "paper.ndt", "FORM.NDT", "sub"}));
    ClearToolFolder(dir.path() + "missing", "Pelmarin");  // nothing to do, no failure
}

TEST(OutsideTools, CopyingGivesTheCopyMode0755Only) {
    TempDir dir;
    const std::string source = dir.path() + "Pelmarin.qvl";
    std::ofstream(source) << "#!/bin/sh\n";
    fs::permissions(source, fs::perms(0600));
    fs::create_directories(dir.path() + "tool");
    std::string error;
    ASSERT_TRUE(CopyToolProgram(source, dir.path() + "tool", "Pelmarin", &error)) << error;
    EXPECT_EQ(fs::status(dir.path() + "tool/Pelmarin").permissions() & fs::perms::mask, fs::perms(0755));
    EXPECT_EQ(fs::status(source).permissions() & fs::perms::mask, fs::perms(0600));
    // Replacing an existing copy works; a missing source fails and leaves no temporary file.
    EXPECT_TRUE(CopyToolProgram(source, dir.path() + "tool", "Pelmarin", &error));
    EXPECT_FALSE(CopyToolProgram(dir.path() + "none", dir.path() + "tool", "Pelmarin", &error));
    EXPECT_FALSE(error.empty());
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path() + "tool")) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(OutsideTools, JudgeTextIsCleanedAndCut) {
    std::string text = "身强\r\n 财旺\\，\"宜\"从商。 ";
    CleanJudgeText(text);
    EXPECT_EQ(text, "身强财旺，宜从商。");
    // 乗 and 俓 end in the byte 0x5C in GBK: they stay whole.
    const std::string backslashBytes = "乗俓";
    ASSERT_NE(Utf8ToGbk(backslashBytes).find('\\'), std::string::npos);
    EXPECT_EQ(JudgeTextOf("乗 俓\\"), "乗俓");
    EXPECT_EQ(JudgeTextOf(""), "");
    std::string remark;
    for (int i = 0; i < 800; ++i) remark += i % 2 ? "命" : "a";
    const std::string judge = JudgeTextOf(remark);
    EXPECT_EQ(Utf8Length(judge), 722);
    EXPECT_EQ(judge, remark.substr(0, 361 * 4));  // 361 pairs of "a命"
}

}  // namespace
}  // namespace qorvel
