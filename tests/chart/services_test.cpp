#include <gtest/gtest.h>

#include "cast_fixture.h"
#include "chartdata/app_space.h"
#include "chartdata/chart_tables.h"
#include "common/jie_minute_cases.h"
#include "platform/encoding.h"

namespace qorvel {

namespace {

class EngineServices : public CastFixture {
protected:
    // The chart analysis of a cast as the details and the judgement driver run
    // it: relations, then (fresh casts only) the force scores, then the rating.
    void Analyse() {
        engine->MarkRelations();
        engine->SummariseRelations();
        if (engine->FreshInput) engine->ScoreElements();
        engine->RateDayMaster();
    }
    void CastAndAnalyse(const TMlInfo& info) {
        ASSERT_TRUE(Cast(info));
        Analyse();
    }
};

TEST_F(EngineServices, ACastAnalysesTheChart) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));  // 己卯 丙子 戊午 戊午
    const ChartResults cast = engine->Results;
    int total = 0;
    for (int16_t s : cast.TenGodScores) total += s;
    EXPECT_GT(total, 0);
    EXPECT_EQ(cast.VoidBranches[0], 1);  // 子
    EXPECT_EQ(cast.VoidBranches[1], 2);  // 丑
    // The cast already ran the relations, the scores and the rating: running
    // them again changes nothing.
    Analyse();
    EXPECT_EQ(engine->Results, cast);
}

TEST_F(EngineServices, ReCastKeepsTheChosenRolesAndNothingElseChanges) {
    Settings("");
    CastAndAnalyse(Birth(2000, 1, 1, 12, 0));  // 己卯 丙子 戊午 戊午
    const ChartResults before = engine->Results;
    const TMlInfo input = engine->Input;

    UsefulGodInput u;
    engine->GetUsefulGodInput(u);
    EXPECT_EQ(u.TenGodScores, before.TenGodScores);
    EXPECT_EQ(u.StrengthClass, before.StrengthClass);
    EXPECT_EQ(u.DayStem, 5);  // 戊
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(u.RoleGroups[i], before.RoleGroups[i]);

    // The user picks 食伤 as useful and 偏弱 as the class.
    u.RoleGroups = {1, 2, 4, 0, 3};
    u.StrengthClass = before.StrengthClass == 2 ? 4 : 2;
    ASSERT_TRUE(engine->ApplyUsefulGods(u));
    Analyse();
    EXPECT_EQ(engine->FreshInput, 0);
    EXPECT_EQ(engine->UserUseful, u);

    const ChartResults& after = engine->Results;
    EXPECT_EQ(after.RoleGroups, (std::array<uint8_t, 5>{1, 2, 4, 0, 3}));
    // A 戊 (earth) day: the groups counted from earth.
    EXPECT_EQ(after.RoleElements, (std::array<uint8_t, 5>{4, 0, 2, 3, 1}));
    EXPECT_EQ(after.StrengthClass, u.StrengthClass);
    EXPECT_EQ(after.StrengthLevel, u.StrengthClass);

    ChartResults rest = after;
    rest.RoleGroups = before.RoleGroups;
    rest.RoleElements = before.RoleElements;
    rest.StrengthClass = before.StrengthClass;
    rest.StrengthLevel = before.StrengthLevel;
    EXPECT_EQ(rest, before);
    EXPECT_EQ(engine->Input, input);

    // A second re-cast with a changed score keeps that score.
    u.TenGodScores[3] = static_cast<int16_t>(u.TenGodScores[3] + 7);
    ASSERT_TRUE(engine->ApplyUsefulGods(u));
    Analyse();
    EXPECT_EQ(engine->Results.TenGodScores, u.TenGodScores);
    EXPECT_EQ(engine->Results.GroupScores[1], u.TenGodScores[2] + u.TenGodScores[3]);
    EXPECT_EQ(engine->Results.RoleGroups, (std::array<uint8_t, 5>{1, 2, 4, 0, 3}));
}

