/*
 * WantedPillars turns six list choices into four pillar numbers (year, month, day and hour) in
 * 1..60 order, with 0 for 癸亥. It derives the month stem from the year stem and the hour stem from
 * the day stem. ReverseSearchDates walks the calendar from a start year to the first moment with
 * those four pillars. FivePillarsOfDate casts a date back so the result can be checked. ResultLine
 * and ParseListDate write and read the list text of a found moment.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "calendar/my_idate_ex.h"
#include "chartdata/five_pillars.h"
#include "windowmodels/reverse_search.h"

namespace qorvel {
namespace {

// List indexes: stems 甲 0 … 癸 9, branches 子 0 … 亥 11.
PillarChoice Choice(int ys, int yb, int mb, int ds, int db, int hb) { return {ys, yb, mb, ds, db, hb}; }

// Year 甲 with month 寅 gives the 丙寅 month, pillar 3. Day 甲 with hour 子 gives the 甲子 hour, pillar 1.
TEST(ReverseSearch, WantedPillarsDeriveTheMonthAndHourStems) {
    std::array<int, 4> wanted{};
    ASSERT_TRUE(WantedPillars(Choice(0, 0, 2, 0, 0, 0), wanted, nullptr));  // 甲子 寅 甲子 子
    EXPECT_EQ(wanted, (std::array<int, 4>{1, 3, 1, 1}));                    // 丙寅 and 甲子 hour
    std::string bad;
    // A stem and branch of unlike parity cannot form a pillar. The bad pillar is named through the
    // string pointer, as 年 or 日.
    EXPECT_FALSE(WantedPillars(Choice(0, 1, 2, 0, 0, 0), wanted, &bad));  // 甲丑
    EXPECT_EQ(bad, "年");
    EXPECT_FALSE(WantedPillars(Choice(0, 0, 2, 1, 0, 0), wanted, &bad));  // 乙子
    EXPECT_EQ(bad, "日");
    // Unselected lists count as 癸 and 亥.
    ASSERT_TRUE(WantedPillars(Choice(-1, -1, -1, -1, -1, -1), wanted, nullptr));
    // 癸亥, the sixtieth pillar, is numbered 0, and a value of 0 mod 12 means the branch 亥.
    EXPECT_EQ(wanted[0], 0);
    EXPECT_EQ(wanted[2], 0);
    EXPECT_EQ(wanted[1] % 12, 0);
    EXPECT_EQ(wanted[3] % 12, 0);
}

TEST(ReverseSearch, FindsMomentsSixtyYearsApart) {
    MYiDateEx calendar;
    std::array<int, 4> wanted{};
    ASSERT_TRUE(WantedPillars(Choice(0, 0, 2, 0, 0, 0), wanted, nullptr));
    TShortDate first;
    // 1804 is a 甲子 year, so no earlier match can exist. The result is at the start of the 子 hour,
    // 0:00.
    ASSERT_TRUE(ReverseSearchDates(calendar, wanted, 1800, first));
    EXPECT_GE(first.Year, 1804);
    EXPECT_EQ(first.Hour, 0);
    EXPECT_EQ(first.Minute, 0);
    FivePillars p;
    FivePillarsOfDate(calendar, 0, first, p);
    EXPECT_EQ(p.YearPillar, 1);
    EXPECT_EQ(p.MonthPillar, 3);
    EXPECT_EQ(p.DayPillar, 1);
    TShortDate next;
    // Pillar years repeat every 60, so starting at first.Year + 59 must land at least 60 years on.
    ASSERT_TRUE(ReverseSearchDates(calendar, wanted, first.Year + 59, next));
    EXPECT_GE(next.Year, first.Year + 60);
    // A 丑 month lies in January of the year after the pillar year.
    ASSERT_TRUE(WantedPillars(Choice(0, 0, 1, 0, 0, 0), wanted, nullptr));
    TShortDate ox;
    ASSERT_TRUE(ReverseSearchDates(calendar, wanted, 1800, ox));
    EXPECT_EQ(ox.Month, 1);
    FivePillarsOfDate(calendar, 0, ox, p);
    EXPECT_EQ(p.YearPillar, 1);
    // A January date belongs to the pillar year before it, hence ox.Year - 1. For example, 1804 +
    // 6897 = 8701, and 8701 % 60 = 1, the 甲子 year.
    EXPECT_EQ((ox.Year - 1 + 6897) % 60, 1);
    // Nothing after the last years of the calendar.
    TShortDate none;
    ASSERT_TRUE(WantedPillars(Choice(0, 0, 2, 0, 0, 0), wanted, nullptr));
    // No matching moment lies after 9990, so the search fails rather than wrapping.
    EXPECT_FALSE(ReverseSearchDates(calendar, wanted, 9990, none));
}

TEST(ReverseSearch, EveryFoundMomentCastsToTheWantedPillars) {
    MYiDateEx calendar;
    // The fixed seed makes the 200 draws the same on every run.
    std::mt19937 random(20261213);
    int found = 0;
    for (int i = 0; i < 200; ++i) {
        const int ys = static_cast<int>(random() % 10), ds = static_cast<int>(random() % 10);
        // Each branch is given the parity of its stem, so every drawn choice is a valid pillar and
        // WantedPillars must succeed.
        const int yb = (static_cast<int>(random() % 6) * 2 + ys % 2) % 12;
        const int db = (static_cast<int>(random() % 6) * 2 + ds % 2) % 12;
        const PillarChoice c = Choice(ys, yb, static_cast<int>(random() % 12), ds, db, static_cast<int>(random() % 12));
        std::array<int, 4> wanted{};
        ASSERT_TRUE(WantedPillars(c, wanted, nullptr));
        TShortDate moment;
        const int start = 1600 + static_cast<int>(random() % 400);
        // A search may find nothing. Only found moments are cast back, and at least 151 of the 200
        // must be found.
        if (!ReverseSearchDates(calendar, wanted, start, moment)) continue;
        ++found;
        FivePillars p;
        FivePillarsOfDate(calendar, 0, moment, p);
        EXPECT_EQ(p.YearPillar, wanted[0]) << ResultLine(moment);
        EXPECT_EQ(p.MonthPillar, wanted[1]) << ResultLine(moment);
        EXPECT_EQ(p.DayPillar, wanted[2]) << ResultLine(moment);
        EXPECT_EQ(p.HourPillar, wanted[3]) << ResultLine(moment);
        EXPECT_GE(moment.Year, start);
    }
    EXPECT_GT(found, 150);
}

TEST(ReverseSearch, ResultLinesReadBack) {
    // Year 0 is written as -1年 and read back as 0. A line without its minutes part, or an empty
    // line, is refused.
    EXPECT_EQ(ResultLine({0, 2, 3, 4, 0}), "-1年 2月 3日 4时 0分");
    TShortDate d;
    ASSERT_TRUE(ParseListDate("-1年 2月 3日 4时 0分", d));
    EXPECT_EQ(d, (TShortDate{0, 2, 3, 4, 0}));
    ASSERT_TRUE(ParseListDate("1984年 2月 5日 0时 0分", d));
    EXPECT_EQ(d, (TShortDate{1984, 2, 5, 0, 0}));
    EXPECT_FALSE(ParseListDate("1984年 2月 5日 0时", d));
    EXPECT_FALSE(ParseListDate("", d));
}

}  // namespace
}  // namespace qorvel
