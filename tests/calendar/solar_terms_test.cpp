#include <gtest/gtest.h>

#include <limits>

#include "calendar/my_idate_ex.h"

namespace qorvel {

namespace {

TShortDate D(int y, int m, int d, int h = 0, int mi = 0) {
    return TShortDate{static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d),
                      static_cast<int16_t>(h), static_cast<int16_t>(mi)};
}

class SolarTermsTest : public ::testing::Test {
protected:
    MYiDateEx cal;
};

TEST_F(SolarTermsTest, TermMomentsInBeijingTime) {
    const struct {
        int year, month, jie;
        TShortDate moment;
    } cases[] = {
        {2000, 2, 1, D(2000, 2, 4, 20, 40)},     // 立春
        {2000, 3, 0, D(2000, 3, 20, 15, 35)},    // 春分
        {2024, 2, 1, D(2024, 2, 4, 16, 27)},     // 立春, 16:26:52
        {2024, 1, 1, D(2024, 1, 6, 4, 49)},      // 小寒
        {2023, 12, 0, D(2023, 12, 22, 11, 27)},  // 冬至
    };
    for (const auto& c : cases) {
        TShortDate out;
        cal.SolarTermMoment(static_cast<int16_t>(c.year), static_cast<int16_t>(c.month), static_cast<uint8_t>(c.jie),
                            out);
        EXPECT_EQ(out, c.moment) << c.year << '/' << c.month << '/' << c.jie;
    }
}

TEST_F(SolarTermsTest, MonthBranchChangesAtTheExactMomentOfTheJie) {
    const struct {
        TShortDate date;
        int branch;
    } cases[] = {
        {D(2024, 2, 4, 16, 26), 2},                                 // 丑: 16:26:01 is before 16:26:52
        {D(2024, 2, 4, 16, 27), 3},                                 // 寅
        {D(2024, 1, 1, 0, 0), 1},                                   // 子: opened by 大雪 of the year before
        {D(2024, 1, 6, 4, 49), 1},                                  // 小寒 falls at 04:49:08
        {D(2024, 1, 6, 4, 50), 2},                                  // and opens 丑
        {D(2023, 12, 31, 23, 59), 1}, {D(2024, 11, 15, 12, 0), 0},  // 亥
        {D(2024, 12, 31, 12, 0), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cal.MonthBranchOf(c.date), c.branch)
            << c.date.Year << '-' << c.date.Month << '-' << c.date.Day << ' ' << c.date.Hour << ':' << c.date.Minute;
}

TEST_F(SolarTermsTest, MonthTermsBoundTheDate) {
    std::array<TShortDate, 3> terms;
    EXPECT_EQ(cal.MonthTermsOf(D(2024, 2, 4, 16, 26), terms), 2);
    EXPECT_EQ(terms[0], D(2024, 1, 6, 4, 49));   // 小寒
    EXPECT_EQ(terms[2], D(2024, 2, 4, 16, 27));  // 立春
    EXPECT_EQ(terms[1].Month, 1);                // 大寒
    EXPECT_EQ(terms[1].Day, 20);

    EXPECT_EQ(cal.MonthTermsOf(D(2024, 1, 1, 12, 0), terms), 1);
    EXPECT_EQ(terms[0].Year, 2023);
    EXPECT_EQ(terms[0].Month, 12);
    EXPECT_EQ(terms[1], D(2023, 12, 22, 11, 27));  // 冬至
    EXPECT_EQ(terms[2], D(2024, 1, 6, 4, 49));
}

TEST_F(SolarTermsTest, EveryDayLiesInsideItsSolarMonth) {
    // Noon of every day of 2023 and 2024: the jie before and the next jie
    // enclose the day, the mid-term lies between them, and the branch steps
    // by one exactly when a new jie has passed.
    TShortDate day = D(2023, 1, 1, 12, 0);
    int previousBranch = -1;
    TShortDate previousJie{};
    std::array<TShortDate, 3> terms;
    while (day.Year < 2025) {
        const int branch = cal.MonthTermsOf(day, terms);
        const double j = cal.DateToJD(day);
        EXPECT_LE(cal.DateToJD(terms[0]), j + 1.0 / 1440);
        EXPECT_LT(cal.DateToJD(terms[0]), cal.DateToJD(terms[1]));
        EXPECT_LT(cal.DateToJD(terms[1]), cal.DateToJD(terms[2]));
        EXPECT_GT(cal.DateToJD(terms[2]), j - 1.0 / 1440);
        EXPECT_EQ(cal.MonthBranchOf(day), branch);
        if (previousBranch >= 0) {
            if (terms[0] == previousJie)
                EXPECT_EQ(branch, previousBranch);
            else
                EXPECT_EQ(branch, (previousBranch + 1) % 12) << day.Year << '-' << day.Month << '-' << day.Day;
        }
        previousBranch = branch;
        previousJie = terms[0];
        cal.NextDay(day);
    }
}

TEST_F(SolarTermsTest, TermsOfYearListsTheYearAndEnds) {
    const std::vector<TTermRow> rows = cal.TermsOfYear(2024);
    ASSERT_EQ(rows.size(), 25u);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(rows[i].TermNumber, i);
        EXPECT_EQ(rows[i].Date.Year, 2024);
        EXPECT_EQ(rows[i].Date.Month, i / 2 + 1) << i;
    }
    EXPECT_EQ(rows[0].Date, D(2024, 1, 6, 4, 49));
    EXPECT_EQ(rows[2].Date, D(2024, 2, 4, 16, 27));
    EXPECT_EQ(rows[24].Date.Year, kTermListEnd);

    // At the ends of the year range only the terms inside it are listed.
    // The list holds exactly the terms that fall in the year; by 9999 the
    // calendar has drifted so far that 小寒 of 10000 falls on 9999-12-31.
    const std::vector<TTermRow> last = cal.TermsOfYear(9999);
    ASSERT_EQ(last.size(), 25u);
    for (size_t i = 0; i + 1 < last.size(); ++i) EXPECT_EQ(last[i].Date.Year, 9999) << i;
    EXPECT_EQ(last[0].TermNumber, 1);
    EXPECT_EQ(last[23].TermNumber, 0);
    EXPECT_EQ(last[23].Date.Month, 12);
    EXPECT_EQ(last.back().Date.Year, kTermListEnd);
}

TEST_F(SolarTermsTest, TrueSolarTimeAndLocalMeanTime) {
    EXPECT_EQ(MYiDateEx::LongitudeCorrectionSeconds(116.4f), 864);
    EXPECT_EQ(MYiDateEx::LongitudeCorrectionSeconds(120.0f), 0);
    EXPECT_EQ(MYiDateEx::LongitudeCorrectionSeconds(121.5f), -360);

    TShortDate d = D(2000, 1, 1, 12, 0);
    EXPECT_EQ(cal.ToTrueSolarTime(116.4f, d, 2), 0);
    EXPECT_EQ(d, D(2000, 1, 1, 11, 46));  // 11:45:37 rounds up

    d = D(2000, 1, 1, 12, 0);
    EXPECT_EQ(cal.ToTrueSolarTime(116.4f, d, 1), -187);
    EXPECT_EQ(d, D(2000, 1, 1, 11, 42));

    d = D(2000, 1, 1, 12, 0);
    EXPECT_EQ(cal.ToTrueSolarTime(121.5f, d, 2), 0);
    EXPECT_EQ(d, D(2000, 1, 1, 12, 6));

    // Shifts carry across midnight and the year.
    d = D(2000, 1, 1, 0, 5);
    cal.ToTrueSolarTime(90.0f, d, 2);
    EXPECT_EQ(d, D(1999, 12, 31, 22, 5));

    // A longitude that is no place on Earth is read as 120° E: local mean
    // time keeps the date, true solar time shifts by the equation alone.
    TShortDate at120 = D(2000, 1, 1, 12, 0);
    const int e120 = cal.ToTrueSolarTime(120.0f, at120, 1);
    for (float lon : {1e30f, -1e30f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN(), -181.0f, 180.5f}) {
        d = D(2000, 1, 1, 12, 0);
        EXPECT_EQ(cal.ToTrueSolarTime(lon, d, 2), 0) << lon;
        EXPECT_EQ(d, D(2000, 1, 1, 12, 0)) << lon;
        d = D(2000, 1, 1, 12, 0);
        EXPECT_EQ(cal.ToTrueSolarTime(lon, d, 1), e120) << lon;
        EXPECT_EQ(d, at120) << lon;
    }
    // The ends of the range are places: 20 hours west of Beijing time at -180.
    d = D(2000, 1, 1, 12, 0);
    cal.ToTrueSolarTime(-180.0f, d, 2);
    EXPECT_EQ(d, D(1999, 12, 31, 16, 0));
    d = D(2000, 1, 1, 12, 0);
    cal.ToTrueSolarTime(180.0f, d, 2);
    EXPECT_EQ(d, D(2000, 1, 1, 16, 0));

    // No other time base: nothing changes.
    d = D(2000, 1, 1, 12, 0);
    EXPECT_EQ(cal.ToTrueSolarTime(116.4f, d, 0), 0);
    EXPECT_EQ(d, D(2000, 1, 1, 12, 0));
}

// A kept term moment is the computed one, also when two (year, term) pairs
// share a place in the cache and push each other out in turn.
TEST_F(SolarTermsTest, KeptTermMomentsAreTheComputedOnes) {
    const struct {
        int year, degrees;
    } asked[] = {{2000, -75}, {2064, -75}, {2000, -75}, {2064, -75}, {1984, 0}, {1984, 15}, {-4712, -105},
                 {9999, 255}, {2000, 345}, {2001, -15}, {2000, -75}, {1984, 0}, {2128, -75}};
    for (int round = 0; round < 2; ++round)
        for (const auto& a : asked)
            EXPECT_EQ(cal.CachedTermMoment(a.year, a.degrees), MYiDateEx::TermMoment(a.year, a.degrees))
                << a.year << " " << a.degrees;
    // The terms of a year listed twice by one calendar are the same list.
    const std::vector<TTermRow> first = cal.TermsOfYear(1999);
    const std::vector<TTermRow> again = cal.TermsOfYear(1999);
    const std::vector<TTermRow> fresh = MYiDateEx().TermsOfYear(1999);
    ASSERT_EQ(first.size(), again.size());
    ASSERT_EQ(first.size(), fresh.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].Date, again[i].Date) << i;
        EXPECT_EQ(first[i].Date, fresh[i].Date) << i;
    }
}

}  // namespace

}  // namespace qorvel
