/*
 * Checks the conversion of the old fixed-record case file dat/Vorn.dat into the SQLite case
 * tables, which MRecordBase::OpenDatabase runs when its second argument is true. Each test writes
 * old records with WriteOldCaseFile, often a bzinit.ini holding a classes section, opens the
 * database, and then inspects the rows through the RecordsTest helpers, along with the categories,
 * the comment files, the .bak copy and the ini. OpenDatabase returns 1 when cases were converted,
 * 0 when there was nothing to convert and -1 when the conversion failed.
 */
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "old_case_writer.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "records/categories.h"
#include "records/old_case_file.h"
#include "records/remark_rtf.h"
#include "records_fixture.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

class OldCaseFileTest : public RecordsTest {
protected:
    std::string OldPath() const { return home.path() + "dat/Vorn.dat"; }

    // The tail is written raw after the records; a tail shorter than a record adds no case, as the
    // test counting three cases out of four records shows.
    void WriteOldFile(const std::vector<OldCase>& cases, const std::string& tail = "") {
        WriteOldCaseFile(OldPath(), cases, tail);
    }
    // The set section shows that the conversion drops the classes section and leaves the others.
    void WriteIni() { std::ofstream(home.path() + "dat/bzinit.ini") << "[classes]\r\nA=1\r\n[set]\r\nx=1\r\n"; }
    // Wraps GetCategories so that a false return fails the test instead of passing an empty list
    // on.
    std::vector<std::string> categories(MRecordBase& base) {
        std::vector<std::string> list;
        EXPECT_TRUE(base.GetCategories(list));
        return list;
    }
};

}  // namespace

TEST_F(OldCaseFileTest, RecordFieldsAreReadFromTheirOffsets) {
    OldCase c = MakeOldCase("王小明", "同学");
    // A negative year checks that the two-byte fields are read as signed.
    c.date = {-100, 12, 31, 23, 59};
    c.lunar = 1;
    c.leap = 1;
    c.male = 0;
    c.remarkFile = "王小明_old";
    TRecordData rec = OldRecordToCase(EncodeOldCase(c));
    EXPECT_EQ(rec.info.Name, "王小明");
    EXPECT_EQ(rec.className, "同学");
    EXPECT_EQ(rec.info.Date, (TShortDate{-100, 12, 31, 23, 59}));
    EXPECT_EQ(rec.info.IsLunar, 1);
    EXPECT_EQ(rec.info.IsLeap, 1);
    EXPECT_EQ(rec.info.IsMale, 0);
    EXPECT_EQ(rec.info.Province, 5);
    EXPECT_EQ(rec.info.City, 3);
    EXPECT_EQ(rec.info.Longitude, 113.25f);
    EXPECT_EQ(rec.info.Latitude, 23.125f);
    EXPECT_EQ(rec.info.Place, "广州");
    EXPECT_EQ(rec.remarkFile, "王小明_old");

    // A name that fills its field has no terminator.
    OldCase full = MakeOldCase("一二三四五a", "c");
    // Five two-byte characters and one letter make 11 GBK bytes, which decode back whole without a
    // terminator.
    EXPECT_EQ(OldRecordToCase(EncodeOldCase(full)).info.Name, "一二三四五a");
}

