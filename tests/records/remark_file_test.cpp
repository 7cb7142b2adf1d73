/*
 * Checks how comment files are named and written. IsPlainRemarkFileName decides which base names
 * may become paths, RemarkBaseName builds a base name from a case's name and date, and
 * RemarkNameAllocator hands out names not yet used on disk or in the run. RemarkFileBatch stages
 * each file as a ".part" copy and moves it in place only at commit. MRecordBase then uses these to
 * name new cases' files, replace unsafe stored names and write missing files. The fixture tests
 * each get a fresh program folder, so the comment folder starts empty.
 */
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "records/remark_file_batch.h"
#include "records/remark_file_name.h"
#include "records/remark_rtf.h"
#include "records_fixture.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

// Only the file's existence matters to the callers, not the byte written.
void touch(const std::string& path) { std::ofstream(path) << "x"; }

}  // namespace

TEST(RemarkFileName, OnlyPlainBaseNamesArePaths) {
    struct Case {
        std::string name;
        bool plain;
    };
    // The length limit counts GBK bytes, not characters: 50 ASCII letters pass and 51 fail, while
    // 25 Chinese characters make 50 bytes and pass, but 26 make 52 and fail. Separators, "..",
    // control bytes and blank names are refused.
    const Case cases[] = {
        {"张三_199004050830", true},
        {"张三_199004050830_0", true},
        {"a.b", true},
        {"", false},
        {" ", false},
        {"../evil", false},
        {"a..b", false},
        {"sub/name", false},
        {"sub\\name", false},
        {"/etc/passwd", false},
        {"a\nb", false},
        {std::string("a\0b", 3), false},
        {"a\x7f", false},
        {"\xff\xfe", false},
        {std::string(50, 'a'), true},
        {std::string(51, 'a'), false},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五", true},     // 50 GBK bytes
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六", false},  // 52
    };
    for (const Case& c : cases) EXPECT_EQ(IsPlainRemarkFileName(c.name), c.plain) << c.name;
}

TEST(RemarkFileName, BaseNameFromNameAndDate) {
    TMlInfo info;
    info.Name = "张三";
    info.Date = {1990, 4, 5, 8, 30};
    EXPECT_EQ(RemarkBaseName(info), "张三_199004050830");
    info.Date = {-5, 1, 2, 3, 4};
    // A negative year keeps its sign inside four places, so -5 becomes "-005", followed by the
    // two-digit month, day, hour and minute.
    EXPECT_EQ(RemarkBaseName(info), "张三_-00501020304");
    info.Name = "../a/b\x01..c";
    info.Date = {2000, 1, 1, 0, 0};
    // Slashes and control bytes are dropped and a run of dots shrinks to one dot: "../a/b\x01..c"
    // becomes "..ab..c", then ".ab.c".
    EXPECT_EQ(RemarkBaseName(info), ".ab.c_200001010000");
    EXPECT_TRUE(IsPlainRemarkFileName(RemarkBaseName(info)));

    // Date parts far out of range (a row made elsewhere): the name gives way.
    info.Name = "一二三四五六七八九十";
    info.Date = {-32768, -32768, -32768, -32768, -32768};
    const std::string base = RemarkBaseName(info);
    // Each date part takes six characters here, 30 in all, so the name is cut to six Chinese
    // characters (12 bytes). With "_" and a suffix such as "_99999" that makes 49 bytes; a seventh
    // character would make 51.
    EXPECT_EQ(base, "一二三四五六_-32768-32768-32768-32768-32768");
    EXPECT_TRUE(IsPlainRemarkFileName(base + "_99999"));
}

