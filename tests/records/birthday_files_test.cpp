// Birthday text files: the line of a case and the export of categories into
// one file each.
#include <algorithm>
#include <filesystem>
#include <set>

#include "exchange_fixture.h"
#include "records/birthday_files.h"

namespace qorvel {

namespace fs = std::filesystem;

// A birthday line is the name, the sex, year-month-day-hour:minute and the place. Province 34
// leaves the place out. A lunar birth is written with its solar date, so lunar 1990-4-5 becomes
// 1990-4-29. A year before 1 keeps its minus sign.
TEST(BirthdayLineTest, LinesOfCases) {
    struct Case {
        const char* what;
        TShortDate date;
        bool lunar;
        bool male;
        int province;
        const char* line;
    };
    const Case cases[] = {
        {"male solar", {1990, 5, 6, 7, 8}, false, true, 1, "张三 男 1990-5-6-7:8 北京市海淀区"},
        {"province 34", {1990, 5, 6, 7, 8}, false, true, 34, "张三 男 1990-5-6-7:8"},
        {"female", {1990, 5, 6, 7, 8}, false, false, 1, "张三 女 1990-5-6-7:8 北京市海淀区"},
        {"lunar: its solar date", {1990, 4, 5, 8, 30}, true, true, 1, "张三 男 1990-4-29-8:30 北京市海淀区"},
        {"before year 1", {-100, 1, 2, 3, 4}, false, true, 34, "张三 男 -100-1-2-3:4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRecordData rec;
        rec.info.Name = "张三";
        rec.info.Date = c.date;
        rec.info.IsLunar = c.lunar;
        rec.info.IsMale = c.male;
        rec.info.Province = static_cast<int16_t>(c.province);
        rec.info.Place = "北京市海淀区";
        EXPECT_EQ(BirthdayLine(rec), c.line);
    }
}

// Fixture with five solar cases on the same moment in four categories, one category shaped like a
// relative path.
class BirthdayExportTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        for (auto [name, category] : std::vector<std::pair<const char*, const char*>>{
                 {"甲", "家人"}, {"乙", "同事"}, {"丙", "家人"}, {"丁", "a/../b"}, {"戊", "VIP"}}) {
            TRecordData rec = SampleCase(name);
            rec.info.IsLunar = 0;
            rec.info.Date = {1990, 5, 6, 7, 8};
            rec.className = category;
            ASSERT_NE(base.InsertCase(rec), -1);
        }
    }
    MRecordBase base;
    TempDir out;
};

TEST_F(BirthdayExportTest, TickedCategoriesGiveOneFileEachWithoutHeadingOrMark) {
    std::string why;
    // The ticked name vip matches the stored VIP regardless of ASCII case, and the file takes the
    // stored spelling. The result 3 counts the cases written: two in 家人 and one in VIP.
    EXPECT_EQ(ExportCategoryTextFiles(base, out.path(), {"家人", "vip"}, false, &why), 3) << why;
    const auto files = Files(out.path());
    ASSERT_EQ(files.size(), 2u);
    // Lines end in CR LF, with no heading line and no byte-order mark.
    EXPECT_EQ(files.at("家人.txt"),
              "甲 男 1990-5-6-7:8 北京市海淀区中关村\r\n丙 男 1990-5-6-7:8 北京市海淀区中关村\r\n");
    EXPECT_EQ(files.at("VIP.txt"), "戊 男 1990-5-6-7:8 北京市海淀区中关村\r\n");
}

TEST_F(BirthdayExportTest, AllFlagWritesCategoriesMissingFromTheListInsideTheFolder) {
    std::string why;
    // With the all flag every category is written, listed or not: 5 cases go into 4 files, and the
    // missing folder new/ is made.
    EXPECT_EQ(ExportCategoryTextFiles(base, out.path() + "new/", {"家人"}, true, &why), 5) << why;
    const auto files = Files(out.path() + "new/");
    EXPECT_EQ(files.size(), 4u);
    // The category a/../b becomes ab.txt, and no b.txt appears outside the chosen folder.
    for (const char* name : {"家人.txt", "同事.txt", "ab.txt", "VIP.txt"}) EXPECT_TRUE(files.count(name)) << name;
    // Nothing outside the chosen folder.
    EXPECT_EQ(Files(out.path()).size(), 0u);
    EXPECT_FALSE(fs::exists(out.path() + "b.txt"));
}

