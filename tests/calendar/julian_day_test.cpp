/*
 * Tests MYiDateEx's Julian-day conversions. It covers the ten days skipped at the Gregorian
 * reform, fixed reference days, rounding to the minute, round trips from -4712 to 9999, refusal of
 * days outside the int16 year range, date validity, NextDay, the weekday and the sexagenary day.
 * Each test uses its own calendar object from the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calendar/my_idate_ex.h"

namespace qorvel {

namespace {

constexpr double kSecond = 1.0 / 86400;

TShortDate D(int y, int m, int d, int h = 0, int mi = 0) {
    return TShortDate{static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d),
                      static_cast<int16_t>(h), static_cast<int16_t>(mi)};
}

class JulianDayTest : public ::testing::Test {
protected:
    MYiDateEx cal;
};

TEST_F(JulianDayTest, GregorianReformSkipsTenDays) {
    // 4 and 15 October 1582 are one day apart. JD 2299160.5 is midnight of the 15th, and 0.1 day
    // earlier, 2.4 h, is 21:36 on the 4th.
    const double before = cal.DateToJD(D(1582, 10, 4));
    const double after = cal.DateToJD(D(1582, 10, 15));
    EXPECT_NEAR(after - before, 1.0, 1e-9);
    EXPECT_EQ(cal.JDToDate(2299160.5), D(1582, 10, 15, 0, 0));
    EXPECT_EQ(cal.JDToDate(2299160.4), D(1582, 10, 4, 21, 36));
}

TEST_F(JulianDayTest, ReferenceDays) {
    // DateToJD is expected to give one second above the whole Julian day, and JDToDate maps the
    // whole day back to noon.
    EXPECT_NEAR(cal.DateToJD(D(2000, 1, 1, 12, 0)), 2451545 + kSecond, 1e-9);
    EXPECT_EQ(cal.JDToDate(2451545.0), D(2000, 1, 1, 12, 0));
    EXPECT_NEAR(cal.DateToJD(D(-4712, 1, 1, 12, 0)), kSecond, 1e-9);
    EXPECT_EQ(cal.WeekdayOf(D(-4712, 1, 1)), 1);
}

TEST_F(JulianDayTest, RoundsToTheMinuteAboveThirtySeconds) {
    // Time is first cut to whole seconds, and only more than 30 seconds rounds up to the next
    // minute. So 30.5 s stays and 31.5 s goes up. A round-up can carry across day, month and year.
    const struct {
        double jd;
        TShortDate expected;
    } cases[] = {
        {2451545.0 + 20 * kSecond, D(2000, 1, 1, 12, 0)},
        {2451545.0 + 45 * kSecond, D(2000, 1, 1, 12, 1)},
        {2451545.0 + 30.5 * kSecond, D(2000, 1, 1, 12, 0)},  // 30 s after truncation stays
        {2451545.0 + 31.5 * kSecond, D(2000, 1, 1, 12, 1)},
        {2451544.5 - 20 * kSecond, D(2000, 1, 1, 0, 0)},  // 1999-12-31 23:59:40 carries into the new year
        {2451544.5 - 40 * kSecond, D(1999, 12, 31, 23, 59)},
    };
    for (const auto& c : cases) EXPECT_EQ(cal.JDToDate(c.jd), c.expected) << std::fixed << c.jd;
}

TEST_F(JulianDayTest, DatesSurviveTheRoundTrip) {
    // About every 42 days, at shifting times of day, from -4712 to 9999.
    const double start = cal.DateToJD(D(-4712, 1, 1, 0, 0));
    const double end = cal.DateToJD(D(9999, 12, 31, 23, 59));
    // The step is 60817 minutes, about 42.23 days, so the time of day shifts from one sample to
    // the next.
    for (double jd = start; jd < end; jd += 60817 * 60 * kSecond) {
        const TShortDate d = cal.JDToDate(jd);
        ASSERT_TRUE(cal.IsValidDate(d)) << d.Year << '-' << d.Month << '-' << d.Day;
        ASSERT_EQ(cal.JDToDate(cal.DateToJD(d)), d) << d.Year << '-' << d.Month << '-' << d.Day;
    }
}

// A Julian day that is not finite or whose date has a year beyond -32768..32767 is refused, and the output
// and the scratch date stay as they were; the last minute of each end still converts.
TEST_F(JulianDayTest, RefusesJulianDaysBeyondTheDateRecord) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // These two days bound the int16 years -32768..32767.
    const double first = MYiDateEx::CalendarToJD(-32768, 1, 1.0);
    const double afterLast = MYiDateEx::CalendarToJD(32768, 1, 1.0);
    // Besides values that are not finite or are huge, each end has a day just outside it. first -
    // 35 s rounds down into year -32769, and afterLast - 25 s rounds up into 32768.
    for (const double jd : {kNaN, kInf, -kInf, 1e30, -1e30, 1e10, first - 35 * kSecond, afterLast - 25 * kSecond}) {
        TShortDate out = D(1, 2, 3, 4, 5);
        // Sets WorkDate so the test can check that a refusal leaves it unchanged.
        cal.DateToJD(D(2024, 5, 6, 7, 8));
        const auto workDate = cal.WorkDate;
        std::string error;
        EXPECT_FALSE(cal.JDToDate(jd, out, &error)) << jd;
        EXPECT_FALSE(error.empty()) << jd;
        EXPECT_EQ(out, D(1, 2, 3, 4, 5)) << jd;
        EXPECT_EQ(cal.WorkDate, workDate) << jd;
        // The one-argument form gives a default date when it refuses.
        EXPECT_EQ(cal.JDToDate(jd), TShortDate{}) << jd;
    }
    EXPECT_EQ(cal.JDToDate(first), D(-32768, 1, 1, 0, 0));
    EXPECT_EQ(cal.JDToDate(first - 25 * kSecond), D(-32768, 1, 1, 0, 0));  // rounds up into the range
    EXPECT_EQ(cal.JDToDate(afterLast - 35 * kSecond), D(32767, 12, 31, 23, 59));

    TShortDate last = D(32767, 12, 31, 8, 9);
    EXPECT_TRUE(cal.IsValidDate(last));  // December of the last year has its 31 days
    std::string error;
    // Moving past the last day of 32767 is refused with a message and leaves the date unchanged;
    // 9999 to 10000 works.
    EXPECT_FALSE(cal.NextDay(last, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(last, D(32767, 12, 31, 8, 9));
    TShortDate end = D(9999, 12, 31, 8, 9);
    EXPECT_TRUE(cal.NextDay(end));
    EXPECT_EQ(end, D(10000, 1, 1, 8, 9));
}

TEST_F(JulianDayTest, IsValidDate) {
    // 5..14 October 1582 do not exist. 1500 is a leap year under the Julian rule, but Gregorian
    // 1900 is not.
    const struct {
        TShortDate date;
        bool valid;
    } cases[] = {
        {D(1582, 10, 4), true},  {D(1582, 10, 5), false}, {D(1582, 10, 10), false}, {D(1582, 10, 14), false},
        {D(1582, 10, 15), true}, {D(1582, 10, 31), true}, {D(1582, 11, 30), true},  {D(1582, 11, 31), false},
        {D(1900, 2, 29), false}, {D(2000, 2, 29), true},  {D(1500, 2, 29), true},   {D(2023, 2, 29), false},
        {D(2024, 12, 31), true}, {D(2024, 4, 31), false}, {D(-4712, 2, 29), true},  {D(9999, 12, 31), true},
        {D(2024, 0, 10), false}, {D(2024, 13, 1), false}, {D(2024, 5, 0), false},   {D(2024, 5, -3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cal.IsValidDate(c.date), c.valid) << c.date.Year << '-' << c.date.Month << '-' << c.date.Day;
}

TEST_F(JulianDayTest, NextDayKeepsTheTimeAndCrossesBoundaries) {
    const struct {
        TShortDate from, to;
    } cases[] = {
        {D(1582, 10, 4, 10, 30), D(1582, 10, 15, 10, 30)}, {D(1999, 12, 31, 23, 59), D(2000, 1, 1, 23, 59)},
        {D(2000, 2, 28, 0, 0), D(2000, 2, 29, 0, 0)},      {D(1900, 2, 28, 5, 5), D(1900, 3, 1, 5, 5)},
        {D(0, 12, 31, 12, 0), D(1, 1, 1, 12, 0)},
    };
    for (auto c : cases) {
        // NextDay changes its argument in place, and c is a copy, so the table itself stays
        // unchanged.
        cal.NextDay(c.from);
        EXPECT_EQ(c.from, c.to) << c.to.Year << '-' << c.to.Month << '-' << c.to.Day;
    }
}

TEST_F(JulianDayTest, WeekdayAndSexagenaryDay) {
    const struct {
        TShortDate date;
        int weekday, cycle;
    } cases[] = {
        {D(2000, 1, 1, 23, 59), 6, 55},  // Saturday, 戊午; the time of day does not matter
        {D(2000, 1, 5), 3, 59},          // 壬戌
        {D(2000, 1, 6), 4, 0},           // 癸亥
        {D(2000, 1, 7), 5, 1},           // 甲子
        {D(1582, 10, 4), 4, 10},         // Thursday 癸酉, and Friday 甲戌 the next day across the reform
        {D(1582, 10, 15), 5, 11},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cal.WeekdayOf(c.date), c.weekday) << c.date.Year << '-' << c.date.Month << '-' << c.date.Day;
        EXPECT_EQ(cal.DayCycleNumber(c.date), c.cycle) << c.date.Year << '-' << c.date.Month << '-' << c.date.Day;
    }
}

}  // namespace

}  // namespace qorvel