TEST(RemarkFileName, AllocatorSkipsFilesAndNamesInUseAndAsksOncePerName) {
    std::set<std::string> files{"a", "a_1"};
    int asked = 0;
    RemarkNameAllocator names([&](const std::string& name) {
        ++asked;
        return files.count(name) > 0;
    });
    names.Reserve("a_2");
    const std::vector<std::string> handedOut{names.Next("a"), names.Next("a"), names.Next("a"), names.Next("b"),
                                             names.Next("b")};
    // "a" is on disk, so "a_0" comes first; "a_1" is on disk and "a_2" is reserved, so the next
    // two are "a_3" and "a_4". "b" is free once, then "b_0".
    EXPECT_EQ(handedOut, (std::vector<std::string>{"a_0", "a_3", "a_4", "b", "b_0"}));

    // Many cases of one name and date: each name costs one look at the folder,
    // not one per name handed out before it.
    asked = 0;
    for (int i = 0; i < 5000; ++i) names.Next("same");
    EXPECT_EQ(names.Next("same"), "same_4999");
    // The 5000 earlier names plus this one make 5001 calls: the allocator resumes from its last
    // suffix instead of probing every earlier one again.
    EXPECT_EQ(asked, 5001);
}

TEST_F(RecordsTest, RemarkFileBatchPutsWholeFilesInPlaceAtCommit) {
    fs::create_directories(RemarkDir());
    const std::string a = RemarkDir() + "a.rtf", b = RemarkDir() + "b.rtf";
    // A stale ".part" from a killed run must not stop the batch from writing b's file.
    std::ofstream(b + ".part") << "left by a killed run";
    {
        RemarkFileBatch batch(RemarkDir());
        ASSERT_TRUE(batch.Add(a, "甲的评语", nullptr));
        ASSERT_TRUE(batch.Add(b, "乙的评语", nullptr));
        // A second Add for the same path keeps the first text, so Size stays at 2.
        ASSERT_TRUE(batch.Add(a, "second text for a", nullptr));  // kept as first added
        EXPECT_EQ(batch.Size(), 2u);
        EXPECT_FALSE(fs::exists(a));
        EXPECT_TRUE(fs::exists(a + ".part"));
        std::string error;
        ASSERT_TRUE(batch.Commit(&error)) << error;
    }
    std::string text;
    ASSERT_TRUE(ReadRemarkText(a, text));
    EXPECT_EQ(text, "甲的评语");
    ASSERT_TRUE(ReadRemarkText(b, text));
    EXPECT_EQ(text, "乙的评语");
    EXPECT_FALSE(fs::exists(a + ".part"));
    EXPECT_FALSE(fs::exists(b + ".part"));

    // A batch dropped before its commit leaves nothing behind.
    {
        RemarkFileBatch batch(RemarkDir());
        ASSERT_TRUE(batch.Add(RemarkDir() + "c.rtf", "丙", nullptr));
    }
    // Dropping the batch without Commit removes its ".part" files as well.
    EXPECT_FALSE(fs::exists(RemarkDir() + "c.rtf"));
    EXPECT_FALSE(fs::exists(RemarkDir() + "c.rtf.part"));

    std::string error;
    RemarkFileBatch nowhere(home.path() + "missing/");
    EXPECT_FALSE(nowhere.Add(home.path() + "missing/d.rtf", "丁", &error));
    // Add fails at once when the folder is missing, and the error starts with the fixed Chinese
    // prefix.
    EXPECT_EQ(error.rfind("无法写入评语文件：", 0), 0u) << error;
}

TEST_F(RecordsTest, MakeRemarkFileNameSkipsExistingFiles) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    TRecordData rec = SampleCase();
    rec.info.Name = "张三";
    std::string name;
    std::string path = base.MakeRemarkFileName(rec, name);
    EXPECT_EQ(name, "张三_199004050830");
    EXPECT_EQ(path, RemarkDir() + "张三_199004050830.rtf");
    touch(path);
    // Each name that already exists as a file moves the result on to the next suffix.
    EXPECT_EQ(base.MakeRemarkFileName(rec, name), RemarkDir() + "张三_199004050830_0.rtf");
    touch(RemarkDir() + "张三_199004050830_0.rtf");
    base.MakeRemarkFileName(rec, name);
    EXPECT_EQ(name, "张三_199004050830_1");
}

