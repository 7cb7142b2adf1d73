#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace qorvel
