#include <algorithm>
#include <limits>

#include "cast_fixture.h"
#include "chartdata/chart_tables.h"
#include "common/jie_minute_cases.h"

namespace qorvel {

namespace {

using CastChartTest = CastFixture;

TEST_F(CastChartTest, NewYear2000) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    const ChartResults& r = engine->Results;
    EXPECT_EQ(r.Pillars, (std::array<int16_t, 4>{16, 13, 55, 55}));  // 己卯 丙子 戊午 戊午
    EXPECT_EQ(engine->BirthPillarYear, 1999);
    EXPECT_EQ(pane.Line(5), "乾造  己卯        丙子        戊午        戊午 (日空子、丑)");

    // Records against the day stem 戊.
    EXPECT_EQ(r.Stems[0].TenGod, 1);   // 己 劫财
    EXPECT_EQ(r.Stems[1].TenGod, 8);   // 丙 偏印
    EXPECT_EQ(r.Stems[2].TenGod, -1);  // the day master
    EXPECT_EQ(r.Stems[2].Group, -1);
    EXPECT_EQ(r.Branches[1].HiddenTenGods, (std::array<int16_t, 3>{5, -1, -1}));  // 子: 癸 正财
    EXPECT_EQ(r.Branches[2].HiddenTenGods, (std::array<int16_t, 3>{1, 9, -1}));   // 午: 己 丁
    EXPECT_EQ(r.StemTenGodCounts[0] + r.StemTenGodCounts[1] + r.StemTenGodCounts[8], 3);
    EXPECT_EQ(r.Direction, -1);  // a man of a yin year
    EXPECT_EQ(r.StartAge, 10);
    EXPECT_EQ(r.ChangeDate, (std::array<int16_t, 3>{2008, 3, 12}));
    EXPECT_EQ(engine->CurrentAge, 28);
}

TEST_F(CastChartTest, TheYearTurnsAtTheMinuteOfLichun) {
    Settings("");
    TShortDate lichun;
    engine->Calendar.SolarTermMoment(2000, 2, 1, lichun);
    TMlInfo at = Birth(2000, 1, 1, 0, 0);
    at.Date = lichun;
    ASSERT_TRUE(Cast(at));
    EXPECT_EQ(engine->Results.Pillars[0], 17);  // 庚辰
    EXPECT_EQ(PillarName(engine->Results.Pillars[1]),
              "戊寅");  // 立春 2000 falls at 20:40:24: the shown minute is 寅 already
    at.Date = engine->Calendar.JDToDate(engine->Calendar.DateToJD(lichun) - 1.0 / 1440.0);
    ASSERT_TRUE(Cast(at));
    EXPECT_EQ(engine->Results.Pillars[0], 16);  // 己卯
}

// The cast takes the year and the month of the birth together: in the shown
// minute of 立春 the new year with its 寅 month, at any other jie the month of
// the exact moment.
TEST_F(CastChartTest, YearAndMonthAroundTheMinuteOfAJie) {
    Settings("");
    for (const testcases::JieMinuteCase& c : testcases::kJieMinuteCases) {
        TMlInfo birth = Birth(2000, 1, 1, 0, 0);
        birth.Date = c.moment;
        ASSERT_TRUE(Cast(birth));
        EXPECT_EQ(PillarName(engine->Results.Pillars[0]), c.yearPillar)
            << testcases::DateText(c.moment) << ": " << c.what;
        EXPECT_EQ(PillarName(engine->Results.Pillars[1]), c.monthPillar)
            << testcases::DateText(c.moment) << ": " << c.what;
    }
}

// Male, 1904-02-05 13:24, the shown minute of 立春 (exact 13:24:11): 甲辰 丙寅,
// forward luck to 惊蛰 (1904-03-06 07:52), 42868 minutes: 9 years, 11 months,
// 2 days; 1904-02-05 + 11 months + 9 years + 2 days = 1914-01-07, in the pillar
// year 1913, so the luck starts at age 10. A woman of the same minute runs
// backward from 立春 itself, a birth at its jie: no distance, age 1.
TEST_F(CastChartTest, ABirthInTheMinuteOfLichun) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(1904, 2, 5, 13, 24)));
    EXPECT_EQ(pane.Line(5).substr(0, std::string("乾造  甲辰        丙寅").size()), "乾造  甲辰        丙寅");
    EXPECT_EQ(engine->BirthPillarYear, 1904);
    EXPECT_EQ(engine->Results.Direction, 1);
    EXPECT_EQ(engine->MinutesToJie, 42868);
    EXPECT_EQ(engine->SolarTermText(), "节气：立春:1904年2月5日13时24分，惊蛰:1904年3月6日7时52分。\r\n");
    EXPECT_EQ(engine->LuckStartText(), "起大运周岁：9岁 11个月 2天，每一交大运年 1月 7日起运(公历)。");
    EXPECT_EQ(engine->Results.StartAge, 10);

    ASSERT_TRUE(Cast(Birth(1904, 2, 5, 13, 24, false)));
    EXPECT_EQ(PillarName(engine->Results.Pillars[1]), "丙寅");
    EXPECT_EQ(engine->Results.Direction, -1);
    EXPECT_EQ(engine->MinutesToJie, 0);
    EXPECT_EQ(engine->SolarTermText(), "节气：立春:1904年2月5日13时24分，惊蛰:1904年3月6日7时52分。\r\n");
    EXPECT_EQ(engine->Results.StartAge, 1);
    EXPECT_EQ(engine->Results.ChangeDate, (std::array<int16_t, 3>{1904, 2, 5}));
}

