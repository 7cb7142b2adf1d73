#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "common/context_fixture.h"
#include "platform/num_util.h"
#include "texts/text_completeness.h"
#include "topics/luck_year_judgements.h"

namespace qorvel {
namespace {

// The pillar year that gives the annual pillar `annual` at `age`.
int16_t PillarYearFor(int age, int annual) {
    return static_cast<int16_t>(1900 + FloorMod(annual - age - 6896 - 1900, 60));
}

std::vector<std::string> TraceAt(ContextFixture& chart, int age) {
    std::vector<std::string> trace;
    std::string text;
    topics::LuckYearJudgements(chart.Context(), age, chart.Explain, text, &trace);
    return trace;
}

bool Fires(ContextFixture& chart, int age, const std::string& rule) {
    const std::vector<std::string> trace = TraceAt(chart, age);
    return std::find(trace.begin(), trace.end(), rule) != trace.end();
}

// The ages in first..last at which a rule fires.
std::vector<int> AgesFiring(ContextFixture& chart, const std::string& rule, int first, int last) {
    std::vector<int> ages;
    for (int age = first; age <= last; ++age)
        if (Fires(chart, age, rule)) ages.push_back(age);
    return ages;
}

TEST(LuckYearJudgements, TheRulesAndTheirBankHoldTheSameNumbers) {
    EXPECT_EQ(topics::LuckYearRules().size(), 64u);
    EXPECT_TRUE(judgement::CheckRuleBank(topics::LuckYearRules(), TextResource::Named("SUIYUN"), "SUIYUN").empty());
    EXPECT_TRUE(CheckAllTextUses().empty());
}

TEST(LuckYearJudgements, NeverClearsTheCollectorAndGivesAnEmptyText) {
    ContextFixture chart{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
    chart.Results.PillarYear = PillarYearFor(30, P("癸酉"));
    chart.Explain.AddBad("先前之句。");
    std::string text = "旧";
    std::vector<std::string> trace;
    topics::LuckYearJudgements(chart.Context(), 30, chart.Explain, text, &trace);
    EXPECT_TRUE(text.empty());
    EXPECT_NE(chart.Explain.BadLines().front().find("先前之句。"), std::string::npos);
    // Rule 47 always speaks once, by the annual branch: 酉 is the officer of a 甲 day.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "47"), 1);
    const auto& neutral = chart.Explain.NeutralLines();
    EXPECT_EQ(std::count_if(neutral.begin(), neutral.end(),
                            [](const std::string& s) { return s.find("岁支是官杀") != std::string::npos; }),
              1);
}

TEST(LuckYearJudgements, RuleTraces) {
    // Rule 59: the last year of each luck pillar.
    ContextFixture three{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
    three.Results.PillarYear = 1984;
    three.Results.StartAge = 3;
    // Age 2 is before the start: (2 - 3) mod 10 is 9 as a floor mod.
    EXPECT_EQ(AgesFiring(three, "59", 1, 40), (std::vector<int>{2, 12, 22, 32}));

    // Rule 6 on a 甲 day without peers or seals: 甲寅 at 16 and 乙卯 at 17 are peers; from 18 on never.
    ContextFixture young{P("庚子"), P("丙子"), P("甲午"), P("丙子")};
    young.Results.PillarYear = PillarYearFor(16, P("甲寅"));
    young.Results.GroupCounts[0] = 0;
    young.Results.GroupCounts[4] = 0;
    EXPECT_EQ(AgesFiring(young, "6", 16, 100), (std::vector<int>{16, 17}));

    // Rules 33 and 40: the luck 丙寅 completes 寅午戌, the wealth of a 壬 day; silent at grade 3.
    ContextFixture frame{P("甲戌"), P("丁卯"), P("壬午"), P("庚子"), false};
    frame.Results.StartAge = 5;
    frame.Results.PillarYear = 1994;
    for (const auto& [grade, fired] : std::vector<std::pair<int, std::vector<bool>>>{
             {2, {false, true}}, {3, {false, false}}, {4, {true, false}}, {6, {true, false}}}) {
        frame.Results.StrengthLevel = static_cast<uint8_t>(grade);
        EXPECT_EQ(Fires(frame, 10, "33"), fired[0]) << grade;
        EXPECT_EQ(Fires(frame, 10, "40"), fired[1]) << grade;
    }

    // Rule 35: a natal blade clashed by the year, for 甲 (卯 by 酉) and 庚 (酉 by 卯).
    struct Blade {
        const char* year;
        const char* day;
        const char* annual;
        bool fires;
    };
    for (const Blade& b : std::vector<Blade>{{"乙卯", "甲子", "癸酉", true},
                                             {"乙卯", "甲子", "壬申", false},
                                             {"辛酉", "庚子", "乙卯", true},
                                             {"辛酉", "庚子", "甲寅", false}}) {
        ContextFixture chart{P(b.year), P("丙子"), P(b.day), P("丙子")};
        chart.Results.StarFlags[PillarPos::Year][SpiritStar::YangRen] = 1;
        chart.Results.PillarYear = PillarYearFor(30, P(b.annual));
        EXPECT_EQ(Fires(chart, 30, "35"), b.fires) << b.day << " " << b.annual;
    }

    // Rule 46: 丙寅 against a life palace 庚申: (3 - 7) mod 10 is 6 only as a floor mod.
    ContextFixture palace{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
    palace.Results.PillarYear = PillarYearFor(30, P("丙寅"));
    palace.Results.LifePalace = static_cast<uint8_t>(P("庚申"));
    EXPECT_TRUE(Fires(palace, 30, "46"));
    palace.Results.LifePalace = static_cast<uint8_t>(P("庚寅"));
    EXPECT_FALSE(Fires(palace, 30, "46"));

    // Rule 27: the year clashes a natal 桃花; only with some natal 羊刃.
    ContextFixture peach{P("甲子"), P("丙寅"), P("甲辰"), P("丙寅")};
    peach.Results.StarFlags[PillarPos::Year][SpiritStar::TaoHua] = 1;
    peach.Results.PillarYear = PillarYearFor(30, P("庚午"));
    EXPECT_FALSE(Fires(peach, 30, "27"));
    peach.Results.StarFlags[PillarPos::Hour][SpiritStar::YangRen] = 1;
    EXPECT_TRUE(Fires(peach, 30, "27"));
}

// One hand-worked year per form of condition the rules use, each beside a near
// miss. The luck starts at the age judged, so the luck pillar is the month's
// neighbour: the next pillar for a man born in a yang year or a woman born in
// a yin year, else the one before. Day master 甲 unless named.
TEST(LuckYearJudgements, ConditionFormsOnHandWorkedYears) {
    using Facts = std::function<void(ContextFixture&)>;
    struct Case {
        const char* name;
        std::vector<const char*> pillars;  // year, month, day, hour
        bool male;
        int age;
        const char* annual;
        Facts facts;
        const char* rule;
        bool fires;
    };
    const auto useful = [](int group) {
        return [group](ContextFixture& c) { c.Results.RoleGroups = {static_cast<uint8_t>(group), 4, 3, 2, 0}; };
    };
    const auto grade = [](int level) {
        return [level](ContextFixture& c) { c.Results.StrengthLevel = static_cast<uint8_t>(level); };
    };
    const auto weakWealthAndOfficers = [](int officers) {
        return [officers](ContextFixture& c) {
            c.Results.StrengthLevel = 4;
            c.Results.GroupScores[2] = 40;
            c.Results.GroupScores[3] = static_cast<int16_t>(officers);
        };
    };
    const auto blade = [](bool natal) {
        return [natal](ContextFixture& c) {
            for (auto& row : c.Results.StarFlags) row.fill(0);
            c.Results.StarFlags[PillarPos::Year][SpiritStar::YangRen] = natal ? 1 : 0;
        };
    };
    const auto roleElements = [](std::array<uint8_t, 5> roles) {
        return [roles](ContextFixture& c) { c.Results.RoleElements = roles; };
    };
    const std::vector<const char*> plain{"甲子", "丙寅", "甲午", "丙寅"};  // luck 丁卯 for a man
    const std::vector<Case> cases{
        // A role group against the main qi of the luck or the year branch: 申 holds 庚, the 七杀.
        {"1: output useful, a 申 year", plain, true, 30, "庚申", useful(1), "1", true},
        {"1: seals useful, a 申 year", plain, true, 30, "庚申", useful(4), "1", false},
        {"39: the luck's 卯 (劫财) useful", plain, true, 30, "庚申", useful(0), "39", true},
        {"39: the luck's 卯 not useful", plain, true, 30, "庚申", useful(4), "39", false},
        // Strength and group scores with the branch's group: 辰 holds 戊, the 偏财.
        {"15: weak wealth and officers, a 辰 year", plain, true, 30, "戊辰", weakWealthAndOfficers(40), "15", true},
        {"15: officers at 50", plain, true, 30, "戊辰", weakWealthAndOfficers(50), "15", false},
        // Natal counts of two ten gods with the branch's ten god: 辛 (正官) shown, no 七杀.
        {"16: 正官 without 七杀, a 申 year", {"甲子", "丙寅", "甲午", "辛未"}, true, 30, "庚申", nullptr, "16", true},
        {"16: a 庚 year stem as well", {"庚子", "丙寅", "甲午", "辛未"}, true, 30, "庚申", nullptr, "16", false},
        // One side's ten god against the other's: luck 甲申 (七杀 in 申), a 辰 year (偏财).
        {"45: 七杀 luck, 偏财 year", {"甲子", "癸未", "甲午", "丙寅"}, true, 30, "戊辰", nullptr, "45", true},
        {"45: 七杀 luck, 伤官 year", {"甲子", "癸未", "甲午", "丙寅"}, true, 30, "戊午", nullptr, "45", false},
        // The sex: a woman of a 乙丑 year (luck 己卯) with a 甲 day meets a 丑 year.
        {"10: a woman, 丑 year", {"乙丑", "戊寅", "甲午", "丙寅"}, false, 30, "丁丑", nullptr, "10", true},
        {"10: a man, 丑 year", {"乙丑", "戊寅", "甲午", "丙寅"}, true, 30, "丁丑", nullptr, "10", false},
        // A man strong in a 卯 year (劫财); a woman's luck is 乙丑 instead, the year the same.
        {"19: a strong man, 卯 year", plain, true, 30, "乙卯", grade(4), "19", true},
        {"19: a strong woman, 卯 year", plain, false, 30, "乙卯", grade(4), "19", false},
        // A natal star with the year's stars: 卯 is the 羊刃 of 甲 (the luck 丁卯 carries it).
        {"7: natal 羊刃", plain, true, 30, "庚申", blade(true), "7", true},
        {"7: no natal 羊刃", plain, true, 30, "庚申", blade(false), "7", false},
        // The year's own stars from the natal year branch 子: 丧门 寅, 披麻 酉.
        {"43: 丧门 寅", plain, true, 30, "戊寅", nullptr, "43", true},
        {"43: 披麻 酉", plain, true, 30, "癸酉", nullptr, "43", true},
        {"43: 辰", plain, true, 30, "戊辰", nullptr, "43", false},
        // The year's branch clashes a natal branch: 午 against the 子 hour.
        {"23: 午 year, 子 hour", {"甲子", "丙寅", "甲午", "丙子"}, true, 30, "庚午", nullptr, "23", true},
        {"23: 申 year, 子 hour", {"甲子", "丙寅", "甲午", "丙子"}, true, 30, "庚申", nullptr, "23", false},
        // A natal pillar's ten god clashed: 辛未 year (正官 stem), 丑 clashes 未.
        {"63: 丑 year", {"辛未", "丙寅", "甲午", "丙寅"}, true, 30, "丁丑", nullptr, "63", true},
        {"63: 卯 year", {"辛未", "丙寅", "甲午", "丙寅"}, true, 30, "丁卯", nullptr, "63", false},
        // The month's ten god with a clash: 己巳 month (正财), 亥 clashes 巳.
        {"61: 亥 year", {"甲子", "己巳", "甲午", "丙寅"}, true, 30, "辛亥", nullptr, "61", true},
        {"61: 酉 year", {"甲子", "己巳", "甲午", "丙寅"}, true, 30, "辛酉", nullptr, "61", false},
        // Element control and a growth phase: 辛 controls the year stem 甲, 未 is the tomb of 子's 癸.
        {"26: 辛未 year", plain, true, 30, "辛未", nullptr, "26", true},
        {"26: 丁未 year", plain, true, 30, "丁未", nullptr, "26", false},
        // The day master's phase at the year branch with the age: 申 is 甲's 绝.
        {"57: 申 year at 30", plain, true, 30, "庚申", nullptr, "57", true},
        {"57: 申 year at 40", plain, true, 40, "庚申", nullptr, "57", false},
        // The year's branch with the natal branches: 辰 punishes the 辰 day.
        {"29: 辰 year, 辰 day", {"甲午", "丙寅", "甲辰", "丙寅"}, true, 30, "戊辰", nullptr, "29", true},
        {"29: 戌 year, 辰 day", {"甲午", "丙寅", "甲辰", "丙寅"}, true, 30, "戊戌", nullptr, "29", false},
        // Stem and branch combinations with the month 丙寅: 辛 with 丙, 亥 with 寅.
        {"32: 辛亥 year", plain, true, 30, "辛亥", nullptr, "32", true},
        {"32: 辛巳 year", plain, true, 30, "辛巳", nullptr, "32", false},
        // The day stem combines with the year stem into its wealth: 甲己 make earth.
        {"34: 己 year, strong", plain, true, 30, "己巳", grade(4), "34", true},
        {"34: 己 year, balanced", plain, true, 30, "己巳", grade(3), "34", false},
        // The day branch 戌 six-combines with the luck's 卯 into fire: a role element.
        {"37: fire unfavourable",
         {"甲子", "丙寅", "甲戌", "丙寅"},
         true,
         30,
         "庚申",
         roleElements({0, 1, 2, 3, 4}),
         "37",
         true},
        {"37: fire useful",
         {"甲子", "丙寅", "甲戌", "丙寅"},
         true,
         30,
         "庚申",
         roleElements({2, 1, 0, 3, 4}),
         "37",
         false},
        // Counts over every hidden stem with the luck or year stem: no 己 anywhere, a 戊 year.
        {"60: no 正财, 戊 year", {"甲子", "丙寅", "甲辰", "丙寅"}, true, 30, "戊辰", nullptr, "60", true},
        {"60: 己 on the hour", {"甲子", "丙寅", "甲辰", "己巳"}, true, 30, "戊辰", nullptr, "60", false},
        // The day master's element or the role elements, with a named year branch.
        {"42: a 庚 day, 丑 year", {"甲子", "丙寅", "庚午", "丙子"}, true, 30, "丁丑", nullptr, "42", true},
        {"42: a 甲 day, metal unwanted", plain, true, 30, "丁丑", roleElements({1, 0, 2, 4, 3}), "42", false},
    };
    for (const Case& c : cases) {
        ContextFixture chart{P(c.pillars[0]), P(c.pillars[1]), P(c.pillars[2]), P(c.pillars[3]), c.male};
        chart.Results.StartAge = static_cast<uint8_t>(c.age);
        chart.Results.PillarYear = PillarYearFor(c.age, P(c.annual));
        if (c.facts) c.facts(chart);
        EXPECT_EQ(Fires(chart, c.age, c.rule), c.fires) << c.name;
    }
}

}  // namespace
}  // namespace qorvel