TEST_F(BirthdayExportTest, AFolderThatCannotBeMadeFails) {
    // A plain file stands where a folder must be made, so creating file/sub/ fails and the export
    // returns -1 with a reason.
    Write(out.path() + "file", "x");
    std::string why;
    EXPECT_EQ(ExportCategoryTextFiles(base, out.path() + "file/sub/", {}, true, &why), -1);
    EXPECT_NE(why.find("无法创建导出文件夹"), std::string::npos);
}

// Two provinces with cities, the rest empty, "未知地" last.
std::vector<BirthdayPlaceList> SamplePlaces() {
    // There are 35 slots indexed by province, slot 34 being the unknown place. Each filled slot
    // holds parallel lists of city names, longitudes and latitudes.
    std::vector<BirthdayPlaceList> places(35);
    places[0] = {"北京市", {"海淀区", "朝阳区"}, {116.3f, 116.4f}, {39.9f, 39.95f}};
    places[16] = {"湖北省", {"武汉市", "武昌区", "汉口"}, {114.3f, 114.31f, 114.28f}, {30.6f, 30.55f, 30.62f}};
    places[34] = {"未知地", {"未知地"}, {120.0f}, {30.0f}};
    return places;
}

TEST(BirthdayLineParseTest, FieldsDefaultsAndPlaces) {
    struct Case {
        const char* what;
        const char* line;
        bool read;
        // For a line read:
        TShortDate date{};
        bool male = false;
        int province = 0, city = 0;
        float longitude = 0, latitude = 0;
        const char* place = nullptr;
    };
    // A field that is no number takes a default: year 1900, month 6, day 15, hour 12, minute 30. A
    // place with no province, or no known city after it, falls back to province 34 with
    // coordinates 120, 30 and the text 未知地. Cities are tried in list order, so 汉口武昌区 gives 武昌区
    // (index 1) with its coordinates, though 汉口 comes first in the text. Year 70000 does not fit
    // the stored field and falls back to 1900.
    const Case cases[] = {
        {"written line",
         "张三 男 1990-5-6-7:8 北京市海淀区",
         true,
         {1990, 5, 6, 7, 8},
         true,
         0,
         0,
         116.3f,
         39.9f,
         "北京市海淀区"},
        {"month x, ends after the minute",
         "李四 女 1990-x-6-7:8",
         true,
         {1990, 6, 6, 7, 8},
         false,
         34,
         0,
         120,
         30,
         "未知地"},
        {"defaults of every field",
         "  李四   男 y-m-d-h:mm  ",
         true,
         {1900, 6, 15, 12, 30},
         true,
         34,
         0,
         120,
         30,
         "未知地"},
        {"first city key found after the province",
         "王五 男 2000-1-2-3:4 湖北省汉口武昌区",
         true,
         {2000, 1, 2, 3, 4},
         true,
         16,
         1,
         114.31f,
         30.55f,
         "湖北省汉口武昌区"},
        {"no province named", "王五 男 2000-1-2-3:4 海淀区", true, {2000, 1, 2, 3, 4}, true, 34, 0, 120, 30, "未知地"},
        {"province without a city",
         "王五 男 2000-1-2-3:4 湖北省某县",
         true,
         {2000, 1, 2, 3, 4},
         true,
         34,
         0,
         120,
         30,
         "未知地"},
        {"a number beyond the stored field",
         "王五 男 70000-1-2-3:4",
         true,
         {1900, 1, 2, 3, 4},
         true,
         34,
         0,
         120,
         30,
         "未知地"},
        {"under 10 bytes", "甲 男 1-2", false},
        {"name over 20 bytes", "一二三四五六七八九十壹 男 1990-5-6-7:8", false},
        {"no - marks", "张三 男 1990/5/6 7:8", false},
        {"no : mark", "张三 男 1990-5-6-7 8", false},
        {"no sex field", "张三男1990-5-6-7:8", false},
        {"year before 1", "张三 男 -100-1-2-3:4", false},
        {"place over 300 bytes", nullptr, false},
    };
    const auto places = SamplePlaces();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null line stands for 301 letters after a valid moment, more than the 300 bytes a place
        // may take.
        const std::string line = c.line ? c.line : "张三 男 1990-5-6-7:8 " + std::string(301, 'a');
        TRecordData rec;
        // For a line that is not read, the record's fields are not checked.
        ASSERT_EQ(ParseBirthdayLine(line, places, rec), c.read);
        if (!c.read) continue;
        EXPECT_EQ(rec.info.Date, c.date);
        EXPECT_EQ(rec.info.IsMale, c.male ? 1 : 0);
        EXPECT_EQ(rec.info.Province, c.province);
        EXPECT_EQ(rec.info.City, c.city);
        EXPECT_FLOAT_EQ(rec.info.Longitude, c.longitude);
        EXPECT_FLOAT_EQ(rec.info.Latitude, c.latitude);
        EXPECT_EQ(rec.info.Place, c.place);
    }
}