TEST_F(CastChartTest, ElevenPmOnAJiaziDay) {
    struct Case {
        int zishi, day, hour;
    };
    for (const Case& c : {Case{0, 2, 13}, Case{1, 2, 1}, Case{2, 1, 13}, Case{3, 1, 1}}) {
        Settings("zishi=" + std::to_string(c.zishi) + "\r\n");
        ASSERT_TRUE(Cast(Birth(2000, 1, 7, 23, 30)));
        EXPECT_EQ(engine->Results.Pillars[2], c.day) << "zishi " << c.zishi;
        EXPECT_EQ(engine->Results.Pillars[3], c.hour) << "zishi " << c.zishi;
    }
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 1, 8, 0, 30)));
    EXPECT_EQ(engine->Results.Pillars[3] % 12, 1);  // 子
    ASSERT_TRUE(Cast(Birth(2000, 1, 8, 1, 0)));
    EXPECT_EQ(engine->Results.Pillars[3] % 12, 2);  // 丑
}

// The 寅 month's stem by the year stem, the 子 hour's stem on a 癸 day, and the
// luck direction by sex and the year's polarity.
TEST_F(CastChartTest, MonthAndHourStemsAndTheLuckDirection) {
    Settings("");
    struct Case {
        int year;
        int monthPillar;  // of February 10th, inside the 寅 month
    };
    for (const Case& c : {Case{2023, 51}, Case{2018, 51}, Case{2024, 3}, Case{2019, 3}}) {
        ASSERT_TRUE(Cast(Birth(c.year, 2, 10, 12, 0)));
        EXPECT_EQ(engine->Results.Pillars[1], c.monthPillar) << c.year;  // 甲寅 for 癸 and 戊, 丙寅 for 甲 and 己
    }
    ASSERT_TRUE(Cast(Birth(2000, 1, 6, 0, 30)));  // 癸亥 day
    EXPECT_EQ(engine->Results.Pillars[2], 0);
    EXPECT_EQ(engine->Results.Pillars[3], 49);  // 壬子, as on a 戊 day

    ASSERT_TRUE(Cast(Birth(2024, 6, 1, 12, 0, true)));  // 甲辰, an odd year pillar
    EXPECT_EQ(engine->Results.Direction, 1);
    ASSERT_TRUE(Cast(Birth(2024, 6, 1, 12, 0, false)));
    EXPECT_EQ(engine->Results.Direction, -1);
}