TEST_F(OldCaseFileTest, ConvertsLiveRecordsAndKeepsABackup) {
    // 乙二 is marked deleted, so three of the four records become cases, taking ids 1 to 3 in file
    // order.
    WriteOldFile(
        {MakeOldCase("甲一", "B"), MakeOldCase("乙二", "A", true), MakeOldCase("丙三", "A"), MakeOldCase("丁四", "B")},
        "short tail");
    WriteIni();
    MRecordBase base;
    EXPECT_EQ(base.OpenDatabase(dbPath(), true), 1);
    EXPECT_EQ(base.lastError, "已经把旧版数据库转换到新版，共转换 3 个案例！");
    // The old file is moved to .bak, so a later start has nothing to convert.
    EXPECT_FALSE(fs::exists(OldPath()));
    EXPECT_TRUE(fs::exists(OldPath() + ".bak"));
    EXPECT_EQ(column("select name from case_data order by id"), (std::vector<std::string>{"甲一", "丙三", "丁四"}));

    // The old class names B and A come first, ahead of the default categories.
    std::vector<std::string> expected{"B", "A"};
    for (const auto& d : DefaultCategories()) expected.push_back(d);
    EXPECT_EQ(categories(base), expected);
    qorvel::IniFile ini(home.path() + "dat/bzinit.ini");
    EXPECT_FALSE(ini.SectionExists("classes"));
    EXPECT_TRUE(ini.SectionExists("set"));

    TRecordData rec;
    // Id 2 is 丙三, because the deleted record took no id.
    ASSERT_TRUE(base.ReadCase(2, rec));
    EXPECT_EQ(rec.info.Place, "广州");
    // The old layout has no extra places, so all five read as -1.
    EXPECT_EQ(rec.addrExtra, (std::array<int32_t, 5>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(rec.remarkText, "输入自己的评语：");
    // Every converted case has its own comment file.
    EXPECT_EQ(rec.remarkFile, "丙三_198006070915");
    EXPECT_TRUE(fs::exists(base.RemarkFilePath(rec.remarkFile)));

    // The next start finds nothing to convert.
    MRecordBase again;
    EXPECT_EQ(again.OpenDatabase(dbPath(), true), 0);
    EXPECT_EQ(value("select count(*) from case_data"), "3");
}

// The lone record is deleted, so there is no case and no message, yet the file is still moved to
// .bak and the classes section dropped, leaving the default categories alone.
TEST_F(OldCaseFileTest, AllDeletedConvertsNothingButStillRetiresTheFile) {
    WriteOldFile({MakeOldCase("甲", "X", true)});
    WriteIni();
    MRecordBase base;
    EXPECT_EQ(base.OpenDatabase(dbPath(), true), 0);
    EXPECT_EQ(base.lastError, "");
    EXPECT_FALSE(fs::exists(OldPath()));
    EXPECT_TRUE(fs::exists(OldPath() + ".bak"));
    EXPECT_EQ(categories(base), DefaultCategories());
    EXPECT_FALSE(qorvel::IniFile(home.path() + "dat/bzinit.ini").SectionExists("classes"));
}

TEST_F(OldCaseFileTest, CleanedNameKeepsTheUsersComment) {
    fs::create_directories(RemarkDir());
    ASSERT_TRUE(WriteRemarkFile(RemarkDir() + "张:三_old.rtf", "第一行\r\n第二行"));
    // The colon is removed from the first name, so its comment file is renamed to match; the
    // second record's empty name becomes 甲, as SanitizeCaseName makes it.
    WriteOldFile({MakeOldCase("张:三", "家人", false, "张:三_old"), MakeOldCase("", "家人")});
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), true), 1) << base.lastError;

    TRecordData rec;
    ASSERT_TRUE(base.ReadCase(1, rec));
    EXPECT_EQ(rec.info.Name, "张三");
    EXPECT_EQ(rec.remarkFile, "张三_198006070915");
    EXPECT_EQ(rec.remarkText, "第一行\r\n第二行");
    EXPECT_FALSE(fs::exists(RemarkDir() + "张:三_old.rtf"));
    std::string text;
    ASSERT_TRUE(ReadRemarkText(base.RemarkFilePath(rec.remarkFile), text));
    EXPECT_EQ(text, "第一行\r\n第二行");

    ASSERT_TRUE(base.ReadCase(2, rec));
    EXPECT_EQ(rec.info.Name, "甲");
    EXPECT_EQ(rec.remarkFile, "甲_198006070915");
}

