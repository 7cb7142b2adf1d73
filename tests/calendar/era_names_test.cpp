/*
 * Tests the era-name lookup and its table. It checks the modern rows that count their own years,
 * well-known eras with their year numbers, divided periods listed in table order, and the table's
 * order, positive lengths and field widths in GBK. It also checks that every year from -2069 to
 * 1911 has an entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "calendar/era_names.h"
#include "platform/encoding.h"

namespace qorvel {
namespace {

TEST(EraNames, ModernRowsReadAsTheirOwnCount) {
    // From 1912 the years count from 民国, and from 1949 as common-era years. Years before the
    // table's first row give an empty text.
    EXPECT_EQ(EraNamesOfYear(1930), "[近、现代] 中华民国  民国19年");
    EXPECT_EQ(EraNamesOfYear(2024), "[当代] 中国  公历纪元2024年");
    EXPECT_EQ(EraNamesOfYear(1949), "[当代] 中国  公历纪元1949年");
    EXPECT_EQ(EraNamesOfYear(1912), "[近、现代] 中华民国  民国1年");
    EXPECT_EQ(EraNamesOfYear(-2070), "");
    EXPECT_EQ(EraNamesOfYear(-3000), "");
}

// Astronomical year, and a text that the year's entries contain.
struct EraCase {
    int year;
    const char* contains;
};

TEST(EraNames, WellKnownErasAndTheirYearNumbers) {
    // 1644 appears twice because two eras share it. Astronomical years 0 and -1 are 1 and 2 BC.
    const EraCase cases[] = {
        {-2069, "[夏] 夏后氏  夏1年"},
        {-840, "共和1年"},
        {-139, "建元1年"},
        {-220, "始皇帝26年"},
        {618, "武德1年"},
        {627, "贞观1年"},
        {960, "建隆1年"},
        {1368, "洪武1年"},
        {1644, "崇祯17年"},
        {1644, "顺治1年"},
        {1662, "康熙1年"},
        {1736, "乾隆1年"},
        {1875, "光绪1年"},
        {1911, "宣统3年"},
        {913, "乾化3年"},
        {947, "天福12年"},
        {1, "元始1年"},
        {0, "元寿2年"},
        {-1, "元寿1年"},
        {1646, "隆武2年"},
    };
    for (const EraCase& c : cases) {
        // The year's text must contain the given entry; on failure the whole text is printed.
        EXPECT_NE(EraNamesOfYear(c.year).find(c.contains), std::string::npos)
            << c.year << ": " << EraNamesOfYear(c.year);
    }
}

TEST(EraNames, DividedPeriodsListEveryDynastyInTableOrder) {
    // 三国 in 240, by the first year of each era in force: 蜀汉 延熙 and 东吴 赤乌
    // (both 238, 蜀汉 founded first), then 曹魏 正始 (240).
    EXPECT_EQ(EraNamesOfYear(240), "[蜀汉] 后主 刘禅 延熙3年；[东吴] 大帝 孙权 赤乌3年；[曹魏] 齐王 曹芳 正始1年");
    // A change of era within a line: the year belongs to the new era only.
    EXPECT_EQ(EraNamesOfYear(713).find("先天"), std::string::npos);
    // In 713 only the new era 开元 is listed, and the era it replaces is not.
    EXPECT_NE(EraNamesOfYear(713).find("开元1年"), std::string::npos);
}

TEST(EraTable, CompleteSortedAndWithinItsFieldWidths) {
    const auto table = EraTable();
    ASSERT_GT(table.size(), 500u);
    EXPECT_EQ(table.front().Start, -2069);
    for (size_t i = 0; i < table.size(); ++i) {
        const EraRow& row = table[i];
        SCOPED_TRACE(std::to_string(row.Start) + " " + row.Era);
        if (i > 0) {
            // Rows are ordered by Start; equal starts are allowed.
            EXPECT_LE(table[i - 1].Start, row.Start);
        }
        EXPECT_GT(row.Length, 0);
        EXPECT_GE(row.Offset, 0);
        for (const char* field : {row.Dynasty, row.Ruler, row.Era}) {
            // Each name field is 1..10 wide in GBK and has no '?' once converted to GBK.
            EXPECT_GT(GbkWidth(field), 0);
            EXPECT_LE(GbkWidth(field), 10);
            EXPECT_EQ(Utf8ToGbk(field).find('?'), std::string::npos);
        }
        EXPECT_LE(GbkWidth(row.RulerName), 30);
        EXPECT_EQ(Utf8ToGbk(row.RulerName).find('?'), std::string::npos);
    }
    const EraRow& last = table.back();
    // The last row starts in 1949 and has no real end.
    EXPECT_EQ(last.Start, 1949);
    EXPECT_EQ(last.Length, 9999);
    EXPECT_EQ(last.Offset, 1948);
    // Every year from the first row to 1911 has at least one entry.
    for (int year = -2069; year <= 1911; ++year) {
        ASSERT_FALSE(EraNamesOfYear(year).empty()) << year;
    }
}

}  // namespace
}  // namespace qorvel