TEST_F(CastChartTest, VoidBranchesOfTheFirstAndLastDay) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 1, 7, 12, 0)));  // 甲子
    EXPECT_EQ(engine->Results.Pillars[2], 1);
    EXPECT_TRUE(pane.Line(5).ends_with(" (日空戌、亥)")) << pane.Line(5);
    ASSERT_TRUE(Cast(Birth(2000, 1, 6, 12, 0)));  // 癸亥
    EXPECT_EQ(engine->Results.Pillars[2], 0);
    EXPECT_TRUE(pane.Line(5).ends_with(" (日空子、丑)")) << pane.Line(5);
}

TEST_F(CastChartTest, LunarDateAfterElevenPm) {
    // 2000-01-06 is the last day (30th) of the eleventh lunar month.
    for (int z = 0; z < 4; ++z) {
        Settings("zishi=" + std::to_string(z) + "\r\n");
        ASSERT_TRUE(Cast(Birth(2000, 1, 6, 23, 40)));
        const TShortDate& l = engine->LunarDate;
        if (z < 2) {
            EXPECT_EQ(l.Month, 12) << z;
            EXPECT_EQ(l.Day, 1) << z;
        } else {
            EXPECT_EQ(l.Month, 11) << z;
            EXPECT_EQ(l.Day, 30) << z;
        }
    }
}

// A failed check must leave the engine exactly as the last good cast left it.
TEST_F(CastChartTest, LunarLineNumerals) {
    Settings("");
    struct Case {
        TMlInfo birth;
        const char* line;
    };
    TMlInfo leap = Birth(2020, 4, 21, 12, 0);
    leap.IsLunar = 1;
    leap.IsLeap = 1;
    for (const Case& c : {Case{leap, "出生农历：二○二○年 闰四月 廿一日 午时(小月)"},
                          Case{Birth(2020, 6, 11, 12, 0), "出生农历：二○二○年 闰四月 二十日 午时(小月)"},
                          Case{Birth(2000, 2, 5, 1, 0), "出生农历：二○○○年 正月 初一日 丑时(大月)"}}) {
        ASSERT_TRUE(Cast(c.birth));
        EXPECT_EQ(pane.Line(2), c.line);
    }
}

// The display order of hidden stems and the 财/才 names change only the text;
// mgong counts the palaces from the mid-term; leftpos indents the pane.
TEST_F(CastChartTest, HeaderOptions) {
    Settings("iCangGan=2\r\niCaiName=1\r\nmgong=1\r\nleftpos=30\r\n");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));  // after 冬至: the palaces count from 丑
    EXPECT_EQ(pane.Line(6), "藏干  乙          癸          丁己        丁己        ");
    EXPECT_EQ(pane.Line(7), "      官          才          印劫        印劫        ");
    EXPECT_EQ(engine->Results.Branches[2].HiddenTenGods, (std::array<int16_t, 3>{1, 9, -1}));  // fixed order
    EXPECT_EQ(PalaceLine(), "※胎元：丁卯(炉中火)  命宫：甲戌(山头火)  身宫：壬申(剑锋金)");
    EXPECT_EQ(pane.Doc().lines[0].firstIndent, 30);
}