// A line whose moment cannot exist is skipped like a line that does not fit;
// a field that is no number still takes its default first.
TEST(BirthdayLineParseTest, MomentsThatCannotExistAreSkipped) {
    struct Case {
        const char* moment;
        bool read;
    };
    // 1900-2-29 fails because 1900 is not a Gregorian leap year. 1582-10-10 falls in the ten days
    // skipped when that calendar began, while 1582-10-15 is its first day. Hour 24, minute 60 and
    // year 10000 are rejected as well.
    const Case cases[] = {
        {"1990-2-30-7:8", false},  {"1990-13-5-7:8", false},   {"1990-0-5-7:8", false},  {"1990-4-31-7:8", false},
        {"1990-4-0-7:8", false},   {"1990-5-6-24:0", false},   {"1990-5-6-7:60", false}, {"1900-2-29-7:8", false},
        {"1582-10-10-7:8", false}, {"10000-1-1-7:8", false},   {"1990-x-31-7:8", false},  // the month's default 6 has
                                                                                          // no 31st
        {"2000-2-29-7:8", true},   {"1500-2-29-7:8", true},                               // Julian leap year
        {"1582-10-15-0:0", true},  {"1990-12-31-23:59", true}, {"1990-x-30-y:z", true},
    };
    const auto places = SamplePlaces();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        TRecordData rec;
        EXPECT_EQ(ParseBirthdayLine(std::string("张三 男 ") + c.moment, places, rec), c.read);
    }
}

// Fixture with an empty database, an input folder and the sample places. The lines text holds two
// identical good lines, one short line and one more good line, so each import of it stores 3
// cases.
class BirthdayImportTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    }
    std::vector<TRecordData> Stored() {
        // Ids are read from 1 up to the largest, skipping ids with no case, so the result comes in
        // insertion order.
        std::vector<TRecordData> out;
        for (int id = 1; id <= base.GetMaxId(); ++id) {
            TRecordData rec;
            if (base.ReadCase(id, rec)) out.push_back(rec);
        }
        return out;
    }
    MRecordBase base;
    TempDir in;
    const std::vector<BirthdayPlaceList> places = SamplePlaces();
    const std::string lines =
        "张三 男 1990-5-6-7:8 北京市海淀区\r\n短行\r\n李四 女 1991-x-2-3:4\r\n张三 男 1990-5-6-7:8 北京市海淀区\r\n";
};

TEST_F(BirthdayImportTest, MarkedAndUnmarkedFilesGiveTheSameCasesAndTheMarkIsGone) {
    Write(in.path() + "同学.txt", lines);
    // The second file holds the same text behind a UTF-8 byte-order mark.
    Write(in.path() + "朋友.txt", "\xEF\xBB\xBF" + lines);
    std::string why;
    ASSERT_EQ(ImportCategoryTextFile(base, in.path() + "同学.txt", places, &why), 3) << why;
    ASSERT_EQ(ImportCategoryTextFile(base, in.path() + "朋友.txt", places, &why), 3) << why;
    // Importing removes the mark from the file on disk itself.
    EXPECT_EQ(Bytes(in.path() + "朋友.txt"), lines);
    EXPECT_EQ(Files(in.path()).size(), 2u);  // no temporary file left

    const auto cases = Stored();
    ASSERT_EQ(cases.size(), 6u);
    std::set<std::string> remarkFiles;
    // Cases 0..2 came from the unmarked file and 3..5 from the marked one, so each pair i and i+3
    // must agree. The category is taken from the file name, and each case gets the default comment
    // text.
    for (int i = 0; i < 3; ++i) {
        TRecordData a = cases[i], b = cases[i + 3];
        EXPECT_EQ(a.className, "同学");
        EXPECT_EQ(b.className, "朋友");
        EXPECT_EQ(a.remarkText, "输入自己的评语：");
        EXPECT_EQ(a.info, b.info);
    }
    for (const auto& rec : cases) {
        // Every imported case gets its own comment file, and that file exists.
        EXPECT_TRUE(remarkFiles.insert(rec.remarkFile).second) << "shared comment file " << rec.remarkFile;
        EXPECT_TRUE(fs::exists(base.RemarkFilePath(rec.remarkFile))) << rec.remarkFile;
    }
    std::vector<std::string> categories;
    ASSERT_TRUE(base.GetCategories(categories));
    for (const char* name : {"同学", "朋友"})
        EXPECT_NE(std::find(categories.begin(), categories.end(), name), categories.end()) << name;
}