// The quotes go from the stored comment text only; the name 李四_1 needs no cleaning, so the file
// keeps that name and its bytes stay as they were.
TEST_F(OldCaseFileTest, CommentQuotesAreDroppedAndItsFileKept) {
    fs::create_directories(RemarkDir());
    const std::string file = RemarkDir() + "李四_1.rtf";
    ASSERT_TRUE(WriteRemarkFile(file, "他说'好'"));
    std::string before;
    ASSERT_TRUE(qorvel::ReadFileBytes(file, before));
    WriteOldFile({MakeOldCase("李四", "c", false, "李四_1")});
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), true), 1);
    TRecordData rec;
    ASSERT_TRUE(base.ReadCase(1, rec));
    EXPECT_EQ(rec.remarkText, "他说好");
    EXPECT_EQ(rec.remarkFile, "李四_1");
    std::string after;
    ASSERT_TRUE(qorvel::ReadFileBytes(file, after));
    EXPECT_EQ(after, before);
}

TEST_F(OldCaseFileTest, UnsafeOldCommentNameIsNeverFollowed) {
    std::ofstream(home.path() + "dat/secret.rtf") << "{\\rtf1 secret}";
    fs::create_directories(RemarkDir());
    // Both records name a comment file outside the remark directory, which is not read, moved or
    // removed; each case gets a new name instead. 周:五 cleans to 周五 with the same date, so its name
    // takes the suffix _0.
    WriteOldFile({MakeOldCase("周五", "c", false, "../dat/secret"), MakeOldCase("周:五", "c", false, "../dat/secret")});
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), true), 1);
    EXPECT_TRUE(fs::exists(home.path() + "dat/secret.rtf"));
    EXPECT_EQ(column("select remarkFile from case_data order by id"),
              (std::vector<std::string>{"周五_198006070915", "周五_198006070915_0"}));
    EXPECT_EQ(column("select remarkText from case_data order by id"),
              (std::vector<std::string>{"输入自己的评语：", "输入自己的评语："}));
}

// The trigger aborts the insert of id 2 after id 1 was stored, so the test shows that a failed
// conversion rolls back everything.
TEST_F(OldCaseFileTest, FailedStoreKeepsTheOldFileAndStoresNothing) {
    WriteOldFile({MakeOldCase("甲一", "B"), MakeOldCase("丙三", "A")});
    {
        MRecordBase create;
        // The database must exist, unconverted, before the trigger can be put on case_data.
        ASSERT_EQ(create.OpenDatabase(dbPath(), false), 0);
    }
    sql("create trigger no_second before insert on case_data when new.id = 2 "
        "begin select raise(abort, 'disk full'); end;");
    {
        MRecordBase base;
        EXPECT_EQ(base.OpenDatabase(dbPath(), true), -1);
        EXPECT_NE(base.lastError.find("旧版数据库转换失败"), std::string::npos);
        EXPECT_TRUE(fs::exists(OldPath()));
        EXPECT_FALSE(fs::exists(OldPath() + ".bak"));
        EXPECT_EQ(value("select count(*) from case_data"), "0");
        // The primaryId in case_extra stays 0 along with the rows.
        EXPECT_EQ(value("select primaryId from case_extra"), "0");
        EXPECT_EQ(base.GetMaxId(), 0);
        EXPECT_EQ(categories(base), DefaultCategories());
    }

    // Once the fault is gone the next start (the first is closed: a running
    // copy would keep the conversion from a second) converts everything once.
    sql("drop trigger no_second;");
    MRecordBase next;
    EXPECT_EQ(next.OpenDatabase(dbPath(), true), 1);
    EXPECT_EQ(value("select count(*) from case_data"), "2");
    EXPECT_FALSE(fs::exists(OldPath()));
}

