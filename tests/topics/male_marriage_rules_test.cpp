#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/context_fixture.h"
#include "judgement/chart_facts.h"
#include "judgement/rule_list.h"
#include "texts/text_resource.h"
#include "topics/male_marriage_rules.h"

namespace qorvel {
namespace {

using judgement::D;
using judgement::H;
using judgement::M;
using judgement::Y;

std::vector<std::string> RunMale(ContextFixture& chart) {
    const ChartContext context = chart.Context();
    const judgement::ChartFacts facts(context);
    judgement::RuleRun run(facts, chart.Explain, topics::MaleMarriageBank());
    topics::MaleMarriageRules(run);
    return run.Trace();
}

long Count(const std::vector<std::string>& list, const std::string& item) {
    return std::count(list.begin(), list.end(), item);
}

// Lines of the collector that hold a text (the collector adds its marks).
long Lines(const std::vector<std::string>& lines, const std::string& text) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

size_t Ix(int p) { return static_cast<size_t>(p); }

TEST(MaleMarriageRules, TheRulesAndTheirBankHoldTheSameNumbers) {
    EXPECT_EQ(judgement::CheckRuleBank(topics::MaleMarriageRuleList(), TextResource::Named("HUNYIN_NAN"), "HUNYIN_NAN"),
              std::vector<std::string>{});
}

struct MaleCase {
    const char* name;
    int year, month, day, hour;
    std::function<void(ContextFixture&)> set;
    std::vector<std::string> fires;
    std::vector<std::string> silent;
};

void SetScores(ContextFixture& c, int indirect, int direct) {
    c.Results.TenGodScores[4] = static_cast<int16_t>(indirect);
    c.Results.TenGodScores[5] = static_cast<int16_t>(direct);
}
// A peer stem on the year pillar, a weak day master and the given wealth score (rule 59).
void WeakWithWealth(ContextFixture& c, int wealth) {
    c.Results.Stems[Ix(Y)].TenGod = 0;
    c.Results.Stems[Ix(Y)].Group = 0;
    c.Results.StrengthLevel = 1;
    c.Results.GroupScores[2] = static_cast<int16_t>(wealth);
}
// Two direct-wealth stems whose combination is the day stem's (rule 42).
void TwoWealthStemsCombineDay(ContextFixture& c) {
    for (int p : {Y, M}) {
        c.Results.Stems[Ix(p)].TenGod = 5;
        c.Results.Stems[Ix(p)].Group = 2;
        c.Results.Stems[Ix(p)].Combination = 7;
    }
    c.Results.Stems[Ix(D)].Combination = 7;
}
void SetPatterns(ContextFixture& c, std::array<int16_t, 4> list) { c.Results.MonthPatternList = list; }

TEST(MaleMarriageRules, RuleTraces) {
    const std::vector<MaleCase> cases{
        {"rule 1 adds nothing for equal scores above 60",
         P("甲子"),
         P("丙寅"),
         P("甲午"),
         P("戊辰"),
         [](ContextFixture& c) { SetScores(c, 70, 70); },
         {},
         {"1"}},
        {"rule 1 for the stronger indirect wealth",
         P("甲子"),
         P("丙寅"),
         P("甲午"),
         P("戊辰"),
         [](ContextFixture& c) { SetScores(c, 71, 70); },
         {"1"},
         {}},
        {"rule 59 at a wealth score of 150",
         P("甲子"),
         P("丙寅"),
         P("甲午"),
         P("戊辰"),
         [](ContextFixture& c) { WeakWithWealth(c, 150); },
         {"63", "110"},
         {"59"}},
        {"rule 59 at 151",
         P("甲子"),
         P("丙寅"),
         P("甲午"),
         P("戊辰"),
         [](ContextFixture& c) { WeakWithWealth(c, 151); },
         {"59", "63"},
         {}},
        {"rule 42 on a yang day", P("甲子"), P("丙寅"), P("甲午"), P("戊辰"), TwoWealthStemsCombineDay, {"42"}, {}},
        {"rule 42 not on a yin day", P("甲子"), P("丙寅"), P("乙丑"), P("戊辰"), TwoWealthStemsCombineDay, {}, {"42"}},
        {"rule 71: a metal frame on a 甲 day",
         P("甲子"),
         P("丙寅"),
         P("甲子"),
         P("戊辰"),
         [](ContextFixture& c) { c.Results.Branches[Ix(D)].Relations[BranchRelation::ThreeHarmony] = 4; },
         {"71"},
         {}},
        {"rule 71: a fire frame on a 甲 day",
         P("甲子"),
         P("丙寅"),
         P("甲子"),
         P("戊辰"),
         [](ContextFixture& c) {
             c.Results.Branches[Ix(D)].Relations[BranchRelation::ThreeHarmony] = 2;
             c.Results.Branches[Ix(D)].Relations[BranchRelation::HalfCombination] = -1;
         },
         {},
         {"71"}},
        {"rule 130 reads no entry after the end mark",
         P("甲子"),
         P("丙寅"),
         P("甲午"),
         P("戊辰"),
         [](ContextFixture& c) {
             SetPatterns(c, {7, -1, 0, 0});
         },
         {},
         {"130"}},
        {"rule 130 for a 羊刃 pattern",
         P("甲子"),
         P("丙寅"),
         P("甲午"),
         P("戊辰"),
         [](ContextFixture& c) {
             SetPatterns(c, {1, -1, -1, -1});
         },
         {"130"},
         {}},
        {"rules 119 and 152 together, rule 120 for two indirect wealth stems",
         P("戊子"),
         P("己卯"),
         P("甲午"),
         P("戊辰"),
         {},
         {"119", "152", "120"},
         {}},
        {"rule 120 not for three", P("戊子"), P("戊午"), P("甲午"), P("戊辰"), {}, {}, {"120"}},
        {"rule 169: 辰 and 戌 in any pillars", P("甲辰"), P("丙寅"), P("甲午"), P("戊戌"), {}, {"169"}, {}},
        {"rule 118: indirect wealth before direct", P("戊子"), P("己卯"), P("甲午"), P("丙寅"), {}, {"118"}, {}},
        {"rule 118 not for direct before indirect", P("己巳"), P("戊子"), P("甲午"), P("丙寅"), {}, {}, {"118"}},
        {"rule 79: 甲 乙 丙 丁 in any order", P("丁卯"), P("乙亥"), P("丙子"), P("甲午"), {}, {"79"}, {}},
    };
    for (const MaleCase& k : cases) {
        SCOPED_TRACE(k.name);
        ContextFixture chart(k.year, k.month, k.day, k.hour, true);
        if (k.set) k.set(chart);
        const std::vector<std::string> trace = RunMale(chart);
        for (const std::string& n : k.fires) EXPECT_EQ(Count(trace, n), 1) << "rule " << n;
        for (const std::string& n : k.silent) EXPECT_EQ(Count(trace, n), 0) << "rule " << n;
    }
}

TEST(MaleMarriageRules, Rule145NamesTheLastMatchingPillar) {
    ContextFixture chart{P("癸亥"), P("丙寅"), P("戊午"), P("戊辰")};
    const std::vector<std::string> trace = RunMale(chart);
    EXPECT_EQ(Count(trace, "145"), 1);
    EXPECT_EQ(Lines(chart.Explain.GoodLines(), "戊日见癸亥，得妻助。"), 1);

    ContextFixture none{P("甲子"), P("丙寅"), P("戊午"), P("戊辰")};
    EXPECT_EQ(Count(RunMale(none), "145"), 0);
    // 甲 has two entries; the hour pillar 己未 comes after the year pillar 己丑.
    ContextFixture two{P("己丑"), P("丙寅"), P("甲子"), P("己未")};
    RunMale(two);
    EXPECT_EQ(Lines(two.Explain.GoodLines(), "甲日见己未，得妻助。"), 1);
}

TEST(MaleMarriageRules, SentencesAddedTwice) {
    // Rules 133 and 170 share their condition and their sentence.
    ContextFixture chart{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
    for (int p : {Y, M}) {
        chart.Results.Stems[Ix(p)].TenGod = 5;
        chart.Results.Stems[Ix(p)].Group = 2;
    }
    const std::vector<std::string> trace = RunMale(chart);
    EXPECT_EQ(Count(trace, "133"), 1);
    EXPECT_EQ(Count(trace, "170"), 1);
    EXPECT_EQ(Lines(chart.Explain.NeutralLines(), "年月干或支都是正财，必娶二妻。"), 2);

    // Two direct-wealth branches (亥) that each six-combine with the day branch 寅.
    ContextFixture pair{P("乙亥"), P("丙子"), P("甲寅"), P("乙亥")};
    for (int p : {Y, H}) {
        pair.Results.Branches[Ix(p)].TenGod = 5;
        pair.Results.Branches[Ix(p)].Group = 2;
    }
    const std::vector<std::string> partners = RunMale(pair);
    EXPECT_EQ(Count(partners, "163"), 2);
    EXPECT_EQ(Count(partners, "164"), 0);
}

TEST(MaleMarriageRules, OnceRulesAddOneSentence) {
    // Rule 38: two 劫财 stems with 羊刃 on unfavourable branches.
    ContextFixture chart{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
    for (int p : {Y, H}) {
        chart.Results.Stems[Ix(p)].TenGod = 1;
        chart.Results.StarFlags[Ix(p)][SpiritStar::YangRen] = 1;
        chart.Results.Branches[Ix(p)].FavourClass = 1;
    }
    EXPECT_EQ(Count(RunMale(chart), "38"), 1);
}

}  // namespace
}  // namespace qorvel