TEST_F(CastChartTest, AFailedCheckChangesNothing) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    const TMlInfo input = engine->Input;
    const ChartResults results = engine->Results;
    const TShortDate calc = engine->CalcDate, standard = engine->StandardDate, entered = engine->InputDate,
                     lunar = engine->LunarDate;
    const double birthJd = engine->BirthJD;
    const std::string text = Dump();

    TMlInfo badLunar = Birth(2023, 2, 30, 8, 0);
    badLunar.IsLunar = 1;
    badLunar.IsLeap = 1;  // the leap second month of 2023 has 29 days
    TMlInfo lunarAt24 = Birth(2023, 2, 10, 24, 0);
    lunarAt24.IsLunar = 1;
    const char* const noHour = "不存在这个时间，小时在0到23之间";
    const char* const noMinute = "不存在这个时间，分钟在0到59之间";
    struct Case {
        TMlInfo birth;
        const char* message;
    };
    for (const Case& c : {
             Case{Birth(2023, 2, 29, 8, 0), "不存在这个日期"},
             Case{Birth(1582, 10, 10, 8, 0), "不存在这个日期"},
             Case{badLunar, "不存在这个农历日期，无法转换到公历！"},
             // Hours and minutes out of range would pass as the next day or hour.
             Case{Birth(2000, 1, 1, 24, 0), noHour},
             Case{Birth(2000, 1, 1, -30, 0), noHour},
             Case{Birth(2000, 1, 1, -1, 59), noHour},
             Case{Birth(2000, 1, 1, 23, 60), noMinute},
             Case{Birth(2000, 1, 1, 0, -1), noMinute},
             Case{Birth(2000, 1, 1, 12, 32767), noMinute},
             Case{lunarAt24, noHour},
         }) {
        EXPECT_FALSE(Cast(c.birth));
        EXPECT_EQ(engine->ErrorText, c.message) << c.birth.Date.Hour << ":" << c.birth.Date.Minute;
        EXPECT_EQ(engine->Input, input);
        EXPECT_EQ(engine->Results, results);
        EXPECT_EQ(engine->CalcDate, calc);
        EXPECT_EQ(engine->StandardDate, standard);
        EXPECT_EQ(engine->InputDate, entered);
        EXPECT_EQ(engine->LunarDate, lunar);
        EXPECT_EQ(engine->BirthJD, birthJd);
        EXPECT_EQ(Dump(), text);
    }
}

// The first and the last minute of a day are times like any other.
TEST_F(CastChartTest, TheEdgesOfTheDayAreValidTimes) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 0, 0))) << engine->ErrorText;
    EXPECT_EQ(engine->CalcDate, (TShortDate{2000, 1, 1, 0, 0}));
    EXPECT_TRUE(pane.Line(1).starts_with("出生公历：2000年1月1日0时0分")) << pane.Line(1);
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 23, 59))) << engine->ErrorText;
    EXPECT_EQ(engine->CalcDate, (TShortDate{2000, 1, 1, 23, 59}));
    EXPECT_TRUE(pane.Line(1).starts_with("出生公历：2000年1月1日23时59分")) << pane.Line(1);
}

// The header writes each coordinate as whole degrees rounded down and whole
// minutes, a minute that rounds to 60 carried into the degree.
TEST_F(CastChartTest, HeaderCoordinates) {
    Settings("idate=2\r\n");
    struct Case {
        float longitude, latitude;
        const char* text;
    } cases[] = {
        {116.4f, 39.9f, "北京,经度:116度24分,纬度:39度54分。"},
        {116.9999f, 39.99999f, "北京,经度:117度0分,纬度:40度0分。"},
        {-73.5f, -33.45f, "北京,经度:-74度30分,纬度:-34度33分。"},
        {-0.25f, 0.0f, "北京,经度:-1度45分,纬度:0度0分。"},
    };
    for (const Case& c : cases) {
        TMlInfo birth = Birth(2000, 1, 1, 12, 0);
        birth.Longitude = c.longitude;
        birth.Latitude = c.latitude;
        ASSERT_TRUE(Cast(birth)) << engine->ErrorText;
        EXPECT_TRUE(pane.Line(0).ends_with(c.text)) << pane.Line(0);
    }
}