TEST_F(OldCaseFileTest, IdenticalRecordsGetCommentFilesOfTheirOwn) {
    constexpr int kRecords = 300;
    // Three hundred records with the same name and date would all give the same comment file name.
    WriteOldFile(std::vector<OldCase>(kRecords, MakeOldCase("张三", "家人")));
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), true), 1) << base.lastError;
    EXPECT_EQ(value("select count(distinct remarkFile) from case_data"), std::to_string(kRecords));
    EXPECT_EQ(value("select remarkFile from case_data where id=1"), "张三_198006070915");
    // The first keeps the plain name and the second gets _0, so record n after the first gets
    // suffix n - 2: id 300 has _298.
    EXPECT_EQ(value("select remarkFile from case_data where id=300"), "张三_198006070915_298");
    for (const std::string& name : column("select remarkFile from case_data"))
        EXPECT_TRUE(fs::exists(base.RemarkFilePath(name))) << name;
}

// A conversion recorded as committed by an earlier start that was stopped:
// the next start finishes it (the comment file of a renamed case moves, the
// missing comment files are written, the categories leave bzinit.ini) and
// converts an old file put there since on its own.
TEST_F(OldCaseFileTest, RecordedConversionIsFinishedByTheNextStart) {
    {
        // The two cases are inserted directly, as an earlier start would have committed them
        // before their comment files were handled.
        MRecordBase create;
        ASSERT_EQ(create.OpenDatabase(dbPath(), false), 0);
        TRecordData renamed = SampleCase("张三");
        renamed.remarkFile = "张三_198006070915";
        renamed.remarkText = "第一行";
        TRecordData plain = SampleCase("李四");
        plain.remarkFile = "李四_1";
        plain.remarkText = "李四的评语";
        ASSERT_EQ(create.InsertCase(renamed), 1);
        ASSERT_EQ(create.InsertCase(plain), 2);
    }
    fs::create_directories(RemarkDir());
    ASSERT_TRUE(WriteRemarkFile(RemarkDir() + "张:三_old.rtf", "第一行"));
    // The old_file_conversion row records a committed conversion of 2 cases; moves lists
    // comment-file renames as old and new name separated by a tab, one pair per line.
    sql("create table old_file_conversion(oldFile, converted, moves);"
        "insert into old_file_conversion values ('0:0000000000000000', 2, '张:三_old\t张三_198006070915\n');");
    WriteIni();
    // An old file put there after the recorded conversion; the same start converts it on its own.
    WriteOldFile({MakeOldCase("王五", "A")});

    MRecordBase base;
    EXPECT_EQ(base.OpenDatabase(dbPath(), true), 1);
    // One message per conversion, joined by a line break: the finished one with 2 cases, then the
    // new file with 1.
    EXPECT_EQ(base.lastError,
              "已经把旧版数据库转换到新版，共转换 2 个案例！\n已经把旧版数据库转换到新版，共转换 1 个案例！");
    EXPECT_EQ(value("select count(*) from sqlite_master where name='old_file_conversion'"), "0");
    EXPECT_EQ(column("select name from case_data order by id"), (std::vector<std::string>{"张三", "李四", "王五"}));
    EXPECT_FALSE(fs::exists(RemarkDir() + "张:三_old.rtf"));
    std::string text;
    ASSERT_TRUE(ReadRemarkText(RemarkDir() + "张三_198006070915.rtf", text));
    EXPECT_EQ(text, "第一行");
    // 李四_1.rtf had no file, so it is written from the stored comment text.
    ASSERT_TRUE(ReadRemarkText(RemarkDir() + "李四_1.rtf", text));
    EXPECT_EQ(text, "李四的评语");
    EXPECT_FALSE(fs::exists(OldPath()));
    EXPECT_TRUE(fs::exists(OldPath() + ".bak"));
    EXPECT_FALSE(qorvel::IniFile(home.path() + "dat/bzinit.ini").SectionExists("classes"));

    MRecordBase again;
    EXPECT_EQ(again.OpenDatabase(dbPath(), true), 0);
    EXPECT_EQ(value("select count(*) from case_data"), "3");
}

}  // namespace qorvel
