// Casting search candidates: the date check, the pillars under the hour-23
// rule, the 立春 minute and the time base, the star flags and the cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "chartdata/spirit_star_tables.h"
#include "chartdata/stem_branch.h"
#include "common/temp_dir.h"
#include "platform/program_folder.h"
#include "search/vorn_search_extend.h"

namespace qorvel {
namespace {

using stars::PillarNo;

// Builds a candidate from a date, storing each flag as 1 or 0. Every candidate gets longitude 120
// and latitude 30, so within a test two casts differ only by date and flags.
TMlInfo Candidate(TShortDate date, bool male = true, bool lunar = false, bool leap = false) {
    TMlInfo info;
    info.Date = date;
    info.IsMale = male ? 1 : 0;
    info.IsLunar = lunar ? 1 : 0;
    info.IsLeap = leap ? 1 : 0;
    info.Longitude = 120;
    info.Latitude = 30;
    return info;
}

// Narrows the three chart settings into their uint8_t fields and leaves every other field at its
// default. zishi picks the hour-23 rule, and idate 1 is what the true-solar-time test passes.
ChartSettings Settings(int zishi, int idate = 0, int yangren = 0) {
    ChartSettings s;
    s.zishi = static_cast<uint8_t>(zishi);
    s.idate = static_cast<uint8_t>(idate);
    s.yangren = static_cast<uint8_t>(yangren);
    return s;
}

// Steps back through the Julian day, where one minute is 1/1440 of a day, so midnight, month and
// year ends are crossed without any field arithmetic.
TShortDate MinuteBefore(MYiDateEx& calendar, TShortDate t) {
    return calendar.JDToDate(calendar.DateToJD(t) - 1.0 / 1440);
}

// At 23:30 on 2000-01-01 each zishi value gives a different answer. Zishi 0 moves day and hour to
// the next day (己未, 甲子). Zishi 1 moves the day but gives 壬子, the 子 hour of a 戊 day. Zishi 2 keeps
// the 戊午 day while giving the next day's 甲子 hour.
TEST(CandidateCast, HourTwentyThreeFollowsZishi) {
    // 2000-01-01 is a 戊午 day, 2000-01-02 a 己未 day.
    struct Case {
        int zishi;
        const char* day;
        const char* hour;
    };
    for (const Case& c : {Case{0, "己未", "甲子"}, Case{1, "己未", "壬子"}, Case{2, "戊午", "甲子"}}) {
        // A fresh engine per case, so nothing from the previous case's engine carries over.
        MVornSearchExtend engine;
        engine.BeginSearch(Settings(c.zishi));
        ASSERT_TRUE(engine.CastCandidate(Candidate({2000, 1, 1, 23, 30})));
        EXPECT_EQ(engine.chart.Pillars[2], PillarNo(c.day)) << "zishi " << c.zishi;
        EXPECT_EQ(engine.chart.Pillars[3], PillarNo(c.hour)) << "zishi " << c.zishi;
    }
}

TEST(CandidateCast, YearChangesAtTheShownMinuteOfLichun) {
    MVornSearchExtend engine;
    engine.BeginSearch(Settings(0));
    TShortDate lichun;
    // The moment SolarTermMoment reports for 2000, month 2, term 1 is taken as 立春, and the next
    // two casts straddle it by one minute.
    engine.calendar.SolarTermMoment(2000, 2, 1, lichun);
    // One minute before that moment the year is still 己卯 and the month 丁丑.
    ASSERT_TRUE(engine.CastCandidate(Candidate(MinuteBefore(engine.calendar, lichun))));
    EXPECT_EQ(engine.chart.Pillars[0], PillarNo("己卯"));
    EXPECT_EQ(engine.chart.Pillars[1], PillarNo("丁丑"));
    // At the moment itself the pillars already switch to 庚辰 and 戊寅, so the shown minute belongs to
    // the new year.
    ASSERT_TRUE(engine.CastCandidate(Candidate(lichun)));
    EXPECT_EQ(engine.chart.Pillars[0], PillarNo("庚辰"));
    EXPECT_EQ(engine.chart.Pillars[1], PillarNo("戊寅"));

    // The shown minute of 立春 1904 opens the year and the 寅 month.
    ASSERT_TRUE(engine.CastCandidate(Candidate({1904, 2, 5, 13, 24})));
    EXPECT_EQ(engine.chart.Pillars[0], PillarNo("甲辰"));
    EXPECT_EQ(engine.chart.Pillars[1], PillarNo("丙寅"));
    // birthPillarYear follows the year pillar: a cast at the opening minute of 立春 1904 reports
    // 1904, not 1903.
    EXPECT_EQ(engine.birthPillarYear, 1904);
}

TEST(CandidateCast, TrueSolarTimeMovesOnlyTheDayAndHourMoment) {
    MVornSearchExtend engine;
    // Settings with idate 1, under which this test expects the engine to shift the day and hour
    // moment by the equation of time.
    engine.BeginSearch(Settings(0, 1));
    TShortDate lidong;
    engine.calendar.SolarTermMoment(2000, 11, 1, lidong);
    // Five minutes before 立冬 on the clock, a gap small enough for the sun's lead, checked next, to
    // carry the corrected moment past the term.
    const TShortDate before = engine.calendar.JDToDate(engine.calendar.DateToJD(lidong) - 5.0 / 1440);
    ASSERT_TRUE(engine.CastCandidate(Candidate(before)));
    // Early November the sun runs about a quarter of an hour ahead of the clock.
    EXPECT_GT(engine.equationOfTime, 600);
    // standardDate keeps the clock time unchanged.
    EXPECT_EQ(engine.standardDate, before);
    EXPECT_GT(engine.calendar.DateToJD(engine.calcDate), engine.calendar.DateToJD(lidong));
    // The month pillar follows the clock moment, so 丙戌 remains although calcDate already lies
    // after 立冬.
    EXPECT_EQ(engine.chart.Pillars[1], PillarNo("丙戌"));  // still the month before 立冬
}

TEST(CandidateCast, BadDatesFailWithTheirText) {
    MVornSearchExtend engine;
    engine.BeginSearch(Settings(0));
    ASSERT_TRUE(engine.CastCandidate(Candidate({1990, 5, 1, 8, 0})));
    // The last good chart is kept to prove below that a refused cast leaves engine.chart as it
    // was.
    const ChartResults kept = engine.chart;

    // 1582-10-10 falls in the ten days skipped when the Gregorian calendar began, so it is refused
    // like 29 February of a common year or hour 24.
    EXPECT_FALSE(engine.CastCandidate(Candidate({1582, 10, 10, 12, 0})));
    EXPECT_EQ(engine.errorText, "不存在这个日期");
    EXPECT_FALSE(engine.CastCandidate(Candidate({2001, 2, 29, 12, 0})));
    EXPECT_EQ(engine.errorText, "不存在这个日期");
    EXPECT_FALSE(engine.CastCandidate(Candidate({2001, 3, 1, 24, 0})));
    EXPECT_EQ(engine.errorText, "不存在这个日期");

    // A leap month the lunar year does not have: the calendar's own message.
    MYiDateEx calendar;
    TShortDate solar;
    std::string message;
    const TShortDate lunar{2001, 2, 10, 12, 0};
    // Lunar 2001, month 2 asked for as a leap month; the assertion first makes sure the calendar
    // itself refuses it.
    ASSERT_FALSE(calendar.LunarToSolar(lunar, solar, true, message));
    // The flags are male, lunar and leap. The engine must pass the calendar's message through
    // unchanged and must not leave errorText empty.
    EXPECT_FALSE(engine.CastCandidate(Candidate(lunar, true, true, true)));
    EXPECT_EQ(engine.errorText, message);
    EXPECT_FALSE(engine.errorText.empty());
    // The whole ChartResults, not just the pillars, is compared to show the failure changed
    // nothing.
    EXPECT_EQ(engine.chart, kept);

    // A successful cast clears errorText, so a stale message never survives into the next good
    // result.
    ASSERT_TRUE(engine.CastCandidate(Candidate({2001, 3, 1, 12, 0})));
    EXPECT_TRUE(engine.errorText.empty());
}

// For lunar input, calcDate gets the solar date with hour and minute kept, lunarDate keeps the
// input, and IsLeap stays 0 for a non-leap month.
TEST(CandidateCast, LunarInputIsConvertedFirst) {
    MVornSearchExtend engine;
    engine.BeginSearch(Settings(0));
    // 正月初一 of 2000 is 2000-02-05, a day after 立春: 庚辰 year, 戊寅 month.
    ASSERT_TRUE(engine.CastCandidate(Candidate({2000, 1, 1, 12, 0}, true, true)));
    EXPECT_EQ(engine.calcDate, (TShortDate{2000, 2, 5, 12, 0}));
    EXPECT_EQ(engine.lunarDate, (TShortDate{2000, 1, 1, 12, 0}));
    EXPECT_EQ(engine.info.IsLeap, 0);
    EXPECT_EQ(engine.chart.Pillars[0], PillarNo("庚辰"));
    EXPECT_EQ(engine.chart.Pillars[1], PillarNo("戊寅"));
}

TEST(CandidateCast, DirectionAndMinutesToJie) {
    MVornSearchExtend engine;
    engine.BeginSearch(Settings(0));
    // 2000 is a 庚辰 (yang) year: forward for a man, backward for a woman.
    TShortDate jingzhe;
    engine.calendar.SolarTermMoment(2000, 3, 1, jingzhe);
    // Noon on 2000-03-01 lies before the 惊蛰 moment, so forward counting for a man measures to that
    // coming jie.
    const TShortDate birth{2000, 3, 1, 12, 0};
    ASSERT_TRUE(engine.CastCandidate(Candidate(birth, true)));
    EXPECT_EQ(engine.chart.Direction, 1);
    // The expected minutes are the Julian-day gap times 1440, rounded with lround; for example, a
    // gap of 4.25 days would give 6120.
    const double toJie = (engine.calendar.DateToJD(jingzhe) - engine.calendar.DateToJD(birth)) * 1440;
    EXPECT_EQ(engine.minutesToJie, static_cast<int>(std::lround(toJie)));
    ASSERT_TRUE(engine.CastCandidate(Candidate(birth, false)));
    EXPECT_EQ(engine.chart.Direction, -1);
    // Counting backward for a woman, the minute count still comes out positive.
    EXPECT_GT(engine.minutesToJie, 0);
}

TEST(CandidateCast, SettingsComeFromPanIniOncePerSearch) {
    TempDir home;
    ::setenv("QORVEL_HOME", home.path().c_str(), 1);
    // ResetProgramFolder drops any program folder already resolved, so the QORVEL_HOME value set
    // just before is the one the engine reads.
    ResetProgramFolder();
    std::filesystem::create_directories(home.path() + "dat");
    // Each call truncates and rewrites pan.ini with a one-key [set] section and CRLF line ends.
    // home.path() is joined by plain concatenation, so it must end with a separator.
    const auto writeZishi = [&](int zishi) {
        std::ofstream(home.path() + "dat/pan.ini") << "[set]\r\nzishi=" << zishi << "\r\n";
    };
    writeZishi(2);
    MVornSearchExtend engine;
    // BeginSearch without settings reads dat/pan.ini, which here holds zishi 2.
    engine.BeginSearch();
    // Changing the file after BeginSearch must not reach this search: the cast still follows zishi
    // 2 and keeps 戊午.
    writeZishi(0);  // read at the start of the search only
    ASSERT_TRUE(engine.CastCandidate(Candidate({2000, 1, 1, 23, 30})));
    EXPECT_EQ(engine.chart.Pillars[2], PillarNo("戊午"));
    // A new BeginSearch rereads the file, now zishi 0, so the same candidate moves to 己未.
    engine.BeginSearch();
    ASSERT_TRUE(engine.CastCandidate(Candidate({2000, 1, 1, 23, 30})));
    EXPECT_EQ(engine.chart.Pillars[2], PillarNo("己未"));
    ::unsetenv("QORVEL_HOME");
    // The variable and the resolved folder are undone so that later tests in the process see the
    // normal home.
    ResetProgramFolder();
}

// Packs four pillar names into the int16_t numbers that CandidateStarFlags takes.
std::array<int16_t, 4> Pillars(const char* y, const char* m, const char* d, const char* h) {
    return {static_cast<int16_t>(PillarNo(y)), static_cast<int16_t>(PillarNo(m)), static_cast<int16_t>(PillarNo(d)),
            static_cast<int16_t>(PillarNo(h))};
}

using Flags = std::array<std::array<uint8_t, kSpiritStarCount>, 4>;

TEST(CandidateStars, GroupStarOfDayAndYearBranchCountsOnce) {
    // Day 子 and year 辰 share the trine 申子辰, whose 桃花 is 酉.
    Flags flags{};
    CandidateStarFlags(Pillars("甲辰", "癸酉", "甲子", "甲子"), true, 0, flags);
    // Both day 子 and year 辰 point to the month's 酉, yet the flag is 1, not 2: a star is marked
    // once however many bases reach it.
    EXPECT_EQ(flags[1][SpiritStar::TaoHua], 1);
    // Day 午 (寅午戌: 桃花 卯) and year 辰 (桃花 酉): the year gives it to the month alone.
    CandidateStarFlags(Pillars("甲辰", "癸酉", "甲午", "丁卯"), true, 0, flags);
    // The year's 酉 marks only the month and the day's 卯 only the hour, while the year pillar 辰
    // gets nothing.
    EXPECT_EQ(flags[1][SpiritStar::TaoHua], 1);
    EXPECT_EQ(flags[3][SpiritStar::TaoHua], 1);
    EXPECT_EQ(flags[0][SpiritStar::TaoHua], 0);
}

TEST(CandidateStars, ChartStarsSetTheirPillars) {
    struct Case {
        std::array<int16_t, 4> pillars;
        int star;
        std::array<uint8_t, 4> expected;
    };
    const Case cases[] = {
        {Pillars("甲子", "戊辰", "庚午", "丙子"), SpiritStar::SanQi, {1, 1, 1, 0}},
        {Pillars("甲子", "乙丑", "丙寅", "丁卯"), SpiritStar::SanQi, {0, 1, 1, 1}},
        {Pillars("甲子", "丙子", "庚午", "丙子"), SpiritStar::SanQi, {0, 0, 0, 0}},
        {Pillars("甲子", "丙子", "癸亥", "癸丑"), SpiritStar::GongLu, {0, 0, 1, 1}},
        // 亥卯未 month: (甲 or 乙) and 丁 and 壬.
        {Pillars("甲子", "丁卯", "壬午", "丙午"), SpiritStar::DeXiu, {1, 0, 0, 0}},
        // 金神 and 十恶大败 are judged on the day only, 孤鸾 on day and hour.
        {Pillars("乙丑", "乙丑", "乙丑", "乙丑"), SpiritStar::JinShen, {0, 0, 1, 0}},
        {Pillars("乙巳", "乙巳", "乙巳", "乙巳"), SpiritStar::GuLuan, {0, 0, 1, 1}},
        // 红艳 of a 甲 day is 午 alone; of a 丁 day 未.
        {Pillars("甲午", "壬申", "甲子", "庚午"), SpiritStar::HongYan, {1, 0, 0, 1}},
        {Pillars("丁未", "壬申", "丁丑", "庚子"), SpiritStar::HongYan, {1, 0, 0, 0}},
        // 流霞 of a 甲 day is 酉.
        {Pillars("甲子", "丙寅", "甲子", "癸酉"), SpiritStar::LiuXia, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // Fresh flags per case, then all four pillars are compared, so a star set on the wrong
        // pillar fails just as a missing one does.
        Flags flags{};
        CandidateStarFlags(c.pillars, true, 0, flags);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(flags[k][static_cast<size_t>(c.star)], c.expected[k])
                << SearchStarLabel(c.star) << " pillar " << k << " of " << c.pillars[0] << " " << c.pillars[1];
    }
}

TEST(CandidateStars, EveryStarOfTheListCanBeFound) {
    // With a fixed seed the 20000 random charts are the same on every run, so a miss is
    // reproducible.
    std::mt19937 random(35);
    std::array<bool, kSearchStarCount> seen{};
    for (int n = 0; n < 20000; ++n) {
        std::array<int16_t, 4> p{};
        for (auto& x : p) x = static_cast<int16_t>(random() % 60);
        Flags flags{};
        // Alternates the sex and cycles the third argument through 0, 1 and 2 across the charts.
        CandidateStarFlags(p, n % 2 == 0, n % 3, flags);
        // Only the first kSearchStarCount columns of each row are checked.
        for (const auto& row : flags)
            for (size_t k = 0; k < seen.size(); ++k) seen[k] = seen[k] || row[k] != 0;
    }
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_TRUE(seen[k]) << SearchStarLabel(static_cast<int>(k));
}

TEST(CandidateStars, YearBranchStarsFollowTheirFormulas) {
    // 红鸾 (17 - Y), 天喜 (23 - Y), 勾煞 / 绞煞 (Y + 3, Y + 9) and 大耗 (Y + 7 or Y + 5), from
    // month to hour; 空亡 from the day pillar's decade.
    std::mt19937 random(7);
    for (int n = 0; n < 500; ++n) {
        std::array<int16_t, 4> p{};
        for (auto& x : p) x = static_cast<int16_t>(random() % 60);
        const bool male = random() % 2 == 0;
        Flags flags{};
        CandidateStarFlags(p, male, 0, flags);
        // Branch numbers run mod 12 with 0 = 亥. For a 子 year y = 1, so 红鸾 is 17 - 1 = 16 ≡ 4,
        // which is 卯.
        const int y = p[0] % 12;
        // Odd pillar numbers are the yang ones (甲子 = 1), so counting is forward for a man in a
        // yang year or a woman in a yin year.
        const bool forward = (p[0] % 2 == 1) == male;
        // Pillar number 0 stands for the sixtieth pillar, so it is lifted to 60 before the decade
        // is taken.
        const int dayPillar = p[2] == 0 ? 60 : p[2];
        // For the decade 甲子 to 癸酉 (1 to 10) v = 11, giving 戌 and 亥 (11, and 12 ≡ 0) as 空亡.
        const int v = 11 - 2 * ((dayPillar - 1) / 10);
        for (size_t k = 0; k < 4; ++k) {
            const int x = p[k] % 12;
            const auto at = [&](int star) { return flags[k][static_cast<size_t>(star)] != 0; };
            EXPECT_EQ(at(SpiritStar::HongLuan), x == FloorMod(17 - y, 12));
            EXPECT_EQ(at(SpiritStar::TianXi), x == FloorMod(23 - y, 12));
            EXPECT_EQ(at(SpiritStar::KongWang), x == FloorMod(v, 12) || x == FloorMod(v + 1, 12));
            // The year pillar is never judged for 勾煞, 绞煞 and 大耗.
            const bool judged = k != 0;
            EXPECT_EQ(at(SpiritStar::GouSha), judged && x == (y + (forward ? 3 : 9)) % 12);
            EXPECT_EQ(at(SpiritStar::JiaoSha), judged && x == (y + (forward ? 9 : 3)) % 12);
            EXPECT_EQ(at(SpiritStar::DaHao), judged && x == (y + (forward ? 7 : 5)) % 12);
            // 童子 on day and hour: by the month's season, or by the year's nayin element.
            const int m = p[1] % 12;
            // m from 3 to 5 is 寅卯辰 and m from 9 to 11 is 申酉戌. 亥 is 0, so it falls to the other
            // seasons.
            const bool springAutumn = (m >= 3 && m <= 5) || m >= 9;
            const int nayin = NayinElement(p[0]);
            const bool bySeason = springAutumn ? (x == 1 || x == 3) : (x == 4 || x == 5 || x == 8);
            const bool byNayin = (nayin == 0 || nayin == 2) ? (x == 10 || x == 11)
                                 : nayin == 3               ? (x == 5 || x == 6)
                                                            : (x == 4 || x == 7);
            // Only day and hour (k ≥ 2) may carry 童子.
            EXPECT_EQ(at(SpiritStar::TongZi), k >= 2 && (bySeason || byNayin)) << p[0] << " " << p[1] << " " << k;
        }
    }
}

TEST(CandidateCache, CachedCastsEqualUncachedOnes) {
    MVornSearchExtend cached, plain;
    cached.BeginSearch(Settings(0));
    plain.BeginSearch(Settings(0));
    plain.SetCacheEnabled(false);
    // Only 1950 to 1960 are prefilled, while dates span 1900 onward, so candidates both inside and
    // outside the prefilled range are compared.
    cached.PrefillYears(1950, 1960);
    std::mt19937 random(45);
    MYiDateEx calendar;
    const double first = calendar.DateToJD({1900, 1, 1, 0, 0});
    for (int n = 0; n < 10000; ++n) {
        // Every tenth candidate lies on a jie minute or next to one.
        TShortDate date = calendar.JDToDate(first + static_cast<double>(random() % (120 * 365 * 1440)) / 1440);
        // Each date is a random minute within about 120 years (120 × 365 × 1440 minutes) of
        // 1900-01-01.
        if (n % 10 == 0) {
            // Replaces the date with that month's term-1 moment and moves it by -1, 0 or +1
            // minute, where a boundary error in the cache would show.
            calendar.SolarTermMoment(date.Year, date.Month, 1, date);
            date = calendar.JDToDate(calendar.DateToJD(date) + static_cast<int>(random() % 3 - 1) / 1440.0);
        }
        const TMlInfo info = Candidate(date, n % 2 == 0);
        ASSERT_TRUE(cached.CastCandidate(info));
        ASSERT_TRUE(plain.CastCandidate(info));
        // Every derived output is compared, not just the chart, so a cache with the right pillars
        // but the wrong distance to the jie still fails.
        ASSERT_EQ(cached.chart, plain.chart) << n;
        ASSERT_EQ(cached.minutesToJie, plain.minutesToJie) << n;
        ASSERT_EQ(cached.jdMidTerm, plain.jdMidTerm) << n;
        ASSERT_EQ(cached.info, plain.info) << n;
        ASSERT_EQ(cached.lunarDate, plain.lunarDate) << n;
        ASSERT_EQ(cached.lunarMonthLength, plain.lunarMonthLength) << n;
    }
}

// Lunar candidates answered from the lunar months met give what the
// calendar's own conversion gives: the same moment, chart and refusals
// (a day 30 of a short month, a leap month the year does not have).
TEST(CandidateCache, LunarCandidatesFromTheCacheEqualUncachedOnes) {
    MVornSearchExtend cached, plain;
    cached.BeginSearch(Settings(0));
    plain.BeginSearch(Settings(0));
    plain.SetCacheEnabled(false);
    cached.PrefillYears(1960, 1970);
    std::mt19937 random(77);
    int refused = 0;
    for (int n = 0; n < 6000; ++n) {
        // Days run up to 30, so short lunar months produce refusals, and every seventh candidate
        // asks for a leap month.
        const TShortDate date{static_cast<int16_t>(1950 + random() % 30), static_cast<int16_t>(1 + random() % 12),
                              static_cast<int16_t>(1 + random() % 30), static_cast<int16_t>(random() % 24),
                              static_cast<int16_t>(random() % 60)};
        const TMlInfo info = Candidate(date, n % 2 == 0, true, n % 7 == 0);
        const bool a = cached.CastCandidate(info);
        const bool b = plain.CastCandidate(info);
        // Cache and calendar must also agree on refusing, and then with the same message.
        ASSERT_EQ(a, b) << n;
        if (!a) {
            EXPECT_EQ(cached.errorText, plain.errorText) << n;
            ++refused;
            continue;
        }
        ASSERT_EQ(cached.calcDate, plain.calcDate) << n;
        ASSERT_EQ(cached.chart, plain.chart) << n;
        ASSERT_EQ(cached.info, plain.info) << n;
        ASSERT_EQ(cached.lunarDate, plain.lunarDate) << n;
    }
    // At least one refusal must occur, or the refusal comparison would never have run.
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace qorvel

namespace qorvel {
namespace {

TEST(CandidateCache, EnginesOnTwoThreadsCastAlike) {
    std::vector<TMlInfo> candidates;
    std::mt19937 random(9);
    for (int n = 0; n < 2000; ++n)
        candidates.push_back(
            Candidate({static_cast<int16_t>(1910 + random() % 110), static_cast<int16_t>(1 + random() % 12),
                       static_cast<int16_t>(1 + random() % 28), static_cast<int16_t>(random() % 24),
                       static_cast<int16_t>(random() % 60)},
                      n % 3 == 0));
    const auto run = [&](std::vector<ChartResults>& out) {
        MVornSearchExtend engine;
        // Both threads and the baseline use the same settings, zishi 1 and idate 1.
        engine.BeginSearch(Settings(1, 1));
        for (const TMlInfo& info : candidates) {
            // An ASSERT inside the lambda returns only from the lambda, leaving a shorter vector
            // that then fails the comparison.
            ASSERT_TRUE(engine.CastCandidate(info));
            out.push_back(engine.chart);
        }
    };
    std::vector<ChartResults> alone, first, second;
    // The single-threaded run is the baseline, and each concurrent engine must reproduce it
    // exactly.
    run(alone);
    std::thread a([&] { run(first); });
    std::thread b([&] { run(second); });
    a.join();
    b.join();
    EXPECT_TRUE(first == alone);
    EXPECT_TRUE(second == alone);
}

}  // namespace
}  // namespace qorvel