TEST_F(BirthdayImportTest, SkippedLinesAreNumberedBlankLinesAreNot) {
    Write(in.path() + "同学.txt",
          "张三 男 1990-5-6-7:8\r\n"
          "\r\n"
          "李四 女 1990-2-30-7:8\r\n"
          "短行\r\n"
          "   \r\n"
          "王五 男 1990-13-5-7:8 北京市海淀区\r\n"
          "赵六 女 1991-x-2-3:4");
    std::string why;
    std::vector<int> unread;
    ASSERT_EQ(ImportCategoryTextFile(base, in.path() + "同学.txt", places, &why, &unread), 2) << why;
    EXPECT_EQ(unread, (std::vector<int>{3, 4, 6}));
    const auto cases = Stored();
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[1].info.Date, (TShortDate{1991, 6, 2, 3, 4}));
}

TEST_F(BirthdayImportTest, ALongCategoryImportsNothingAndAnUnreadableFileIsReported) {
    const std::string longName = in.path() + "一二三四五六七八九十壹.txt";
    Write(longName, lines);
    std::string why;
    // A category name over the stored length gives 0 and stores nothing. An unreadable file gives
    // -1 with a message instead. Either way the input file keeps its bytes.
    EXPECT_EQ(ImportCategoryTextFile(base, longName, places, &why), 0);
    EXPECT_EQ(ImportCategoryTextFile(base, in.path() + "missing.txt", places, &why), -1);
    EXPECT_NE(why.find("无法读取生日文件"), std::string::npos) << why;
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(Bytes(longName), lines);
}

TEST_F(BirthdayImportTest, ExportedFilesImportAsTheSameBirthBlocks) {
    TRecordData rec = SampleCase("赵六");
    rec.info.IsLunar = 0;
    rec.info.Date = {1985, 11, 3, 22, 15};
    rec.info.Province = 16;
    rec.info.City = 0;
    rec.info.Longitude = 114.3f;
    rec.info.Latitude = 30.6f;
    // Province 16, city 0 and these coordinates match the first Hubei city in the sample places,
    // so the import can find the same place again.
    rec.info.Place = "湖北省武汉市";
    rec.className = "客户";
    ASSERT_NE(base.InsertCase(rec), -1);
    std::string why;
    ASSERT_EQ(ExportCategoryTextFiles(base, in.path(), {"客户"}, false, &why), 1) << why;
    ASSERT_EQ(ImportCategoryTextFile(base, in.path() + "客户.txt", places, &why), 1) << why;
    const auto cases = Stored();
    ASSERT_EQ(cases.size(), 2u);
    // The stored case is compared with FittedMlInfo of the original info, not with the raw info as
    // set above.
    EXPECT_EQ(cases[1].info, FittedMlInfo(rec.info));
}

TEST_F(BirthdayImportTest, OnlyALeadingMarkOfALongEnoughFileIsRemoved) {
    TempDir& dir = in;
    struct Case {
        const char* what;
        std::string bytes;
        bool stripped;
        std::string after;
    };
    // A file that is only the three mark bytes is under four bytes long and is left alone. why
    // starts as x to show it is cleared whenever the call does not fail.
    const Case cases[] = {
        {"mark",
         "\xEF\xBB\xBF"
         "ab\r\n",
         true, "ab\r\n"},
        {"mark alone, under 4 bytes", "\xEF\xBB\xBF", false, "\xEF\xBB\xBF"},
        {"no mark", "abcd", false, "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.path() + "f.txt";
        Write(path, c.bytes);
        std::string why = "x";
        EXPECT_EQ(StripUtf8Bom(path, &why), c.stripped);
        EXPECT_TRUE(why.empty());
        EXPECT_EQ(Bytes(path), c.after);
    }
    std::string why;
    EXPECT_FALSE(StripUtf8Bom(dir.path() + "missing.txt", &why));
    EXPECT_FALSE(why.empty());
}

}  // namespace qorvel
