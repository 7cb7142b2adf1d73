#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "records/categories.h"
#include "records/old_case_file.h"
#include "records/remark_rtf.h"
#include "records_fixture.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

// One record of the old case file, as the earlier layout wrote it.
struct OldCase {
    std::string name;  // UTF-8, written as GBK
    std::string category;
    TShortDate date{1980, 6, 7, 9, 15};
    bool deleted = false;
    uint8_t lunar = 0, leap = 0, male = 1;
    int16_t province = 5, city = 3;
    float lon = 113.25f, lat = 23.125f;
    std::string place = "广州";
    std::string remarkFile;
};

OldCase MakeOldCase(std::string name, std::string category, bool deleted = false, std::string remarkFile = "") {
    OldCase c;
    c.name = std::move(name);
    c.category = std::move(category);
    c.deleted = deleted;
    c.remarkFile = std::move(remarkFile);
    return c;
}

OldCaseRecord::Bytes encode(const OldCase& c) {
    OldCaseRecord::Bytes b{};
    b.fill(0);
    b[0] = 0xAB;  // unread bytes hold something
    b[OldCaseRecord::kDeleted] = c.deleted ? 1 : 0;
    auto text = [&](int at, int size, const std::string& utf8) {
        std::string gbk = qorvel::Utf8ToGbk(utf8);
        std::memcpy(b.data() + at, gbk.data(), std::min<size_t>(gbk.size(), size));
    };
    auto i16 = [&](int at, int16_t v) {
        b[at] = uint16_t(v) & 0xFF;
        b[at + 1] = uint16_t(v) >> 8;
    };
    auto f32 = [&](int at, float v) {
        uint32_t u = std::bit_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k) b[at + k] = (u >> (8 * k)) & 0xFF;
    };
    text(OldCaseRecord::kName, OldCaseRecord::kNameSize, c.name);
    text(OldCaseRecord::kClass, OldCaseRecord::kClassSize, c.category);
    i16(30, c.date.Year);
    i16(32, c.date.Month);
    i16(34, c.date.Day);
    i16(36, c.date.Hour);
    i16(38, c.date.Minute);
    b[OldCaseRecord::kLunar] = c.lunar;
    b[OldCaseRecord::kLeap] = c.leap;
    b[OldCaseRecord::kMale] = c.male;
    i16(OldCaseRecord::kProvince, c.province);
    i16(OldCaseRecord::kCity, c.city);
    f32(OldCaseRecord::kLongitude, c.lon);
    f32(OldCaseRecord::kLatitude, c.lat);
    text(OldCaseRecord::kPlace, OldCaseRecord::kPlaceSize, c.place);
    text(OldCaseRecord::kRemarkFile, OldCaseRecord::kRemarkFileSize, c.remarkFile);
    return b;
}

class OldCaseFileTest : public RecordsTest {
protected:
    std::string OldPath() const { return home.path() + "dat/Vorn.dat"; }

    void WriteOldFile(const std::vector<OldCase>& cases, const std::string& tail = "") {
        std::ofstream out(OldPath(), std::ios::binary);
        for (const OldCase& c : cases) {
            auto b = encode(c);
            out.write(reinterpret_cast<const char*>(b.data()), b.size());
        }
        out << tail;
    }
    void WriteIni() { std::ofstream(home.path() + "dat/bzinit.ini") << "[classes]\r\nA=1\r\n[set]\r\nx=1\r\n"; }
    std::vector<std::string> categories(MRecordBase& base) {
        std::vector<std::string> list;
        EXPECT_TRUE(base.GetCategories(list));
        return list;
    }
};

}  // namespace

TEST_F(OldCaseFileTest, RecordFieldsAreReadFromTheirOffsets) {
    OldCase c = MakeOldCase("王小明", "同学");
    c.date = {-100, 12, 31, 23, 59};
    c.lunar = 1;
    c.leap = 1;
    c.male = 0;
    c.remarkFile = "王小明_old";
    TRecordData rec = OldRecordToCase(encode(c));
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
    EXPECT_EQ(OldRecordToCase(encode(full)).info.Name, "一二三四五a");
}

TEST_F(OldCaseFileTest, ConvertsLiveRecordsAndKeepsABackup) {
    WriteOldFile(
        {MakeOldCase("甲一", "B"), MakeOldCase("乙二", "A", true), MakeOldCase("丙三", "A"), MakeOldCase("丁四", "B")},
        "short tail");
    WriteIni();
    MRecordBase base;
    EXPECT_EQ(base.OpenDatabase(dbPath(), true), 1);
    EXPECT_EQ(base.lastError, "已经把旧版数据库转换到新版，共转换 3 个案例！");
    EXPECT_FALSE(fs::exists(OldPath()));
    EXPECT_TRUE(fs::exists(OldPath() + ".bak"));
    EXPECT_EQ(column("select name from case_data order by id"), (std::vector<std::string>{"甲一", "丙三", "丁四"}));

    std::vector<std::string> expected{"B", "A"};
    for (const auto& d : DefaultCategories()) expected.push_back(d);
    EXPECT_EQ(categories(base), expected);
    qorvel::IniFile ini(home.path() + "dat/bzinit.ini");
    EXPECT_FALSE(ini.SectionExists("classes"));
    EXPECT_TRUE(ini.SectionExists("set"));

    TRecordData rec;
    ASSERT_TRUE(base.ReadCase(2, rec));
    EXPECT_EQ(rec.info.Place, "广州");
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
    WriteOldFile({MakeOldCase("周五", "c", false, "../dat/secret"), MakeOldCase("周:五", "c", false, "../dat/secret")});
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), true), 1);
    EXPECT_TRUE(fs::exists(home.path() + "dat/secret.rtf"));
    EXPECT_EQ(column("select remarkFile from case_data order by id"),
              (std::vector<std::string>{"周五_198006070915", "周五_198006070915_0"}));
    EXPECT_EQ(column("select remarkText from case_data order by id"),
              (std::vector<std::string>{"输入自己的评语：", "输入自己的评语："}));
}

TEST_F(OldCaseFileTest, FailedStoreKeepsTheOldFileAndStoresNothing) {
    WriteOldFile({MakeOldCase("甲一", "B"), MakeOldCase("丙三", "A")});
    {
        MRecordBase create;
        ASSERT_EQ(create.OpenDatabase(dbPath(), false), 0);
    }
    sql("create trigger no_second before insert on case_data when new.id = 2 "
        "begin select raise(abort, 'disk full'); end;");
    MRecordBase base;
    EXPECT_EQ(base.OpenDatabase(dbPath(), true), -1);
    EXPECT_NE(base.lastError.find("旧版数据库转换失败"), std::string::npos);
    EXPECT_TRUE(fs::exists(OldPath()));
    EXPECT_FALSE(fs::exists(OldPath() + ".bak"));
    EXPECT_EQ(value("select count(*) from case_data"), "0");
    EXPECT_EQ(value("select primaryId from case_extra"), "0");
    EXPECT_EQ(base.GetMaxId(), 0);
    EXPECT_EQ(categories(base), DefaultCategories());

    // Once the fault is gone the next start converts everything once.
    sql("drop trigger no_second;");
    MRecordBase next;
    EXPECT_EQ(next.OpenDatabase(dbPath(), true), 1);
    EXPECT_EQ(value("select count(*) from case_data"), "2");
    EXPECT_FALSE(fs::exists(OldPath()));
}

}  // namespace qorvel
