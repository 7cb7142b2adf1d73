// Birthday text files: the line of a case and the export of categories into
// one file each.
#include <filesystem>

#include "exchange_fixture.h"
#include "records/birthday_files.h"

namespace qorvel {

namespace fs = std::filesystem;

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
    EXPECT_EQ(ExportCategoryTextFiles(base, out.path(), {"家人", "vip"}, false, &why), 3) << why;
    const auto files = Files(out.path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("家人.txt"),
              "甲 男 1990-5-6-7:8 北京市海淀区中关村\r\n丙 男 1990-5-6-7:8 北京市海淀区中关村\r\n");
    EXPECT_EQ(files.at("VIP.txt"), "戊 男 1990-5-6-7:8 北京市海淀区中关村\r\n");
}

TEST_F(BirthdayExportTest, AllFlagWritesCategoriesMissingFromTheListInsideTheFolder) {
    std::string why;
    EXPECT_EQ(ExportCategoryTextFiles(base, out.path() + "new/", {"家人"}, true, &why), 5) << why;
    const auto files = Files(out.path() + "new/");
    EXPECT_EQ(files.size(), 4u);
    for (const char* name : {"家人.txt", "同事.txt", "ab.txt", "VIP.txt"}) EXPECT_TRUE(files.count(name)) << name;
    // Nothing outside the chosen folder.
    EXPECT_EQ(Files(out.path()).size(), 0u);
    EXPECT_FALSE(fs::exists(out.path() + "b.txt"));
}

TEST_F(BirthdayExportTest, AFolderThatCannotBeMadeFails) {
    Write(out.path() + "file", "x");
    std::string why;
    EXPECT_EQ(ExportCategoryTextFiles(base, out.path() + "file/sub/", {}, true, &why), -1);
    EXPECT_NE(why.find("无法创建导出文件夹"), std::string::npos);
}

}  // namespace qorvel
