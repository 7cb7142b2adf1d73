#include "chartdata/whole_minutes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calendar/my_idate_ex.h"

namespace qorvel {

namespace {

// Every span of whole minutes between two dates comes back exactly, though
// about half of the products (difference × 1440) land just under the integer.
TEST(WholeMinutesTest, EverySpanBetweenTwoDatesComesBackExactly) {
    MYiDateEx cal;
    const double from = cal.DateToJD({1934, 5, 6, 13, 31});
    int flooredShort = 0;
    for (int k = -20000; k <= 60000; k += 7) {
        const double to = cal.DateToJD(cal.JDToDate(from + k / 1440.0));
        ASSERT_EQ(WholeMinutesBetween(from, to), k);
        if (static_cast<int>(std::floor((to - from) * 1440.0)) != k) ++flooredShort;
    }
    EXPECT_GT(flooredShort, 0);  // the sweep holds spans that a floor would lose a minute of
}

TEST(WholeMinutesTest, HoursAndDaysAreWholeDivisionsOfTheMinutes) {
    MYiDateEx cal;
    struct Case {
        TShortDate from, to;
        int minutes, hours, days;
    };
    const Case cases[] = {
        // 立夏 1934 to a birth eight days later: the product is 11735.99…
        {{1934, 5, 6, 13, 31}, {1934, 5, 14, 17, 7}, 11736, 195, 8},
        {{2000, 1, 1, 12, 10}, {2000, 1, 6, 12, 20}, 7210, 120, 5},
        {{2000, 1, 1, 12, 0}, {2000, 1, 1, 11, 59}, -1, -1, -1},  // a span back in time rounds down
        {{2000, 3, 1, 0, 0}, {2000, 2, 28, 0, 0}, -2880, -48, -2},
        {{1999, 12, 31, 23, 59}, {2000, 1, 1, 0, 0}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const double a = cal.DateToJD(c.from);
        const double b = cal.DateToJD(c.to);
        EXPECT_EQ(WholeMinutesBetween(a, b), c.minutes) << c.minutes;
        EXPECT_EQ(WholeHoursBetween(a, b), c.hours) << c.minutes;
        EXPECT_EQ(WholeDaysBetween(a, b), c.days) << c.minutes;
    }
}

}  // namespace

}  // namespace qorvel