// A stored place whose coordinates are not finite or out of range is cast as
// the default place, 120° E and 30° N: the header, the true solar time and the
// chart are those of that place.
TEST_F(CastChartTest, ACorruptPlaceIsCastAsTheDefaultPlace) {
    Settings("idate=1\r\n");
    TMlInfo atDefault = Birth(2000, 1, 1, 0, 5);
    atDefault.Longitude = 120.0f;
    atDefault.Latitude = 30.0f;
    ASSERT_TRUE(Cast(atDefault));
    const TShortDate calc = engine->CalcDate;
    const std::string text = Dump();
    EXPECT_TRUE(pane.Line(0).find("北京,经度:120度0分,纬度:30度0分。时差:") != std::string::npos) << pane.Line(0);

    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    for (float bad : {1e30f, -1e30f, kInf, -kInf, kNaN, -181.0f, 181.0f}) {
        TMlInfo birth = atDefault;
        birth.Longitude = bad;
        birth.Latitude = bad;
        ASSERT_TRUE(Cast(birth)) << bad;
        EXPECT_EQ(engine->Input.Longitude, 120.0f) << bad;
        EXPECT_EQ(engine->Input.Latitude, 30.0f) << bad;
        EXPECT_EQ(engine->CalcDate, calc) << bad;
        EXPECT_EQ(Dump(), text) << bad;
    }
    // Only the corrupt coordinate is replaced.
    TMlInfo westOnly = atDefault;
    westOnly.Longitude = -181.0f;
    westOnly.Latitude = 39.9f;
    ASSERT_TRUE(Cast(westOnly));
    EXPECT_TRUE(pane.Line(0).find("经度:120度0分,纬度:39度54分。") != std::string::npos) << pane.Line(0);
}

TEST_F(CastChartTest, NoAgeOutsideTheLuckRange) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(2030, 6, 1, 12, 0)));  // born after the clock's "now"
    EXPECT_EQ(engine->CurrentAge, 0);
    EXPECT_EQ(pane.Line(0), "命主姓名:张三，北京。");

    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    clock.Set({2109, 6, 1, 12, 0, 0});  // age 111, beyond start age 10 + 100
    EXPECT_EQ(engine->CurrentAgeOf(), 0);
    clock.Set({2108, 6, 1, 12, 0, 0});
    EXPECT_EQ(engine->CurrentAgeOf(), 110);
}

TEST_F(CastChartTest, DaylightSavingPeriods) {
    struct Case {
        TShortDate in;
        bool moved;
        TShortDate out;
    };
    const Case cases[] = {
        {{1988, 7, 1, 10, 0}, true, {1988, 7, 1, 9, 0}},     {{1986, 7, 1, 10, 0}, true, {1986, 7, 1, 9, 0}},
        {{1989, 4, 16, 2, 30}, false, {1989, 4, 16, 2, 30}}, {{1989, 4, 16, 3, 0}, true, {1989, 4, 16, 2, 0}},
        {{1989, 9, 17, 1, 30}, true, {1989, 9, 17, 0, 30}},  {{1989, 9, 17, 2, 0}, false, {1989, 9, 17, 2, 0}},
        {{1991, 5, 1, 0, 30}, true, {1991, 4, 30, 23, 30}},  {{1992, 7, 1, 10, 0}, false, {1992, 7, 1, 10, 0}},
    };
    for (const Case& c : cases) {
        TShortDate d = c.in;
        EXPECT_EQ(engine->RemoveDaylightSaving(d), c.moved) << c.in.Year << "-" << c.in.Month << "-" << c.in.Day;
        EXPECT_EQ(d, c.out) << c.in.Year << "-" << c.in.Month << "-" << c.in.Day;
    }

    // Only with bDaylight on does the cast move the birth.
    Settings("");
    ASSERT_TRUE(Cast(Birth(1988, 7, 1, 10, 0)));
    EXPECT_EQ(engine->DaylightRemoved, 0);
    EXPECT_EQ(engine->StandardDate.Hour, 10);
    Settings("bDaylight=1\r\n");
    ASSERT_TRUE(Cast(Birth(1988, 7, 1, 10, 0)));
    EXPECT_EQ(engine->DaylightRemoved, 1);
    EXPECT_EQ(engine->StandardDate.Hour, 9);
    EXPECT_EQ(engine->InputDate.Hour, 10);
}

