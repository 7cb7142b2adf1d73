#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calendar/lunar_tables.h"
#include "calendar/my_idate_ex.h"

namespace qorvel {

namespace {

constexpr double kJ2000 = 2451545;
const std::string kNoSuchDate = "不存在这个农历日期，无法转换到公历！";

TShortDate D(int y, int m, int d, int h = 12, int mi = 0) {
    return TShortDate{static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d),
                      static_cast<int16_t>(h), static_cast<int16_t>(mi)};
}

int DayNumber(MYiDateEx& cal, const TShortDate& date) {
    TShortDate noon = date;
    noon.Hour = 12;
    noon.Minute = 0;
    return static_cast<int>(std::floor(cal.DateToJD(noon)) - kJ2000);
}

// ---- packed texts ---------------------------------------------------------

TEST(LunarPackedText, EveryLetterExpandsToItsRun) {
    const std::pair<char, std::string> letters[] = {
        {'J', "00"},
        {'I', "000"},
        {'H', "0000"},
        {'G', "00000"},
        {'t', "02"},
        {'s', "002"},
        {'r', "0002"},
        {'q', "00002"},
        {'p', "000002"},
        {'o', "0000002"},
        {'n', "00000002"},
        {'m', "000000002"},
        {'l', "0000000002"},
        {'k', "01"},
        {'j', "0101"},
        {'i', "001"},
        {'h', "001001"},
        {'g', "0001"},
        {'f', "00001"},
        {'e', "000001"},
        {'d', "0000001"},
        {'c', "00000001"},
        {'b', "000000001"},
        {'a', "0000000001"},
        {'A', std::string(60, '0')},
        {'B', std::string(50, '0')},
        {'C', std::string(40, '0')},
        {'D', std::string(30, '0')},
        {'E', std::string(20, '0')},
        {'F', std::string(10, '0')},
    };
    std::string packed = "1";
    std::string expanded = "1";
    for (const auto& [letter, run] : letters) {
        EXPECT_EQ(ExpandPacked(std::string(1, letter)), run) << letter;
        packed += letter;
        packed += '2';
        expanded += run + "2";
    }
    EXPECT_EQ(ExpandPacked(packed), expanded);
    EXPECT_EQ(ExpandPacked(""), "");
}

TEST(LunarPackedText, LongTextExpandsInOnePass) {
    // 200000 letters: a replace-all per occurrence would copy the text
    // 200000 times; one pass is instant.
    std::string packed;
    for (int i = 0; i < 100000; ++i) packed += "Ak";
    const std::string expanded = ExpandPacked(packed);
    ASSERT_EQ(expanded.size(), 100000u * 62u);
    EXPECT_EQ(expanded.substr(0, 62), std::string(61, '0') + "1");
    EXPECT_EQ(expanded.substr(expanded.size() - 62), std::string(61, '0') + "1");
}

TEST(LunarPackedText, ReplaceAllReplacesEveryOccurrence) {
    EXPECT_EQ(ReplaceAll("aJbJJ", 'J', "00"), "a00b0000");
    EXPECT_EQ(ReplaceAll("xyz", 'J', "00"), "xyz");
    EXPECT_EQ(ReplaceAll("JJ", 'J', ""), "");
}

TEST(LunarCorrections, ExpandedTextsCoverEveryReachableIndex) {
    MYiDateEx cal;
    ASSERT_GE(cal.NewMoonCorrections.size(), qorvel::kNewMoonCorrectionDigits);
    ASSERT_GE(cal.TermCorrections.size(), qorvel::kTermCorrectionDigits);
    EXPECT_EQ(cal.NewMoonCorrections.find_first_not_of("012"), std::string::npos);
    EXPECT_EQ(cal.TermCorrections.find_first_not_of("012"), std::string::npos);

    // The corrected regime runs from the end of the mean events (less the
    // search offset) up to, not including, 1960-01-01; its last day gives the
    // highest index.
    const qorvel::FitTable& nm = qorvel::NewMoonFitTable();
    const qorvel::FitTable& tm = qorvel::TermFitTable();
    const double last = std::nextafter(qorvel::kModernCalendarStart, 0.0);
    const double nmLastIndex = std::floor((last - (nm.End - nm.Offset)) / 29.5306);
    const double tmLastIndex = std::floor((last - (tm.End - tm.Offset)) / 365.2422 * 24);
    EXPECT_LT(nmLastIndex, static_cast<double>(cal.NewMoonCorrections.size()));
    EXPECT_LT(tmLastIndex, static_cast<double>(cal.TermCorrections.size()));
    EXPECT_EQ(nmLastIndex + 1, static_cast<double>(qorvel::kNewMoonCorrectionDigits));
    EXPECT_EQ(tmLastIndex + 1, static_cast<double>(qorvel::kTermCorrectionDigits));

    // Every day of the corrected range reads an index inside the texts.
    for (double j = nm.End - nm.Offset; j < qorvel::kModernCalendarStart; j += 0.25) {
        const double index = std::floor((j - (nm.End - nm.Offset)) / 29.5306);
        ASSERT_TRUE(index >= 0 && index < static_cast<double>(cal.NewMoonCorrections.size())) << j;
    }
    for (double j = tm.End - tm.Offset; j < qorvel::kModernCalendarStart; j += 0.25) {
        const double index = std::floor((j - (tm.End - tm.Offset)) / 365.2422 * 24);
        ASSERT_TRUE(index >= 0 && index < static_cast<double>(cal.TermCorrections.size())) << j;
    }
}

TEST(LunarCorrections, MissingDigitsKeepTheLowPrecisionDay) {
    MYiDateEx cal;
    cal.NewMoonCorrections.clear();
    cal.TermCorrections = "1";  // only index 0 present
    cal.ClearLunarYearCache();
    // 1800-06-01: corrected new moons and terms, far beyond index 0.
    const double d = 2378648 - kJ2000;
    const double n = std::floor((d + kJ2000 + 14 - 2451551) / 29.5306);
    EXPECT_EQ(cal.TermOrNewMoonDay(d, "朔"),
              static_cast<int32_t>(std::floor(LowNewMoonMoment(qorvel::kCalPi2 * n) + 0.5)));
    const double k = std::floor((d + kJ2000 + 7 - 2451259) / 365.2422 * 24);
    EXPECT_EQ(cal.TermOrNewMoonDay(d, "气"),
              static_cast<int32_t>(std::floor(LowTermMoment(k * qorvel::kCalPi / 12) + 0.5)));
    // A whole lunar year still comes out in shape.
    cal.ComputeLunarYear(d);
    for (int len : cal.MonthLengths) EXPECT_TRUE(len == 29 || len == 30);
}

// ---- moments ----------------------------------------------------------------

TEST(AccurateMoments, RefinedOnlyNearMidnight) {
    // Events of the astronomical ranges, ancient (delta T over a day, and
    // steep) and modern: within 20 (terms) or 30 (new moons) minutes of Beijing
    // midnight the accurate finder replaces the fast one, with delta T taken at
    // the Beijing-time first estimate; elsewhere the fast moment stands.
    using qorvel::AstroModel;
    struct Kind {
        double (*moment)(double);
        double (*fast)(double);
        double (*accurate)(double);
        double step;
        double margin;
    } kinds[] = {
        {&AccurateTermMoment, &AstroModel::LongitudeMomentFast, &AstroModel::LongitudeMoment, qorvel::kCalPi / 12,
         1200},
        {&AccurateNewMoonMoment, &AstroModel::ElongationMomentFast, &AstroModel::ElongationMoment, qorvel::kCalPi2,
         1800},
    };
    for (const Kind& k : kinds) {
        for (const double first : {-6700.0 * qorvel::kCalPi2 / k.step, 300.0 * qorvel::kCalPi2 / k.step}) {
            int refined = 0;
            for (int i = 0; i < 2000; ++i) {
                const double w = (first + i) * k.step;
                const double x = 36525 * k.fast(w);
                const double estimate = x - AstroModel::DeltaTDays(x) + 1.0 / 3;
                const double s = (estimate + 0.5 - std::floor(estimate + 0.5)) * 86400;
                if (s < k.margin || s > 86400 - k.margin) {
                    ++refined;
                    ASSERT_EQ(k.moment(w), 36525 * k.accurate(w) - AstroModel::DeltaTDays(estimate) + 1.0 / 3) << w;
                } else {
                    ASSERT_EQ(k.moment(w), estimate) << w;
                }
            }
            EXPECT_GT(refined, 5);
        }
    }
}

// ---- the three regimes ----------------------------------------------------

TEST(TermOrNewMoonDay, KnownDays) {
    MYiDateEx cal;
    EXPECT_EQ(cal.TermOrNewMoonDay(0, "朔"), 6);  // 2000-01-07
    EXPECT_EQ(cal.TermOrNewMoonDay(0, "x"), 6);   // any other kind means new moons
    // The December 2000 solstice is day 355 (2000-12-21).
    EXPECT_EQ(cal.TermOrNewMoonDay(355, "气"), 355);
    // The mean new moon of -103-01-23 is moved to the next day.
    EXPECT_EQ(cal.TermOrNewMoonDay(1683460 - kJ2000, "朔"), 1683461 - kJ2000);
}

TEST(TermOrNewMoonDay, EachRangeReadsItsOwnSource) {
    MYiDateEx plain;
    MYiDateEx shifted;
    shifted.NewMoonCorrections.assign(shifted.NewMoonCorrections.size(), '1');
    shifted.TermCorrections.assign(shifted.TermCorrections.size(), '2');
    shifted.ClearLunarYearCache();

    struct Case {
        int year;
        int newMoonShift;  // what the altered digits do to the day
        int termShift;
    } cases[] = {
        {-103, 0, 0},                 // mean new moons and mean terms
        {1000, 1, 0},                 // corrected new moons, mean terms
        {1700, 1, -1},                // corrected new moons and terms
        {1959, 1, -1}, {1960, 0, 0},  // astronomical again
        {2024, 0, 0},  {-800, 0, 0},  // astronomical before the mean events
    };
    for (const Case& c : cases) {
        const double d = DayNumber(plain, D(c.year, 6, 1));
        EXPECT_EQ(shifted.TermOrNewMoonDay(d, "朔") - plain.TermOrNewMoonDay(d, "朔"), c.newMoonShift) << c.year;
        EXPECT_EQ(shifted.TermOrNewMoonDay(d, "气") - plain.TermOrNewMoonDay(d, "气"), c.termShift) << c.year;
    }
}

TEST(TermOrNewMoonDay, CorrectedDaysMatchTheAccurateModel) {
    // Outside 1900-1959 every corrected day equals the day of the accurate
    // moment; sample the corrected centuries.
    MYiDateEx cal;
    for (int year = 620; year < 1900; year += 7) {
        const double d = DayNumber(cal, D(year, 3, 10));
        const double n = std::floor((d + kJ2000 + 14 - 2451551) / 29.5306);
        EXPECT_EQ(cal.TermOrNewMoonDay(d, "朔"),
                  static_cast<int32_t>(std::floor(AccurateNewMoonMoment(qorvel::kCalPi2 * n) + 0.5)))
            << year;
        if (year >= 1646) {
            const double k = std::floor((d + kJ2000 + 7 - 2451259) / 365.2422 * 24);
            EXPECT_EQ(cal.TermOrNewMoonDay(d, "气"),
                      static_cast<int32_t>(std::floor(AccurateTermMoment(k * qorvel::kCalPi / 12) + 0.5)))
                << year;
        }
    }
}

// ---- lunar years ------------------------------------------------------------

TEST(ComputeLunarYear, LeapMonthIsTheFirstWithoutMidTerm) {
    MYiDateEx cal;
    cal.ComputeLunarYear(DayNumber(cal, D(2023, 6, 1)));
    ASSERT_NE(cal.LeapIndex, 0);
    const auto i = static_cast<std::size_t>(cal.LeapIndex);
    EXPECT_EQ(cal.MonthNumbers[i], 2);
    EXPECT_EQ(cal.MonthNumbers[i - 1], 2);
    EXPECT_LE(cal.NewMoons[i + 1], cal.Terms[2 * i]);

    cal.ComputeLunarYear(DayNumber(cal, D(2024, 6, 1)));
    EXPECT_EQ(cal.LeapIndex, 0);
    EXPECT_EQ(cal.MonthNumbers[0], 11);
    EXPECT_EQ(cal.MonthNumbers[2], 1);
}

TEST(ComputeLunarYear, HistoricalMonthNumbering) {
    MYiDateEx cal;
    // Dates before 1582-10-15 are Julian.
    const struct {
        TShortDate date;
        int month;
    } cases[] = {
        {D(8, 12, 20), 11},                          // the 子 month before the reform of 9
        {D(9, 1, 20), 1},                            // 9-23: the 丑 month is 正月
        {D(15, 6, 1), 5},     {D(23, 12, 10), 12},   // the month of 23-12-02 is the 12th in any case
        {D(24, 1, 5), 12},                           // back to the 寅 new year: the 丑 month is the 12th again
        {D(237, 3, 20), 2},                          // 237: the 辰 month follows the 卯 month as month 4
        {D(237, 4, 15), 4},   {D(239, 12, 20), 12},  // the month of 239-12-13 is the 12th in any case
        {D(240, 1, 20), 12},  {D(689, 12, 20), 1},   // 689-700: the 子 month is month 1 ...
        {D(690, 1, 20), 12},  {D(690, 2, 20), 1},    // ... and so is the 寅 month
        {D(700, 11, 20), 10}, {D(700, 12, 20), 11}, {D(761, 12, 5), 1},  // 761-762: the 子 month is 正月
        {D(762, 1, 5), 2},    {D(762, 4, 1), 5},    {D(762, 5, 1), 4},   // the 巳 month is month 4 again
    };
    for (const auto& c : cases) {
        TShortDate lunar;
        cal.SolarToLunar(c.date, lunar);
        EXPECT_EQ(lunar.Month, c.month) << c.date.Year << "-" << c.date.Month << "-" << c.date.Day;
    }
}

TEST(ComputeLunarYear, AncientRulesHaveNoLeapMonth) {
    MYiDateEx cal;
    int extra13 = 0;
    int extra10 = 0;
    for (int y = -700; y <= -105; y += 1) {
        cal.ComputeLunarYear(DayNumber(cal, D(y, 6, 1)));
        EXPECT_EQ(cal.LeapIndex, 0) << y;
        for (std::size_t i = 0; i < 14; ++i) {
            EXPECT_GE(cal.MonthNumbers[i], 1) << y;
            EXPECT_LE(cal.MonthNumbers[i], 13) << y;
            // Before -220 the extra month is month 13, after month 12.
            if (cal.MonthNumbers[i] == 13) {
                ++extra13;
                EXPECT_LT(y, -219) << y;
                EXPECT_TRUE(i == 0 || cal.MonthNumbers[i - 1] == 12) << y;
            }
            // From -220 the year opens with month 10, and its extra month
            // comes after month 9 as a month 10 of its own, followed by the
            // month 10 that opens the next year.
            if (i >= 2 && cal.MonthNumbers[i - 2] == 9 && cal.MonthNumbers[i - 1] == 10 && cal.MonthNumbers[i] == 10) {
                ++extra10;
                EXPECT_GT(y, -222) << y;
            }
        }
    }
    // About seven extra months in nineteen years; the scan sees each one in
    // one or two computed years.
    EXPECT_GT(extra13, 100);
    EXPECT_GT(extra10, 30);
}

// Day counts that are not finite or lie beyond kDayNumberLimit are refused by ComputeLunarYear, which then
// changes nothing, and taken at the nearer limit by TermOrNewMoonDay.
TEST(ComputeLunarYear, RefusesDayCountsOutOfRange) {
    MYiDateEx cal;
    ASSERT_TRUE(cal.ComputeLunarYear(DayNumber(cal, D(2023, 6, 1))));
    const auto newMoons = cal.NewMoons;
    const auto numbers = cal.MonthNumbers;
    const int32_t leapIndex = cal.LeapIndex;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (const double x :
         {std::numeric_limits<double>::quiet_NaN(), kInf, -kInf, 1e300, kDayNumberLimit + 1, -kDayNumberLimit - 1}) {
        std::string error;
        EXPECT_FALSE(MYiDateEx::IsDayNumberInRange(x)) << x;
        EXPECT_FALSE(cal.ComputeLunarYear(x, &error)) << x;
        EXPECT_FALSE(error.empty()) << x;
        EXPECT_EQ(cal.NewMoons, newMoons) << x;
        EXPECT_EQ(cal.MonthNumbers, numbers) << x;
        EXPECT_EQ(cal.LeapIndex, leapIndex) << x;
    }
    EXPECT_EQ(cal.TermOrNewMoonDay(std::numeric_limits<double>::quiet_NaN(), "朔"), cal.TermOrNewMoonDay(0, "朔"));
    EXPECT_EQ(cal.TermOrNewMoonDay(1e300, "气"), cal.TermOrNewMoonDay(kDayNumberLimit, "气"));
    EXPECT_EQ(cal.TermOrNewMoonDay(-kInf, "朔"), cal.TermOrNewMoonDay(-kDayNumberLimit, "朔"));
    EXPECT_TRUE(cal.ComputeLunarYear(kDayNumberLimit));
    EXPECT_TRUE(cal.ComputeLunarYear(-kDayNumberLimit));
}

// ---- conversions --------------------------------------------------------------

TEST(SolarToLunar, KnownDates) {
    MYiDateEx cal;
    const struct {
        TShortDate solar;
        int year, month, day;
        bool leap;
        int length;
    } cases[] = {
        {D(2023, 1, 22), 2023, 1, 1, false, 29},   {D(2023, 3, 22), 2023, 2, 1, true, 29},
        {D(2023, 4, 19), 2023, 2, 29, true, 29},   {D(2023, 4, 20), 2023, 3, 1, false, 29},
        {D(2020, 5, 23), 2020, 4, 1, true, 29},    {D(2033, 12, 22), 2033, 11, 1, true, 29},
        {D(2034, 1, 20), 2033, 12, 1, false, 30},  {D(2034, 2, 19), 2034, 1, 1, false, 29},
        {D(2000, 1, 1), 1999, 11, 25, false, 30},  {D(1984, 2, 2), 1984, 1, 1, false, 30},
        {D(2023, 1, 21), 2022, 12, 30, false, 30}, {D(1900, 1, 31), 1900, 1, 1, false, 29},
    };
    for (const auto& c : cases) {
        TShortDate lunar;
        int16_t length = 0;
        const bool leap = cal.SolarToLunarWithMonthLength(c.solar, lunar, length);
        EXPECT_EQ(lunar.Year, c.year) << c.solar.Year << "-" << c.solar.Month << "-" << c.solar.Day;
        EXPECT_EQ(lunar.Month, c.month) << c.solar.Year << "-" << c.solar.Month << "-" << c.solar.Day;
        EXPECT_EQ(lunar.Day, c.day) << c.solar.Year << "-" << c.solar.Month << "-" << c.solar.Day;
        EXPECT_EQ(leap, c.leap) << c.solar.Year << "-" << c.solar.Month << "-" << c.solar.Day;
        EXPECT_EQ(length, c.length) << c.solar.Year << "-" << c.solar.Month << "-" << c.solar.Day;
        TShortDate again;
        EXPECT_EQ(cal.SolarToLunar(c.solar, again), c.leap);
        EXPECT_EQ(again, lunar);
    }
    TShortDate lunar;
    cal.SolarToLunar(D(2023, 3, 22, 7, 45), lunar);
    EXPECT_EQ(lunar.Hour, 7);
    EXPECT_EQ(lunar.Minute, 45);

    // The ends of the year range still give a lunar date.
    for (const TShortDate& d : {D(-4712, 1, 1), D(-722, 12, 10), D(619, 1, 10), D(1645, 9, 20), D(9999, 12, 31)}) {
        int16_t length = 0;
        cal.SolarToLunarWithMonthLength(d, lunar, length);
        EXPECT_TRUE(length == 29 || length == 30) << d.Year;
        EXPECT_TRUE(lunar.Day >= 1 && lunar.Day <= length) << d.Year;
        EXPECT_TRUE(lunar.Month >= 1 && lunar.Month <= 13) << d.Year;
    }
}

TEST(LunarToSolar, KnownDatesAndFailures) {
    MYiDateEx cal;
    const struct {
        TShortDate lunar;
        bool leap;
        bool ok;
        TShortDate solar;
    } cases[] = {
        {D(2023, 2, 1, 8, 30), true, true, D(2023, 3, 22, 8, 30)},
        {D(2023, 2, 1, 8, 30), false, true, D(2023, 2, 20, 8, 30)},
        {D(2023, 2, 29, 0, 0), true, true, D(2023, 4, 19, 0, 0)},
        {D(2033, 11, 1, 23, 59), true, true, D(2033, 12, 22, 23, 59)},
        {D(1999, 11, 25), false, true, D(2000, 1, 1)},
        {D(2033, 12, 30), false, true, D(2034, 2, 18)},
        {D(2023, 2, 30), true, false, {}},   // the leap second month has 29 days
        {D(2024, 4, 1), true, false, {}},    // 2024 has no leap month
        {D(2024, 13, 1), false, false, {}},  // no such month
    };
    for (const auto& c : cases) {
        TShortDate solar{};
        std::string message = "old";
        const bool ok = cal.LunarToSolar(c.lunar, solar, c.leap, message);
        EXPECT_EQ(ok, c.ok) << c.lunar.Year << "/" << c.lunar.Month << "/" << c.lunar.Day;
        if (c.ok) {
            EXPECT_EQ(solar, c.solar) << c.lunar.Year << "/" << c.lunar.Month << "/" << c.lunar.Day;
            EXPECT_TRUE(message.empty());
        } else {
            EXPECT_EQ(message, kNoSuchDate);
        }
    }
}

TEST(LunarToSolar, OutputMayBeTheInput) {
    MYiDateEx cal;
    TShortDate date = D(2023, 2, 1, 6, 5);
    std::string message;
    ASSERT_TRUE(cal.LunarToSolar(date, date, true, message));
    EXPECT_EQ(date, D(2023, 3, 22, 6, 5));
}

// Every TShortDate converts without undefined behaviour. The lunar year of most of -32768 is -32769 (the
// Julian calendar has drifted some 270 days from the seasons by then), which no TShortDate holds, and a month
// far out of its range carries the date beyond the day range: both are refused with the outputs left alone. Lunar dates
// whose day lies beyond either end of the record fail with a message.
TEST(LunarConversions, RefuseDatesTheRecordCannotHold) {
    MYiDateEx cal;
    const struct {
        TShortDate solar;
        bool ok;
    } cases[] = {
        {D(-32768, 1, 1), false}, {D(-32768, 8, 1), false},    {D(32767, 12, 31), true},
        {D(1, 32767, 1), true},   {D(32767, 32767, 1), false}, {D(-32768, -32768, -32768), false},
    };
    for (const auto& c : cases) {
        TShortDate lunar = D(5, 5, 5, 5, 5);
        bool leap = true;
        int16_t length = 7;
        std::string error;
        EXPECT_EQ(cal.ConvertSolarToLunar(c.solar, lunar, leap, &length, &error), c.ok)
            << c.solar.Year << "-" << c.solar.Month << " " << lunar.Year << "/" << lunar.Month << "/" << lunar.Day;
        if (c.ok) {
            EXPECT_TRUE(error.empty()) << c.solar.Year;
            EXPECT_TRUE(length == 29 || length == 30) << c.solar.Year;
            continue;
        }
        EXPECT_FALSE(error.empty()) << c.solar.Year;
        EXPECT_EQ(lunar, D(5, 5, 5, 5, 5)) << c.solar.Year;
        EXPECT_TRUE(leap) << c.solar.Year;
        EXPECT_EQ(length, 7) << c.solar.Year;
        EXPECT_FALSE(cal.SolarToLunar(c.solar, lunar)) << c.solar.Year;
        EXPECT_EQ(lunar, D(5, 5, 5, 5, 5)) << c.solar.Year;
    }

    TShortDate lunar;
    bool leap = false;
    ASSERT_TRUE(cal.ConvertSolarToLunar(D(-32768, 12, 28), lunar, leap, nullptr));
    EXPECT_EQ(lunar.Year, -32768);

    for (const TShortDate& wanted : {D(-32768, 1, 1), D(32767, 12, 29), D(32767, 32767, 1), D(2024, 0, 1),
                                     D(2024, 14, 1), D(2024, 1, 0), D(2024, 1, 31), D(2024, 1, -32768)}) {
        TShortDate solar;
        std::string message;
        EXPECT_FALSE(cal.LunarToSolar(wanted, solar, false, message)) << wanted.Year << "/" << wanted.Month;
        EXPECT_FALSE(message.empty()) << wanted.Year << "/" << wanted.Month;
    }
}

// Every day 1900-2100: the lunar date converts back to the same day, the
// lunar day counts up by one within a month, and every month has 29 or 30
// days. One calendar object serves all, so its reuse of lunar years is
// checked against fresh objects on a sample.
TEST(LunarCalendarProperty, EveryDay1900To2100RoundTrips) {
    MYiDateEx cal;
    TShortDate day = D(1900, 1, 1, 9, 30);
    TShortDate previous{};
    int16_t previousLength = 0;
    bool previousLeap = false;
    int count = 0;
    int failures = 0;
    while (day.Year <= 2100 && failures < 20) {
        TShortDate lunar;
        int16_t length = 0;
        const bool leap = cal.SolarToLunarWithMonthLength(day, lunar, length);
        bool good = length == 29 || length == 30;
        good = good && lunar.Day >= 1 && lunar.Day <= length && lunar.Month >= 1 && lunar.Month <= 12;
        if (count > 0) {
            if (lunar.Day == 1)
                good = good && previous.Day == previousLength;
            else
                good = good && lunar.Day == previous.Day + 1 && lunar.Month == previous.Month && leap == previousLeap &&
                       length == previousLength && lunar.Year == previous.Year;
        }
        TShortDate back;
        std::string message;
        good = good && cal.LunarToSolar(lunar, back, leap, message) && back == day;
        if (count % 97 == 0) {
            MYiDateEx fresh;
            TShortDate lunarFresh;
            int16_t lengthFresh = 0;
            const bool leapFresh = fresh.SolarToLunarWithMonthLength(day, lunarFresh, lengthFresh);
            good = good && lunarFresh == lunar && leapFresh == leap && lengthFresh == length;
        }
        if (!good) {
            ++failures;
            ADD_FAILURE() << day.Year << "-" << day.Month << "-" << day.Day << " -> " << lunar.Year << "/"
                          << lunar.Month << "/" << lunar.Day << (leap ? " leap" : "") << " length " << length
                          << " back " << back.Year << "-" << back.Month << "-" << back.Day;
        }
        previous = lunar;
        previousLength = length;
        previousLeap = leap;
        ++count;
        cal.NextDay(day);
    }
    EXPECT_EQ(count, 73414);
}

// Outside the ancient rules and the historical exceptions every day converts to lunar and back; a sample of
// every 13th day from -4712 to 9999.
TEST(LunarCalendarProperty, EveryDayOutsideTheAncientNumberingRoundTrips) {
    const auto mayFail = [](int year) {
        return (year >= -222 && year <= -103) || (year >= 9 && year <= 24) || (year >= 237 && year <= 240) ||
               (year >= 689 && year <= 701) || (year >= 761 && year <= 762);
    };
    MYiDateEx cal;
    const double first = cal.DateToJD(D(-4712, 1, 1));
    const double last = cal.DateToJD(D(9999, 12, 31));
    int checked = 0;
    int failures = 0;
    for (double jd = first; jd <= last && failures < 20; jd += 13) {
        const TShortDate day = cal.JDToDate(jd);
        if (mayFail(day.Year)) continue;
        TShortDate lunar;
        TShortDate back;
        std::string message;
        const bool leap = cal.SolarToLunar(day, lunar);
        ++checked;
        if (!cal.LunarToSolar(lunar, back, leap, message) || back != day) {
            ++failures;
            ADD_FAILURE() << day.Year << "-" << day.Month << "-" << day.Day << " -> " << lunar.Year << "/"
                          << lunar.Month << "/" << lunar.Day << (leap ? " leap" : "") << " " << message;
        }
    }
    EXPECT_GT(checked, 400000);
}

// Where the ancient rules and the historical exceptions number the months, the 181-day search of LunarToSolar
// does not always lead back, exactly as its rules give: its first guess (the lunar date read as a Gregorian
// one) and its direction (the keys 29.5 * month + 354 * year + day, plus 30 in a leap month) assume months
// numbered from the 寅 month, and those numberings name some lunar dates twice.
TEST(LunarToSolar, AncientNumberingsLimitTheSearch) {
    MYiDateEx cal;
    const struct {
        TShortDate solar;
        TShortDate lunar;  // what the solar day converts to
        bool ok;           // whether that lunar date converts at all
        TShortDate back;   // and to which day
    } cases[] = {
        // 9-23, the 丑 month is month 1: the guess 10-11-02 falls in the leap tenth month, whose key (day 7
        // plus 30) is above that of month 11 day 2, so the search runs backwards.
        {D(10, 11, 26), D(10, 11, 2), false, {}},
        // From -220 the thirteenth month is a second month 10 just before the month 10 that opens the next
        // year: both are month 10 of the lunar year -220, and the search finds the earlier one first.
        {D(-220, 11, 18), D(-220, 10, 1), true, D(-220, 10, 19)},
        // 689-700, the 子 month and the 寅 month are both month 1: 689-12-18 is month 1 day 1 of 689, and so
        // is 689-01-27.
        {D(689, 12, 18), D(689, 1, 1), true, D(689, 1, 27)},
        // The guess 696-01-30 lies 334 days before the day, beyond the 181 days of the search.
        {D(696, 12, 29), D(696, 1, 30), false, {}},
    };
    for (const auto& c : cases) {
        TShortDate lunar;
        const bool leap = cal.SolarToLunar(c.solar, lunar);
        EXPECT_FALSE(leap) << c.solar.Year;
        EXPECT_EQ(lunar, c.lunar) << c.solar.Year;
        TShortDate back;
        std::string message;
        EXPECT_EQ(cal.LunarToSolar(lunar, back, false, message), c.ok) << c.solar.Year;
        if (c.ok) {
            EXPECT_EQ(back, c.back) << c.solar.Year;
        } else {
            EXPECT_EQ(message, kNoSuchDate) << c.solar.Year;
        }
    }

    // Before -220 the thirteenth month is month 13, and a lunar date in it converts like any other.
    TShortDate solar;
    std::string message;
    ASSERT_TRUE(cal.LunarToSolar(D(-500, 13, 1), solar, false, message)) << message;
    TShortDate lunar;
    cal.SolarToLunar(solar, lunar);
    EXPECT_EQ(lunar, D(-500, 13, 1));
}

// The first days of the lunar months 1900-2099 of python3-lunardate, an
// independent table. The corrections of 1900-1959 follow it; from 1960 the
// calendar is astronomical, and the one place it parts from the table is
// the new moon of 1978-09-03 00:09 Beijing time, which the table puts on
// 1978-09-02.
TEST(LunarCalendarProperty, MonthStartsAgreeWithLunardateTable) {
    std::ifstream in(std::string(QORVEL_TEST_DATA) + "/lunar_month_starts.txt");
    ASSERT_TRUE(in) << "missing lunar_month_starts.txt";
    MYiDateEx cal;
    std::set<std::pair<int, int>> differing;
    std::string line;
    int months = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        int y, m, leap, gy, gm, gd, length;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %d %d-%d-%d %d", &y, &m, &leap, &gy, &gm, &gd, &length), 7) << line;
        ++months;
        TShortDate lunar;
        int16_t ourLength = 0;
        const bool ourLeap = cal.SolarToLunarWithMonthLength(D(gy, gm, gd), lunar, ourLength);
        if (lunar.Year != y || lunar.Month != m || lunar.Day != 1 || ourLeap != (leap != 0) || ourLength != length)
            differing.insert({y, m});
    }
    EXPECT_EQ(months, 2474);
    const std::set<std::pair<int, int>> expected = {{1978, 7}, {1978, 8}};
    EXPECT_EQ(differing, expected);
}

}  // namespace

}  // namespace qorvel
