#include "chartdata/five_pillars.h"

#include <gtest/gtest.h>

#include "calendar/my_idate_ex.h"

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

TEST(FivePillarsTest, AJieMinuteCountsInTheNewMonth) {
    MYiDateEx cal;
    TShortDate jie;
    cal.SolarTermMoment(2024, 3, 1, jie);                   // 惊蛰
    EXPECT_EQ(PillarsAt(cal, 0, jie).MonthPillar % 12, 4);  // 卯
    TShortDate before = cal.JDToDate(cal.DateToJD(jie) - 1.0 / 1440.0);
    EXPECT_EQ(PillarsAt(cal, 0, before).MonthPillar % 12, 3);  // 寅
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
