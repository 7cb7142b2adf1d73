#include "chartdata/five_pillars.h"

#include <gtest/gtest.h>

#include "calendar/my_idate_ex.h"
#include "chartdata/chart_tables.h"
#include "common/jie_minute_cases.h"

namespace qorvel {

namespace {

FivePillars PillarsAt(MYiDateEx& cal, int zishi, TShortDate d) {
    FivePillars p;
    FivePillarsOfDate(cal, zishi, d, p);
    return p;
}

TEST(FivePillarsTest, NewYear2000) {
    MYiDateEx cal;
    const FivePillars p = PillarsAt(cal, 0, {2000, 1, 1, 12, 0});
    EXPECT_EQ(p.PillarYear, 1999);
    EXPECT_EQ(p.YearPillar, 16);   // 己卯
    EXPECT_EQ(p.MonthPillar, 13);  // 丙子
    EXPECT_EQ(p.DayPillar, 55);    // 戊午
    EXPECT_EQ(p.HourPillar, 55);   // 戊午
}

TEST(FivePillarsTest, BeforeLichunBelongsToThePreviousYear) {
    MYiDateEx cal;
    const FivePillars p = PillarsAt(cal, 0, {2024, 2, 3, 12, 0});
    EXPECT_EQ(p.PillarYear, 2023);
    EXPECT_EQ(p.YearPillar, 40);  // 癸卯
}

// The year and the month change together in the shown minute of 立春; any
// other jie changes the month at its exact moment.
TEST(FivePillarsTest, YearAndMonthAroundTheMinuteOfAJie) {
    MYiDateEx cal;
    for (const testcases::JieMinuteCase& c : testcases::kJieMinuteCases) {
        const FivePillars p = PillarsAt(cal, 0, c.moment);
        EXPECT_EQ(PillarName(p.YearPillar), c.yearPillar) << testcases::DateText(c.moment) << ": " << c.what;
        EXPECT_EQ(PillarName(p.MonthPillar), c.monthPillar) << testcases::DateText(c.moment) << ": " << c.what;
        SolarYearMonth ym;
        SolarYearMonthOf(cal, c.moment, ym);
        EXPECT_EQ(ym.YearPillar, p.YearPillar);
        EXPECT_EQ(ym.MonthPillar, p.MonthPillar);
        EXPECT_EQ(ym.MonthBranch, p.MonthPillar % 12);
        EXPECT_EQ(ym.PillarYear, PillarYearOf(cal, c.moment));
    }
}

// Within the shown minute of 立春 the month is the one 立春 opens: its terms
// are 立春, 雨水 and 惊蛰, so a luck start counts from 立春 backward and to
// 惊蛰 forward, never to a 立春 that is "still ahead" by a few seconds.
TEST(FivePillarsTest, TheMonthOfTheLichunMinuteIsOpenedByLichun) {
    MYiDateEx cal;
    SolarYearMonth ym;
    SolarYearMonthOf(cal, {1904, 2, 5, 13, 24}, ym);
    EXPECT_EQ(ym.PillarYear, 1904);
    EXPECT_EQ(ym.MonthBranch, 3);                              // 寅
    EXPECT_EQ(ym.Terms[0], (TShortDate{1904, 2, 5, 13, 24}));  // 立春
    EXPECT_EQ(ym.Terms[1], (TShortDate{1904, 2, 20, 9, 25}));  // 雨水
    EXPECT_EQ(ym.Terms[2], (TShortDate{1904, 3, 6, 7, 52}));   // 惊蛰

    // The same terms as a moment later in that month gets from the calendar.
    SolarYearMonth later;
    SolarYearMonthOf(cal, {1904, 2, 10, 12, 0}, later);
    EXPECT_EQ(later.Terms, ym.Terms);
    EXPECT_EQ(later.MonthPillar, ym.MonthPillar);

    // A minute earlier: the 丑 month of 癸卯, whose next jie is that 立春.
    SolarYearMonthOf(cal, {1904, 2, 5, 13, 23}, ym);
    EXPECT_EQ(ym.PillarYear, 1903);
    EXPECT_EQ(ym.MonthBranch, 2);  // 丑
    EXPECT_EQ(ym.Terms[2], (TShortDate{1904, 2, 5, 13, 24}));
}

// The month stem follows the year stem: 甲 and 己 years open with 丙寅, 癸 and
// 戊 with 甲寅; the 丑 month is the twelfth of the year.
TEST(FivePillarsTest, MonthStemOfEachYearStem) {
    struct Case {
        const char* year;
        int branch;
        const char* month;
    };
    const Case cases[] = {{"甲辰", 3, "丙寅"}, {"己卯", 3, "丙寅"}, {"癸卯", 3, "甲寅"}, {"戊戌", 3, "甲寅"},
                          {"庚辰", 4, "己卯"}, {"癸卯", 2, "乙丑"}, {"甲戌", 6, "己巳"}, {"乙亥", 1, "戊子"}};
    for (const Case& c : cases) {
        int yearPillar = 0;
        while (PillarName(yearPillar) != c.year) ++yearPillar;
        EXPECT_EQ(PillarName(MonthPillarOfBranch(yearPillar, c.branch)), c.month) << c.year << " " << c.branch;
    }
}

// 2000-01-07 is a 甲子 day.
TEST(FivePillarsTest, HourTwentyThreeByEachZishiRule) {
    MYiDateEx cal;
    struct Case {
        int zishi;
        int day;
        int hour;
    };
    const Case cases[] = {
        {0, 2, 13},  // 乙丑 day, 丙子 hour
        {1, 2, 1},   // 乙丑 day, 甲子 hour
        {2, 1, 13},  // 甲子 day, 丙子 hour
        {3, 1, 1},   // 甲子 day, 甲子 hour
    };
    for (const Case& c : cases) {
        const FivePillars p = PillarsAt(cal, c.zishi, {2000, 1, 7, 23, 30});
        EXPECT_EQ(p.DayPillar, c.day) << "zishi " << c.zishi;
        EXPECT_EQ(p.HourPillar, c.hour) << "zishi " << c.zishi;
    }
    // Half past midnight is the 子 hour of the day itself under every rule.
    for (int z = 0; z < 4; ++z) EXPECT_EQ(PillarsAt(cal, z, {2000, 1, 8, 0, 30}).HourPillar, 13);
}

TEST(FivePillarsTest, QuartersRunFromTheOddHour) {
    MYiDateEx cal;
    EXPECT_EQ(PillarsAt(cal, 0, {2000, 1, 7, 23, 5}).QuarterPillar % 12, 1);  // 子, first step
    EXPECT_EQ(PillarsAt(cal, 0, {2000, 1, 8, 0, 55}).QuarterPillar % 12, 0);  // 亥, last step
    // 10:37 of a 戊午 day: the 丁巳 hour, quarter step 9: 己酉.
    const FivePillars p = PillarsAt(cal, 0, {2000, 1, 1, 10, 37});
    EXPECT_EQ(p.HourPillar, 54);     // 丁巳
    EXPECT_EQ(p.QuarterPillar, 46);  // 己酉
}

}  // namespace

}  // namespace qorvel
