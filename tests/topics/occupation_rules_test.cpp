// The occupation rules over stated facts, as traces of rule numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "common/context_fixture.h"
#include "judgement/chart_facts.h"
#include "topics/occupation_rules.h"

namespace qorvel {
namespace {

using judgement::H;
using judgement::M;
using judgement::Y;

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

// One hand-worked chart per form of condition the rows use, each beside a
// near miss; stars, void marks and levels are stated where the pillars alone
// do not give them. Day master 甲 unless named: 丙丁 output, 戊己 wealth, 庚辛
// officers, 壬癸 seals.
TEST(OccupationRules, ConditionFormsOnHandWorkedCharts) {
    using Facts = std::function<void(ContextFixture&)>;
    const auto levels = [](std::vector<std::pair<int, int>> tenGods, std::vector<std::pair<int, int>> groups) {
        return [tenGods, groups](ContextFixture& c) {
            c.Results.TenGodGrades.fill(0);
            c.Results.GroupGrades.fill(0);
            for (const auto& [g, v] : tenGods) c.Results.TenGodGrades[static_cast<size_t>(g)] = static_cast<int16_t>(v);
            for (const auto& [k, v] : groups) c.Results.GroupGrades[static_cast<size_t>(k)] = static_cast<int16_t>(v);
        };
    };
    const auto stars = [](std::vector<std::pair<int, int>> placed, Facts more = nullptr) {
        return [placed, more](ContextFixture& c) {
            for (auto& row : c.Results.StarFlags) row.fill(0);
            for (const auto& [p, star] : placed)
                c.Results.StarFlags[static_cast<size_t>(p)][static_cast<size_t>(star)] = 1;
            if (more) more(c);
        };
    };
    const auto voidAt = [](int p) {
        return [p](ContextFixture& c) {
            for (auto& b : c.Results.Branches) b.IsVoid = 0;
            c.Results.Branches[static_cast<size_t>(p)].IsVoid = 1;
        };
    };
    const auto seasonAt = [](int p, int season) {
        return [p, season](ContextFixture& c) {
            c.Results.Branches[static_cast<size_t>(p)].Season = static_cast<uint8_t>(season);
        };
    };
    const auto grade = [](int level) {
        return [level](ContextFixture& c) { c.Results.StrengthLevel = static_cast<uint8_t>(level); };
    };
    const auto roles = [](int useful, int favourable) {
        return [useful, favourable](ContextFixture& c) {
            c.Results.RoleGroups = {static_cast<uint8_t>(useful), static_cast<uint8_t>(favourable), 3, 2, 1};
        };
    };
    const auto voids = [](int a, int b) {
        return [a, b](ContextFixture& c) {
            c.Results.VoidBranches = {static_cast<uint8_t>(a), static_cast<uint8_t>(b)};
        };
    };
    const std::vector<Case> cases{
        // Levels of four ten gods against each other, under weak officers and seals.
        {"2: 食神 and 正财 below 伤官 and 偏财",
         {"甲子", "丙寅", "甲午", "戊辰"},
         levels({{2, -1}, {5, -1}, {3, 1}, {4, 0}}, {{3, -1}, {4, -1}}),
         "2",
         1},
        {"2: 正财 level with 偏财",
         {"甲子", "丙寅", "甲午", "戊辰"},
         levels({{2, -1}, {5, 0}, {3, 1}, {4, 0}}, {{3, -1}, {4, -1}}),
         "2",
         0},
        // The same levels in a woman's chart only.
        {"15: a man with 正官 and 正印 below",
         {"甲子", "丙寅", "甲午", "戊辰"},
         levels({{7, -1}, {9, -1}, {3, 0}, {4, 1}}, {}),
         "15",
         0},
        // Two group levels compared.
        {"26: officers below output", {"甲子", "丙寅", "甲午", "戊辰"}, levels({}, {{3, -1}, {1, 0}}), "26", 1},
        {"26: officers level with output", {"甲子", "丙寅", "甲午", "戊辰"}, levels({}, {{3, 1}, {1, 1}}), "26", 0},
        {"48: two peers, strong peers", {"甲子", "丙寅", "甲午", "丙寅"}, levels({}, {{0, 2}}), "48", 1},
        {"48: two peers, peers one level lower", {"甲子", "丙寅", "甲午", "丙寅"}, levels({}, {{0, 1}}), "48", 0},
        // The order of the ten-god scores: 偏财 and 七杀 among the four strongest.
        {"5: 偏财 and 七杀 among the last four",
         {"甲子", "丙寅", "甲午", "戊辰"},
         [](ContextFixture& c) { c.Results.TenGodRanking = {0, 1, 2, 3, 5, 7, 4, 6, 8, 9}; },
         "5",
         1},
        {"5: 偏财 fifth from the top",
         {"甲子", "丙寅", "甲午", "戊辰"},
         [](ContextFixture& c) { c.Results.TenGodRanking = {0, 1, 2, 3, 4, 5, 7, 6, 8, 9}; },
         "5",
         0},
        // The order of the element scores: 金 among the two strongest, 木 among the two weakest.
        {"6: 木 weakest, 金 strongest",
         {"甲子", "丙寅", "甲午", "戊辰"},
         [](ContextFixture& c) {
             c.Results.ElementRanking = {1, 0, 2, 3, 4};
         },
         "6",
         1},
        {"6: 木 in the middle",
         {"甲子", "丙寅", "甲午", "戊辰"},
         [](ContextFixture& c) {
             c.Results.ElementRanking = {0, 2, 1, 4, 3};
         },
         "6",
         0},
        // Kinds of stems and branches present: two of 辛丁己 and two of 酉亥未.
        {"9: 辛 丁 over 酉 亥", {"辛酉", "丁亥", "甲子", "丙寅"}, nullptr, "9", 1},
        {"9: 辛 twice is one kind", {"辛酉", "辛亥", "甲子", "丙寅"}, nullptr, "9", 0},
        // Named stems on named pillars with a branch count: year and day 甲 or 己, 寅 and 卯.
        {"8: 甲 year, 己 day, 寅 卯", {"甲子", "丙寅", "己卯", "丙子"}, nullptr, "8", 1},
        {"8: 乙 year", {"乙丑", "丙寅", "己卯", "丙子"}, nullptr, "8", 0},
        // A star on the pillar of a wealth stem, against a star anywhere.
        {"10: 驿马 on the 戊寅 year", {"戊寅", "丙寅", "甲子", "丙寅"}, stars({{Y, SpiritStar::YiMa}}), "10", 1},
        {"10: 驿马 on the 丙寅 month", {"戊寅", "丙寅", "甲子", "丙寅"}, stars({{M, SpiritStar::YiMa}}), "10", 0},
        {"4: 驿马 on the 丙寅 month", {"戊寅", "丙寅", "甲子", "丙寅"}, stars({{M, SpiritStar::YiMa}}), "4", 1},
        // A role of the chart: 乙 (劫财) and 己 (正财) shown, the peers wanted.
        {"11: peers useful", {"乙丑", "己卯", "甲子", "丙寅"}, roles(0, 4), "11", 1},
        {"11: peers unwanted", {"乙丑", "己卯", "甲子", "丙寅"}, roles(2, 1), "11", 0},
        // Wealth counts with wealth in a tomb: 戊 己 stems, 辰 未 戌 main qi, 戊 hidden in 辰.
        {"12: five wealth, 辰 holds 戊", {"戊辰", "己未", "甲戌", "丙寅"}, nullptr, "12", 1},
        {"12: two wealth only", {"甲子", "丙寅", "甲午", "戊辰"}, nullptr, "12", 0},
        // The horse's branch group plus four: 寅 (比劫) gives 印; 禄神 on 子 (正印).
        {"13: 禄神 on a seal branch",
         {"丙寅", "壬子", "甲午", "丙寅"},
         stars({{Y, SpiritStar::YiMa}, {M, SpiritStar::LuShen}}),
         "13",
         1},
        {"13: 禄神 on a peer branch",
         {"丙寅", "壬子", "甲午", "丙寅"},
         stars({{Y, SpiritStar::YiMa}, {H, SpiritStar::LuShen}}),
         "13",
         0},
        // A stem combination's code: 丁壬 with a 癸.
        {"14: 丁壬 combine, 癸 hour", {"丁卯", "壬寅", "甲子", "癸酉"}, nullptr, "14", 1},
        {"14: 丁壬 without 癸", {"丁卯", "壬寅", "甲子", "丙寅"}, nullptr, "14", 0},
        // Once over the pillars: 华盖 on a void branch, with many peers (甲 乙 stems, 寅 卯 寅 main qi).
        {"16: 华盖 on the void year",
         {"甲寅", "乙卯", "甲子", "丙寅"},
         stars({{Y, SpiritStar::HuaGai}}, voidAt(Y)),
         "16",
         1},
        {"16: 华盖 on the year, the month void",
         {"甲寅", "乙卯", "甲子", "丙寅"},
         stars({{Y, SpiritStar::HuaGai}}, voidAt(M)),
         "16",
         0},
        // The strength grade with a count: four 丁 (伤官).
        {"21: grade 4", {"丁卯", "丁未", "甲午", "丁卯"}, grade(4), "21", 1},
        {"21: grade 3", {"丁卯", "丁未", "甲午", "丁卯"}, grade(3), "21", 0},
        // Counts over every hidden stem: no 庚 or 辛 anywhere, then 辛 hidden in 戌.
        {"24: no metal at all", {"甲子", "丙寅", "甲午", "丙寅"}, nullptr, "24", 1},
        {"24: 辛 hidden in the 戌 hour", {"甲子", "丙寅", "甲午", "甲戌"}, nullptr, "24", 0},
        // Once over the pillars: 天医 on a branch in season.
        {"30: 天医 on 旺",
         {"甲子", "丙寅", "甲午", "戊辰"},
         stars({{Y, SpiritStar::TianYiDoctor}}, seasonAt(Y, 0)),
         "30",
         1},
        {"30: 天医 on 休",
         {"甲子", "丙寅", "甲午", "戊辰"},
         stars({{Y, SpiritStar::TianYiDoctor}}, seasonAt(Y, 2)),
         "30",
         0},
        // A relation total.
        {"33: three combinations",
         {"甲子", "丙寅", "甲午", "戊辰"},
         [](ContextFixture& c) { c.Results.RelationCounts[3] = 3; },
         "33",
         1},
        {"33: two combinations",
         {"甲子", "丙寅", "甲午", "戊辰"},
         [](ContextFixture& c) { c.Results.RelationCounts[3] = 2; },
         "33",
         0},
        // Neighbouring stems: 庚 (七杀) beside 壬 (偏印), 驿马 on the clashed 寅 year.
        {"38: 庚 壬 neighbours, 寅 clashed by 申",
         {"庚寅", "壬申", "甲子", "丙寅"},
         stars({{Y, SpiritStar::YiMa}}),
         "38",
         1},
        {"38: 庚 and 壬 not neighbours", {"庚寅", "丙申", "甲子", "壬寅"}, stars({{Y, SpiritStar::YiMa}}), "38", 0},
        // Element counts over stems and branches: water and earth eight times.
        {"39: 壬癸戊己 over 子丑辰亥", {"壬子", "癸丑", "戊辰", "己亥"}, nullptr, "39", 1},
        {"39: three of water and earth", {"甲子", "丙寅", "戊午", "壬寅"}, nullptr, "39", 0},
        // Branch relations by the helpers: 子午 clash, 寅亥 six-combine.
        {"40: 子午 and 寅亥", {"甲子", "庚午", "甲寅", "己亥"}, nullptr, "40", 1},
        {"40: 寅巳 only harm", {"甲子", "庚午", "甲寅", "己巳"}, nullptr, "40", 0},
        // The day's void branches (甲子: 戌 亥): 庚 over 戌 with no bond (酉戌 is a harm, not looked at).
        {"42: 庚戌 on a void 戌", {"庚戌", "癸酉", "甲子", "癸酉"}, voids(11, 0), "42", 1},
        {"42: 戌 clashed by 辰", {"庚戌", "癸酉", "甲子", "壬辰"}, voids(11, 0), "42", 0},
    };
    for (const Case& c : cases) {
        ContextFixture chart{P(c.pillars[0]), P(c.pillars[1]), P(c.pillars[2]), P(c.pillars[3])};
        if (c.facts) c.facts(chart);
        EXPECT_EQ(Count(Trace(chart), c.rule), c.times) << c.name;
    }
    // Rule 15 in a woman's chart with the same levels.
    ContextFixture woman{P("甲子"), P("丙寅"), P("甲午"), P("戊辰"), false};
    levels({{7, -1}, {9, -1}, {3, 0}, {4, 1}}, {})(woman);
    EXPECT_EQ(Count(Trace(woman), "15"), 1);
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