TEST_F(EngineServices, SummaryLineAndBlocks) {
    Settings("save=1\r\n");
    CastAndAnalyse(Birth(2000, 1, 1, 12, 0));
    EXPECT_EQ(engine->PillarSummaryLine(), "乾造：己卯　丙子　戊午　戊午　");
    EXPECT_TRUE(engine->IsAutoSave());

    std::array<uint8_t, 4> pillars{};
    engine->GetPillars(pillars);
    EXPECT_EQ(pillars, (std::array<uint8_t, 4>{16, 13, 55, 55}));

    int32_t pillarYear = 0, startAge = 0;
    engine->GetLuckBase(pillarYear, startAge);
    EXPECT_EQ(pillarYear, 1999);
    EXPECT_EQ(startAge, engine->Results.StartAge);

    FortuneChartData fortune;
    engine->GetFortuneChartData(fortune);
    EXPECT_EQ(fortune.StandardDate, (TShortDate{2000, 1, 1, 12, 0}));
    EXPECT_EQ(fortune.Pillars, engine->Results.Pillars);
    EXPECT_EQ(fortune.RoleGroups, engine->Results.RoleGroups);

    PalaceChartData palace;
    engine->GetPalaceChartData(palace);
    EXPECT_EQ(palace.IsMale, 1);
    EXPECT_EQ(palace.LifePalaceBranch, engine->Results.LifePalace % 12);
    EXPECT_EQ(palace.BirthDate, (TShortDate{1999, 1, 1, 12, 0}));
    EXPECT_EQ(palace.LunarText, "一九九九年十一月廿五日午时");
    EXPECT_EQ(palace.i12GongShenSha, 1);
    EXPECT_EQ(palace.bkcolor, 16777215);

    ChartResults copy;
    uint8_t sex = 9;
    EXPECT_EQ(engine->GetResultsAndDateText(copy, sex), "2000-1-1 12:0,十一月廿五");
    EXPECT_EQ(copy, engine->Results);
    EXPECT_EQ(sex, 1);

    engine->GetRecordBlocks(nullptr, nullptr, nullptr, nullptr, nullptr);  // nothing to copy into
    TMlInfo info;
    TShortDate calc, lunar;
    engine->GetRecordBlocks(&info, nullptr, nullptr, &calc, &lunar);
    EXPECT_EQ(info, engine->Input);
    EXPECT_EQ(calc, engine->CalcDate);
    EXPECT_EQ(lunar.Month, 11);
    EXPECT_EQ(lunar.Day, 25);

    ChartSettings settings;
    std::vector<std::string> stars{"old"};
    engine->GetSettingsAndStarTexts(settings, stars);
    EXPECT_EQ(settings, engine->Settings);
    EXPECT_EQ(stars.size(), 5u);

    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0, false)));
    EXPECT_EQ(engine->PillarSummaryLine(), "坤造：己卯　丙子　戊午　戊午　");
}

TEST_F(EngineServices, FourPillarsOfDate) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    std::array<int16_t, 6> out{};
    out[4] = 777;
    engine->FourPillarsOfDate({2024, 2, 10, 12, 0}, out);
    EXPECT_EQ(PillarName(out[0]), "甲辰");
    EXPECT_EQ(PillarName(out[1]), "丙寅");
    EXPECT_EQ(out[4], 777);
    EXPECT_EQ(out[5], 2024);
    // Before 立春 2024: the 癸卯 year and its 丑 month.
    engine->FourPillarsOfDate({2024, 2, 1, 12, 0}, out);
    EXPECT_EQ(PillarName(out[0]), "癸卯");
    EXPECT_EQ(PillarName(out[1]), "乙丑");
    EXPECT_EQ(out[5], 2023);

    // 23:30 on a 甲子 day (2000-01-07) under the four 子时 rules.
    const char* expected[4][2] = {{"乙丑", "丙子"}, {"乙丑", "甲子"}, {"甲子", "丙子"}, {"甲子", "甲子"}};
    for (int z = 0; z < 4; ++z) {
        engine->Settings.zishi = static_cast<uint8_t>(z);
        engine->FourPillarsOfDate({2000, 1, 7, 23, 30}, out);
        EXPECT_EQ(PillarName(out[2]), expected[z][0]) << "zishi " << z;
        EXPECT_EQ(PillarName(out[3]), expected[z][1]) << "zishi " << z;
    }
}