TEST_F(RecordsTest, UnsafeStoredCommentNameIsReplacedAndStored) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    TRecordData rec = SampleCase();
    ASSERT_EQ(base.InsertCase(rec), 1);
    // The first case in an empty store gets id 1.
    EXPECT_EQ(base.RemarkPathOfCase(rec), RemarkDir() + "张三丰_199004050830.rtf");

    for (std::string bad : {"../../outside", " ", "a/b", "x\ty"}) {
        SCOPED_TRACE(bad);
        sql("update case_data set remarkFile='" + bad + "' where id=1;");
        TRecordData back;
        ASSERT_TRUE(base.ReadCase(1, back));
        std::string path = base.RemarkPathOfCase(back);
        // Whatever the stored name, the resolved path stays directly inside the comment folder.
        EXPECT_EQ(fs::path(path).parent_path().string() + "/", RemarkDir());
        EXPECT_TRUE(IsPlainRemarkFileName(back.remarkFile));
        // The replacement name is also written back to the row, not only returned.
        EXPECT_EQ(value("select remarkFile from case_data where id=1"), back.remarkFile);
    }
}

TEST_F(RecordsTest, WriteMissingRemarkFilesWritesOnlyInsideTheFolder) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    TRecordData a = SampleCase();
    TRecordData b = SampleCase();
    b.info.Name = "李四";
    b.remarkFile = "李四_kept";
    b.remarkText = "旧的评语";
    ASSERT_EQ(base.InsertCase(a), 1);
    ASSERT_EQ(base.InsertCase(b), 2);
    ASSERT_TRUE(WriteRemarkFile(base.RemarkFilePath("李四_kept"), "已有的评语"));
    // A row imported from elsewhere, naming a file outside the comment folder.
    sql("update case_data set remarkFile='../dat/Vorn' where id=1;");

    ASSERT_TRUE(base.WriteMissingRemarkFiles()) << base.lastError;
    TRecordData back;
    ASSERT_TRUE(base.ReadCase(1, back));
    // The unsafe name gets replaced by the base name built from the case's name and date.
    EXPECT_EQ(back.remarkFile, "张三丰_199004050830");
    std::string text;
    ASSERT_TRUE(ReadRemarkText(RemarkDir() + "张三丰_199004050830.rtf", text));
    EXPECT_EQ(text, a.remarkText);
    ASSERT_TRUE(ReadRemarkText(base.RemarkFilePath("李四_kept"), text));
    EXPECT_EQ(text, "已有的评语");  // an existing file is left alone
    EXPECT_FALSE(fs::exists(home.path() + "dat/Vorn.rtf"));
}

TEST_F(RecordsTest, CommentFilesAreChineseRtf) {
    const std::string path = home.path() + "c.rtf";
    // These cover an empty text, tabs, a character outside the basic plane, RTF braces and
    // backslashes, and leading line breaks.
    const std::string texts[] = {"性格开朗，\r\n喜欢书法与太极。", "", "一行\t有制表符", "生僻字𠀀与 ASCII {}\\",
                                 "\r\n\r\n三行"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(WriteRemarkFile(path, text));
        std::string bytes;
        ASSERT_TRUE(qorvel::ReadFileBytes(path, bytes));
        EXPECT_EQ(bytes.rfind("{\\rtf1", 0), 0u);
        EXPECT_NE(bytes.find("\\ansicpg936"), std::string::npos);
        std::string back;
        ASSERT_TRUE(ReadRemarkText(path, back));
        EXPECT_EQ(back, text);
    }
    std::string bytes;
    ASSERT_TRUE(WriteRemarkFile(path, "评语"));
    ASSERT_TRUE(qorvel::ReadFileBytes(path, bytes));
    // Chinese text goes into the RTF as \' escapes of its GBK bytes.
    EXPECT_NE(bytes.find("\\'c6\\'c0\\'d3\\'ef"), std::string::npos);  // GBK bytes of 评语

    // A comment file that is not RTF reads as its GBK text.
    ASSERT_TRUE(qorvel::WriteFileAtomic(path, qorvel::Utf8ToGbk("纯文本评语")));
    std::string back;
    ASSERT_TRUE(ReadRemarkText(path, back));
    EXPECT_EQ(back, "纯文本评语");
    EXPECT_FALSE(ReadRemarkText(home.path() + "missing.rtf", back));
}

}  // namespace qorvel
