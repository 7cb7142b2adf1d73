// The occupation rules over stated facts, as traces of rule numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/context_fixture.h"
#include "topics/occupation_rules.h"

namespace qorvel {
namespace {

std::vector<std::string> Trace(ContextFixture& chart) {
    std::vector<std::string> trace;
    topics::RunOccupationRules(chart.Context(), chart.Explain, &trace);
    return trace;
}

long Count(const std::vector<std::string>& trace, const std::string& rule) {
    return std::count(trace.begin(), trace.end(), rule);
}

TEST(OccupationRules, WholePercentOfTheCountedPlaces) {
    EXPECT_TRUE(topics::MoreThanTwoThirds(9, 13));    // 69
    EXPECT_FALSE(topics::MoreThanTwoThirds(8, 13));   // 61
    EXPECT_FALSE(topics::MoreThanTwoThirds(13, 20));  // exactly 65
    EXPECT_TRUE(topics::MoreThanTwoThirds(14, 20));   // 70
    EXPECT_FALSE(topics::MoreThanTwoThirds(3, 0));
}

// Nine hidden stems make t = 13; the items are the stated counts.
void ThirteenPlaces(ContextFixture& chart, std::initializer_list<std::pair<int, int>> counts) {
    auto& r = chart.Results;
    const std::array<std::array<int16_t, 3>, 4> hidden{{{2, 4, -1}, {5, 7, 9}, {0, -1, -1}, {3, 6, 8}}};
    for (size_t p = 0; p < 4; ++p) r.Branches[p].HiddenTenGods = hidden[p];
    r.TenGodCountsHidden = {};
    for (const auto& [god, n] : counts) r.TenGodCountsHidden[static_cast<size_t>(god)] = static_cast<uint8_t>(n);
}

// The stated stars: 羊刃 on the pillars whose branch is 卯 (a 甲 day's).
void YangRenOnMao(ContextFixture& chart) {
    for (int p : {0, 1, 2, 3})
        if (chart.Results.BranchOf[static_cast<size_t>(p)] == 4) chart.Results.StarFlags[static_cast<size_t>(p)][0] = 1;
}

struct Case {
    const char* name;
    std::vector<const char*> pillars;  // year, month, day, hour
    std::function<void(ContextFixture&)> facts;
    const char* rule;
    int times;
};

TEST(OccupationRules, TraceTable) {
    const std::vector<Case> cases{
        {"27: nine of thirteen",
         {"甲子", "丙寅", "甲午", "戊辰"},
         [](ContextFixture& c) {
             ThirteenPlaces(c, {{2, 3}, {9, 2}, {0, 2}, {5, 1}, {7, 1}});
         },
         "27",
         1},
        {"27: eight of thirteen",
         {"甲子", "丙寅", "甲午", "戊辰"},
         [](ContextFixture& c) {
             ThirteenPlaces(c, {{2, 3}, {9, 2}, {0, 1}, {5, 1}, {7, 1}});
         },
         "27",
         0},
        {"28: nine of thirteen",
         {"甲子", "丙寅", "甲午", "戊辰"},
         [](ContextFixture& c) {
             ThirteenPlaces(c, {{3, 3}, {1, 3}, {8, 2}, {6, 1}});
         },
         "28",
         1},
        {"28: eight of thirteen",
         {"甲子", "丙寅", "甲午", "戊辰"},
         [](ContextFixture& c) {
             ThirteenPlaces(c, {{3, 3}, {1, 3}, {8, 1}, {6, 1}});
         },
         "28",
         0},
        {"1: equal scores, second sentence",
         {"甲子", "丙寅", "甲午", "戊辰"},
         [](ContextFixture& c) {
             c.Results.GroupGrades[2] = 0;
             c.Results.TenGodScores[4] = c.Results.TenGodScores[5] = 30;
         },
         "1",
         1},
        {"1: skipped when wealth is weak",
         {"甲子", "丙寅", "甲午", "戊辰"},
         [](ContextFixture& c) {
             c.Results.GroupGrades[2] = -1;
             c.Results.TenGodScores[4] = c.Results.TenGodScores[5] = 30;
         },
         "1",
         0},
        // 己 is 正财 of a 甲 day and 卯 its 羊刃: once, at the year.
        {"47: 己卯 year and hour", {"己卯", "丙寅", "甲午", "己卯"}, YangRenOnMao, "47", 1},
        {"47: 己卯 with a 乙 day", {"己卯", "丙寅", "乙丑", "己卯"}, YangRenOnMao, "47", 0},
        {"20: 癸巳 alone", {"癸巳", "丙寅", "甲午", "戊辰"}, nullptr, "20", 0},
        {"20: 庚申 and 癸巳", {"癸巳", "庚申", "甲午", "戊辰"}, nullptr, "20", 1},
        {"20: 庚申 and one 戌亥 pair", {"庚申", "壬戌", "乙亥", "戊寅"}, nullptr, "20", 1},
        {"20: 庚申 and two 戌亥 pairs", {"庚申", "壬戌", "乙亥", "甲戌"}, nullptr, "20", 0},
        // 从弱 (6) counts as above 3; with no seal among the stems the second sentence.
        {"36: 从弱 with strong killings",
         {"甲子", "丙寅", "甲午", "戊辰"},
         [](ContextFixture& c) {
             c.Results.StrengthClass = 6;
             c.Results.GroupGrades[3] = 2;
         },
         "36",
         1},
        {"36: 平和",
         {"甲子", "丙寅", "甲午", "戊辰"},
         [](ContextFixture& c) {
             c.Results.StrengthClass = 3;
             c.Results.GroupGrades[3] = 2;
         },
         "36",
         0},
        // The day stem's -1 never counts as a stem of group 0 or as 比肩.
        {"46: only the day stem", {"庚子", "丙寅", "甲午", "戊辰"}, nullptr, "46", 0},
        {"46: 比肩 and 正财 shown", {"甲子", "己巳", "甲午", "戊辰"}, nullptr, "46", 1},
        {"37: a 壬 day", {"甲子", "丙寅", "壬午", "戊辰"}, nullptr, "37", 1},
        {"37: a 甲 day", {"甲子", "丙寅", "甲午", "戊辰"}, nullptr, "37", 0},
        {"45: 己卯 day in 申 month", {"甲子", "壬申", "己卯", "戊辰"}, nullptr, "45", 1},
        {"45: 己卯 day in 寅 month", {"甲子", "丙寅", "己卯", "戊辰"}, nullptr, "45", 0},
    };
    for (const Case& c : cases) {
        ContextFixture chart{P(c.pillars[0]), P(c.pillars[1]), P(c.pillars[2]), P(c.pillars[3])};
        if (c.facts) c.facts(chart);
        EXPECT_EQ(Count(Trace(chart), c.rule), c.times) << c.name;
    }
}

TEST(OccupationRules, ChoicesPickTheirSentence) {
    ContextFixture chart{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
    chart.Results.GroupGrades[2] = 0;
    chart.Results.TenGodScores[4] = chart.Results.TenGodScores[5] = 30;
    Trace(chart);
    const auto& neutral = chart.Explain.NeutralLines();
    EXPECT_TRUE(std::any_of(neutral.begin(), neutral.end(), [](const std::string& l) {
        return l.ends_with("四柱偏财强于正财，若经商，宜从事产品加工，批发推销等。");
    }));
    chart.Explain.Clear();
    chart.Results.TenGodScores[5] = 31;
    Trace(chart);
    EXPECT_TRUE(std::any_of(
        chart.Explain.NeutralLines().begin(), chart.Explain.NeutralLines().end(),
        [](const std::string& l) { return l.ends_with("四柱正财强于偏财者，若经商，宜开门市商店为好。"); }));
}

}  // namespace
}  // namespace qorvel