TEST_F(CastChartTest, TrueSolarTimeGovernsOnlyTheDayAndHour) {
    // 00:10 Beijing time at 87.6° E is still the previous evening in solar time.
    Settings("idate=1\r\n");
    TMlInfo birth = Birth(2000, 2, 4, 0, 10);
    birth.Longitude = 87.6f;
    ASSERT_TRUE(Cast(birth));
    EXPECT_EQ(engine->CalcDate.Day, 3);
    EXPECT_EQ(engine->StandardDate.Day, 4);
    EXPECT_EQ(engine->Results.Pillars[2], engine->Calendar.DayCycleNumber({2000, 2, 3, 12, 0}));
    EXPECT_EQ(engine->Results.Pillars[0], 16);  // 己卯: still before 立春 2000 (Feb 4, 20:40)
}

TEST_F(CastChartTest, RecastWithoutNewInputKeepsTheInput) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    const auto pillars = engine->Results.Pillars;
    engine->FreshInput = 0;
    ASSERT_TRUE(engine->CastChart(nullptr));
    EXPECT_EQ(engine->Results.Pillars, pillars);
    EXPECT_EQ(pane.Line(5), "乾造  己卯        丙子        戊午        戊午 (日空子、丑)");
}

TEST_F(CastChartTest, YearZeroIsShownAsMinusOne) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(0, 6, 15, 12, 0)));
    EXPECT_TRUE(pane.Line(1).starts_with("出生公历：-1年6月15日12时0分")) << pane.Line(1);
    EXPECT_TRUE(pane.Line(2).starts_with("出生农历：前一年")) << pane.Line(2);
}

TEST_F(CastChartTest, PictureModelsSeeTheCastChart) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    const FlowCellList& periods = engine->PictureState.Flow.FlowLists()[0];
    ASSERT_EQ(periods.Count, 11);  // small luck, then ten luck pillars from age 10
    EXPECT_EQ(periods.Cells[0].LastAge, 9);
    EXPECT_EQ(periods.Cells[1].Pillar, 12);  // 乙亥
    EXPECT_EQ(periods.Cells[0].Start, engine->BirthJD);

    ASSERT_TRUE(engine->SetFlowMomentNow());  // the fixed clock: 2026-12-12 12:00
    TShortDate moment;
    engine->GetFlowMoment(moment);
    EXPECT_EQ(moment, (TShortDate{2026, 12, 12, 12, 0}));
    EXPECT_FALSE(engine->SetFlowMoment({1999, 1, 1, 0, 0}));
    EXPECT_EQ(engine->ErrorText, "流年时间必须在10步运内！");

    engine->FindCriticalAges();
    EXPECT_TRUE(std::is_sorted(engine->CriticalAges.begin(), engine->CriticalAges.end()));
}

TEST_F(CastChartTest, TableBeforeTheLuckPillars) {
    auto HasTable = [this] {
        for (int i = 0; i < pane.LineCount(); ++i)
            if (pane.Line(i) == "大运前：") return true;
        return false;
    };
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));  // luck from age 10
    EXPECT_TRUE(HasTable());
    Settings("bYunBefore=0\r\n");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    EXPECT_FALSE(HasTable());
    // Born hours before 惊蛰 (forward luck): the luck starts at age 1.
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 3, 5, 8, 0)));
    EXPECT_EQ(engine->Results.StartAge, 1);
    EXPECT_FALSE(HasTable());
    EXPECT_EQ(PalaceLine().substr(0, 12), "※胎元：");
}

}  // namespace

}  // namespace qorvel
