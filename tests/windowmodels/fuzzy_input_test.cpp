/*
 * Checks that MFuzzyInput reads a date, calendar kind, sex, name and birthplace out of free text
 * into a TMlInfo and a summary text. Every case goes through Parse, which builds a new parser on a
 * fixed clock and the resource address file, parses the text and keeps both the returned summary
 * and Result(). Fields the text does not give are expected as kNotFound.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/encoding.h"
#include "windowmodels/fuzzy_input.h"
#include "windowmodels/place_book.h"

namespace qorvel {
namespace {

const std::string kAddress = std::string(QORVEL_RESOURCES) + "/program/dat/address.ini";

struct Parsed {
    std::string summary;
    TMlInfo info;
};

Parsed Parse(const std::string& text) {
    // Static and fixed, so anything the parser derives from the current moment is the same on
    // every run.
    static const FixedClock clock{ClockTime{2024, 6, 1, 12, 0, 0}};
    MFuzzyInput fuzzy(clock, kAddress);
    Parsed p;
    // Each text gets a trailing space before parsing; the expected values are for that form.
    p.summary = fuzzy.ParseCaseText(text + " ");
    p.info = fuzzy.Result();
    return p;
}

constexpr int N = kNotFound;

struct Case {
    const char* text;
    int year, month, day, hour, minute;
    int lunar, male;
    const char* name;
};

// Worked values from the table: 民国39年 becomes 1950 (39 plus 1911) and 寅时 becomes hour 4; with no
// sex word IsMale stays 1, and 农历, 阴历, 腊月 or a cycle year name such as 甲子年 sets IsLunar.
TEST(FuzzyInput, DateSexAndNameFromFreeText) {
    const Case cases[] = {
        {"张三（1929年5月15日13时8分），男，汉族，出生于湖南省宁乡市", 1929, 5, 15, 13, 8, 0, 1, "张三"},
        {"李四 女 1918年，农历五月初三日寅时", 1918, 5, 3, 4, N, 1, 0, "李四"},
        {"王五 男 民国39年10月10日戌时", 1950, 10, 10, 20, N, 0, 1, "王五"},
        {"甲子年", 1984, N, N, N, N, 1, 1, ""},
        {"癸亥年", 1983, N, N, N, N, 1, 1, ""},
        {"一九八零年", 1980, N, N, N, N, 1, 1, ""},
        {"１９８０年", N, N, N, N, N, 0, 1, "１９８０年"},  // full-width digits are no number
        {"8点30分", N, N, N, 8, 30, 0, 1, ""},
        {"5月 1990年", 1990, N, N, N, N, 0, 1, "5月"},  // the month is searched after the year
        {"5月", N, 5, N, N, N, 0, 1, ""},
        {"腊月廿三", N, 12, 23, N, N, 1, 1, ""},
        {"男 1990年", 1990, N, N, N, N, 0, 1, "男"},  // the first word is the name
        {"坤造 1990年", 1990, N, N, N, N, 0, 1, "坤造"},
        {"某人 女命 1990年", 1990, N, N, N, N, 0, 0, "某人"},
        {"0年 1990年", 1990, N, N, N, N, 0, 1, "0年"},
        {"10000年 1985年", 1985, N, N, N, N, 0, 1, "10000年"},
        {"公历 -120年3月", -120, 3, N, N, N, 0, 1, ""},
        {"阴历1990年2月", 1990, 2, N, N, N, 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed p = Parse(c.text);
        EXPECT_EQ(p.info.Date.Year, c.year);
        EXPECT_EQ(p.info.Date.Month, c.month);
        EXPECT_EQ(p.info.Date.Day, c.day);
        EXPECT_EQ(p.info.Date.Hour, c.hour);
        EXPECT_EQ(p.info.Date.Minute, c.minute);
        EXPECT_EQ(p.info.IsLunar, c.lunar);
        EXPECT_EQ(p.info.IsMale, c.male);
        // None of the texts names a leap month, so IsLeap is 0 in every case.
        EXPECT_EQ(p.info.IsLeap, 0);
        EXPECT_EQ(p.info.Name, c.name);
    }
}

TEST(FuzzyInput, BranchHours) {
    const char* const branches[] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
    // Branch i, counted from 子, is expected as hour 2*i: 子 gives 0, 午 gives 12, 亥 gives 22.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Parse(std::string("1990年") + branches[i] + "时").info.Date.Hour, 2 * i);
}

TEST(FuzzyInput, SummaryAndPlace) {
    const Parsed first = Parse("张三（1929年5月15日13时8分），男，汉族，出生于湖南省宁乡市");
    EXPECT_EQ(first.summary, "姓名：张三，男\r\n\r\n1929年 5月 15日 13时 8分 (公历)\r\n\r\n地名：湖南省宁乡市\r\n\r\n");
    EXPECT_EQ(first.info.Province, 17);
    // City is an index into the city list PlaceBook gives for province 17, read from the same
    // address file.
    const CityList hunan = PlaceBook(kAddress).CitiesOf(17);
    ASSERT_GE(first.info.City, 0);
    EXPECT_EQ(hunan.names[static_cast<size_t>(first.info.City)], "宁乡市");
    // A short province name and a city written without its last character.
    const Parsed shortNames = Parse("赵六 1990年 湖南宁乡");
    EXPECT_EQ(shortNames.info.Province, 17);
    EXPECT_EQ(shortNames.info.City, first.info.City);
    EXPECT_EQ(shortNames.info.Place, "湖南宁乡");
    EXPECT_EQ(Parse("李四 女 1918年，农历五月初三日寅时").summary,
              "姓名：李四，女\r\n\r\n1918年 5月 3日 4时 (农历)\r\n\r\n");
    // Text made only of punctuation and spaces yields an empty summary and no province or city.
    const Parsed nothing = Parse("，。 ：");
    EXPECT_EQ(nothing.summary, "");
    EXPECT_EQ(nothing.info.Province, N);
    EXPECT_EQ(nothing.info.City, N);
    // A name over 20 GBK bytes is dropped.
    EXPECT_EQ(Parse("一二三四五六七八九十甲 1990年").info.Name, "");
}

}  // namespace
}  // namespace qorvel
