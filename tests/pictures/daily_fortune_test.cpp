// The numbers of the daily curves: the days of a month, the month pillar of a
// day through the one pillar helper, the pillar score against the five roles,
// the daily fortune of a real month, and the months the picture refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/my_idate_ex.h"
#include "chartdata/chart_tables.h"
#include "pictures/daily_fortune.h"

namespace qorvel {
namespace {

constexpr int kRenZi = 49;  // 壬子
const daily::RoleElements kWaterUseful{0, 1, 2, 3, 4};
const daily::RoleElements kWaterUnfavourable{1, 2, 0, 3, 4};

std::string PillarText(int p) { return std::string(StemName(p)) + std::string(BranchName(p)); }

TEST(DailyFortune, DaysInMonthAcrossLeapYearsAndTheReform) {
    MYiDateEx cal;
    struct Case {
        int year, month, days;
    } const cases[] = {{2024, 2, 29},  {2023, 2, 28},  {1900, 2, 28}, {2000, 2, 29},
                       {2024, 12, 31}, {1582, 10, 21}, {-100, 2, 29}, {0, 12, 31}};
    for (const Case& c : cases) EXPECT_EQ(daily::DaysInMonth(cal, c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(DailyFortune, MonthPillarOfDayChangesAtTheJie) {
    MYiDateEx cal;
    // 1904: 立春 on the 5th at 13:24, after the day's 12:01; 2024: 惊蛰 on 3-5 at 10:22.
    struct Case {
        int y, m, d;
        const char* pillar;
    } const cases[] = {{1904, 2, 5, "乙丑"}, {1904, 2, 6, "丙寅"},  {2024, 3, 4, "丙寅"},
                       {2024, 3, 5, "丁卯"}, {2022, 12, 7, "壬子"}, {2022, 12, 6, "辛亥"}};
    for (const Case& c : cases)
        EXPECT_EQ(PillarText(daily::MonthPillarOfDay(cal, c.y, c.m, c.d)), c.pillar) << c.y << "-" << c.m << "-" << c.d;
}

TEST(DailyFortune, PillarScoresAgainstTheRoles) {
    EXPECT_EQ(daily::PillarScore(kWaterUseful, kRenZi), 97);
    EXPECT_EQ(daily::PillarScore(kWaterUnfavourable, kRenZi), 3);
    // 甲寅 (51): both 木, the favourable element: 50 + trunc(50 × 0.5) = 75.
    EXPECT_EQ(daily::PillarScore(kWaterUseful, 51), 75);
    // 戊午 (55): stem 土 (enemy, -0.5 × 0.35), branch 丁 火 (unfavourable, -0.95 × 0.65).
    EXPECT_EQ(daily::PillarScore(kWaterUseful, 55), 50 + int(50.0f * (0.35f * -0.5f + 0.65f * -0.95f)));
    // An element no role holds counts as the useful one.
    const daily::RoleElements noWater{1, 1, 2, 3, 4};
    EXPECT_EQ(daily::RoleOfStem(noWater, 9), 0);
    EXPECT_EQ(daily::RoleOfStem(kWaterUnfavourable, 9), 2);
}

TEST(DailyFortune, ARenZiDayInARenZiMonthScoresTheExtremes) {
    MYiDateEx cal;
    // The 子 month of 2022 (a 壬 year) is 壬子, from 12-07 on.
    int day = 0;
    for (int d = 7; d <= 31 && day == 0; ++d)
        if (cal.DayCycleNumber(daily::NoonDate(2022, 12, d)) == kRenZi) day = d;
    ASSERT_NE(day, 0);
    ASSERT_EQ(daily::MonthPillarOfDay(cal, 2022, 12, day), kRenZi);
    std::vector<uint8_t> useful, unfavourable;
    daily::DailyCurve(cal, kWaterUseful, 2022, 12, useful);
    daily::DailyCurve(cal, kWaterUnfavourable, 2022, 12, unfavourable);
    ASSERT_EQ(useful.size(), 31u);
    EXPECT_EQ(useful[size_t(day - 1)], 97);
    EXPECT_EQ(unfavourable[size_t(day - 1)], 3);
    // Every day is the mean of the month and day scores, rounded down.
    const int first = cal.DayCycleNumber(daily::NoonDate(2022, 12, 1));
    for (int d = 1; d <= 31; ++d) {
        const int month = daily::PillarScore(kWaterUseful, daily::MonthPillarOfDay(cal, 2022, 12, d));
        const int dayScore = daily::PillarScore(kWaterUseful, (first + d - 1) % 60);
        EXPECT_EQ(useful[size_t(d - 1)], (month + dayScore) / 2) << d;
    }
}

TEST(DailyFortune, MonthsTheCurvesRefuse) {
    MYiDateEx cal;
    struct Case {
        TShortDate birth;
        int year, month;
        bool accepted;
        const char* what;
    } const cases[] = {
        {{1990, 5, 15, 8, 0}, 1990, 5, false, "the birth month, born after the 1st"},
        {{1990, 5, 1, 23, 59}, 1990, 5, true, "the birth month, born on the 1st (the hour plays no part)"},
        {{1990, 5, 15, 8, 0}, 1990, 4, false, "a month before the birth"},
        {{1999, 12, 29, 0, 0}, 2150, 1, true, "the 1st 54790 days after the birth"},
        {{1999, 12, 28, 0, 0}, 2150, 1, false, "the 1st 54791 days after the birth"},
        {{1500, 1, 1, 0, 0}, 1582, 10, false, "October 1582"},
        {{1500, 1, 1, 0, 0}, 1582, 11, true, "November 1582"},
    };
    for (const Case& c : cases) {
        const int t0 = daily::DaysFromBirth(cal, c.birth, c.year, c.month);
        std::string error;
        EXPECT_EQ(daily::MonthAccepted(t0, c.year, c.month, &error), c.accepted) << c.what << " (t0 " << t0 << ")";
        EXPECT_EQ(error.empty(), c.accepted) << c.what;
    }
    EXPECT_EQ(daily::DaysFromBirth(cal, {1999, 12, 29, 0, 0}, 2150, 1), 54790);
}

TEST(DailyFortune, BiorhythmsStartAtFiftyAndPeakAQuarterIn) {
    EXPECT_DOUBLE_EQ(daily::Biorhythm(0, 23), 50);
    EXPECT_NEAR(daily::Biorhythm(7, 28), 100, 1e-6);
    EXPECT_NEAR(daily::Biorhythm(14, 28), 50, 1e-6);
    EXPECT_NEAR(daily::Biorhythm(33, 33), 50, 1e-6);
}

}  // namespace
}  // namespace qorvel