// The pillars of any moment follow the cast's rule around the minute of a jie:
// FourPillarsOfDate, FlowPillarsOfMoment (its annual and month pillars) and the
// engine's FivePillarsOfDate give what a cast of that moment gives.
TEST_F(EngineServices, PillarsOfAMomentAroundTheMinuteOfAJie) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(1900, 6, 1, 12, 0)));  // a chart before every moment of the table
    for (const testcases::JieMinuteCase& c : testcases::kJieMinuteCases) {
        const std::string where = testcases::DateText(c.moment) + ": " + c.what;
        std::array<int16_t, 6> out{};
        engine->FourPillarsOfDate(c.moment, out);
        EXPECT_EQ(PillarName(out[0]), c.yearPillar) << where;
        EXPECT_EQ(PillarName(out[1]), c.monthPillar) << where;

        std::array<int16_t, 6> flow{};
        const int age = engine->FlowPillarsOfMoment(c.moment, c.moment, flow);
        EXPECT_EQ(PillarName(flow[1]), c.yearPillar) << where;
        EXPECT_EQ(PillarName(flow[2]), c.monthPillar) << where;
        EXPECT_EQ(age, out[5] - 1900 + 1) << where;

        FivePillars of;
        engine->FivePillarsOfDate(c.moment, of);
        EXPECT_EQ(PillarName(of.YearPillar), c.yearPillar) << where;
        EXPECT_EQ(PillarName(of.MonthPillar), c.monthPillar) << where;
    }
}

TEST_F(EngineServices, FlowPillarsOfMoment) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));  // 己卯 year, male: backward
    ASSERT_EQ(engine->Results.Direction, -1);
    engine->Results.StartAge = 3;
    std::array<int16_t, 6> out{};

    // Ages 1 and 2 run small luck from the hour pillar 戊午 (55).
    EXPECT_EQ(engine->FlowPillarsOfMoment({2000, 1, 10, 12, 0}, {2000, 1, 10, 12, 0}, out), 1);
    EXPECT_EQ(out[0], 54 + 100);
    EXPECT_EQ(engine->FlowPillarsOfMoment({2000, 6, 1, 12, 0}, {2000, 6, 1, 12, 0}, out), 2);
    EXPECT_EQ(out[0], 53 + 100);
    // Age 3 begins the first luck pillar: 丙子 (13) backward is 乙亥.
    EXPECT_EQ(engine->FlowPillarsOfMoment({2001, 6, 1, 12, 0}, {2001, 6, 1, 12, 0}, out), 3);
    EXPECT_EQ(PillarName(out[0]), "乙亥");
    // Age 32 in 2030: the third luck pillar, 癸酉; the year 庚戌, June 1st
    // still in the 巳 month: 辛巳.
    const TShortDate p{2030, 6, 1, 8, 25};
    EXPECT_EQ(engine->FlowPillarsOfMoment(p, p, out), 32);
    EXPECT_EQ(PillarName(out[0]), "癸酉");
    EXPECT_EQ(PillarName(out[1]), "庚戌");
    EXPECT_EQ(PillarName(out[2]), "辛巳");
    FivePillars of;
    engine->FivePillarsOfDate(p, of);
    EXPECT_EQ(out[3], of.DayPillar);
    EXPECT_EQ(out[4], of.HourPillar);
    EXPECT_EQ(out[5], of.QuarterPillar);
    // 丁卯 day, 甲辰 double hour; 08:25 lies in its ninth ten minutes (申),
    // the stem counted from the hour stem 甲: 壬申.
    EXPECT_EQ(PillarName(out[3]), "丁卯");
    EXPECT_EQ(PillarName(out[4]), "甲辰");
    EXPECT_EQ(PillarName(out[5]), "壬申");
}

TEST_F(EngineServices, InputDatePlusHours) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 0, 30)));
    TMlInfo out;
    out.Name = "keep";
    out.IsLeap = 1;
    engine->InputDatePlusHours(out, -1);
    EXPECT_EQ(out.Date, (TShortDate{1999, 12, 31, 23, 30}));
    EXPECT_EQ(out.IsLunar, 0);
    EXPECT_EQ(out.IsLeap, 0);
    EXPECT_EQ(out.Name, "keep");
    engine->InputDatePlusHours(out, 25);
    EXPECT_EQ(out.Date, (TShortDate{2000, 1, 2, 1, 30}));

    // Lunar input stays lunar: 1999-11-25 00:30 back one hour is the 24th.
    TMlInfo lunar = Birth(1999, 11, 25, 0, 30);
    lunar.IsLunar = 1;
    ASSERT_TRUE(Cast(lunar));
    engine->InputDatePlusHours(out, -1);
    EXPECT_EQ(out.IsLunar, 1);
    EXPECT_EQ(out.IsLeap, 0);
    EXPECT_EQ(out.Date.Year, 1999);
    EXPECT_EQ(out.Date.Month, 11);
    EXPECT_EQ(out.Date.Day, 24);
}

TEST_F(EngineServices, DefaultFlowMonthAndAge) {
    Settings("");
    clock.Set({2026, 12, 12, 12, 0, 0});
    int16_t y = 0, m = 0;
    ASSERT_TRUE(Cast(Birth(2026, 12, 15, 8, 0)));
    engine->DefaultFlowMonth(y, m);
    EXPECT_EQ(y, 2027);
    EXPECT_EQ(m, 1);
    ASSERT_TRUE(Cast(Birth(2026, 12, 1, 8, 0)));
    engine->DefaultFlowMonth(y, m);
    EXPECT_EQ(y, 2026);
    EXPECT_EQ(m, 12);
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    engine->DefaultFlowMonth(y, m);
    EXPECT_EQ(y, 2026);
    EXPECT_EQ(m, 12);
    // The age of the last cast by the engine's clock: pillar year 1999.
    EXPECT_EQ(engine->GetCurrentAge(), 2026 - 1999 + 1);
    clock.Set({1990, 1, 1, 0, 0, 0});
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    EXPECT_EQ(engine->GetCurrentAge(), 0);
}

TEST_F(EngineServices, LunarTextsOfALeapMonthAndTheFirstMonth) {
    Settings("");
    struct Case {
        TShortDate birth;
        const char *palace, *dateText;
    };
    const Case cases[] = {
        {{2023, 3, 25, 12, 0}, "二○二三年闰二月初四日午时", "2023-3-25 12:0,闰二月初四"},
        {{2023, 1, 25, 8, 5}, "二○二三年正月初四日辰时", "2023-1-25 8:5,正月初四"},
        // At 23 o'clock the lunar date is that of the next day.
        {{2023, 2, 1, 23, 30}, "二○二三年正月十二日子时", "2023-2-1 23:30,正月十二"},
    };
    for (const Case& c : cases) {
        const TShortDate& b = c.birth;
        ASSERT_TRUE(Cast(Birth(b.Year, b.Month, b.Day, b.Hour, b.Minute)));
        PalaceChartData palace;
        engine->GetPalaceChartData(palace);
        EXPECT_EQ(palace.LunarText, c.palace);
        ChartResults copy;
        uint8_t sex = 0;
        EXPECT_EQ(engine->GetResultsAndDateText(copy, sex), c.dateText);
    }
}

TEST(AppTools, UsualPlace) {
    MAppSpace::MAppTools tools;
    EXPECT_EQ(tools.Place, "未知地");
    EXPECT_FLOAT_EQ(tools.Longitude, 120.0f);
    EXPECT_FLOAT_EQ(tools.Latitude, 30.0f);
    tools.SetPlace(std::string(140, 'a') + "北京北京北京", 116.4f, 39.9f);
    EXPECT_LE(qorvel::GbkWidth(tools.Place), 151);
    EXPECT_EQ(tools.Place.substr(tools.Place.size() - 3), "北");
    EXPECT_FLOAT_EQ(tools.Longitude, 116.4f);
}

}  // namespace

}  // namespace qorvel
