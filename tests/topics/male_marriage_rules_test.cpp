#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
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

// One hand-worked chart per form of condition the list uses, each beside a
// near miss; stars, favour classes, levels and scores are stated where the
// pillars alone do not give them. Day master 甲 unless named: 戊己 wealth, 庚辛
// officers, 壬癸 seals.
TEST(MaleMarriageRules, ConditionFormsOnHandWorkedCharts) {
    using Facts = std::function<void(ContextFixture&)>;
    const auto star = [](int p, int s, Facts more = nullptr) {
        return [p, s, more](ContextFixture& c) {
            for (auto& row : c.Results.StarFlags) row.fill(0);
            c.Results.StarFlags[Ix(p)][static_cast<size_t>(s)] = 1;
            if (more) more(c);
        };
    };
    const auto branchClass = [](int p, int cls) {
        return [p, cls](ContextFixture& c) { c.Results.Branches[Ix(p)].FavourClass = static_cast<uint8_t>(cls); };
    };
    const auto wealthScore = [](int score) {
        return [score](ContextFixture& c) { c.Results.GroupScores[2] = static_cast<int16_t>(score); };
    };
    const auto officerGradePattern = [](std::array<int16_t, 4> patterns) {
        return [patterns](ContextFixture& c) {
            c.Results.StrengthLevel = 4;
            c.Results.MonthPatternList = patterns;
        };
    };
    const auto useful = [](int group) {
        return [group](ContextFixture& c) { c.Results.RoleGroups = {static_cast<uint8_t>(group), 0, 3, 2, 4}; };
    };
    const auto strongWealthStem = [](int killing) {
        return [killing](ContextFixture& c) {
            c.Results.StrengthLevel = 5;
            c.Results.TenGodScores[6] = static_cast<int16_t>(killing);
            c.Results.Stems[Ix(Y)].FavourClass = 0;
        };
    };
    const auto voidStems = [](std::vector<int> pillars) {
        return [pillars](ContextFixture& c) {
            for (auto& row : c.Results.StarFlags) row.fill(0);
            for (int p : pillars) c.Results.StarFlags[Ix(p)][SpiritStar::KongWang] = 1;
        };
    };
    const auto voidWealth = [](int wealthLevel) {
        return [wealthLevel](ContextFixture& c) {
            for (auto& b : c.Results.Branches) b.IsVoid = 0;
            c.Results.Branches[Ix(Y)].IsVoid = 1;
            c.Results.StrengthClass = 4;
            c.Results.GroupGrades[2] = static_cast<int16_t>(wealthLevel);
        };
    };
    const std::vector<MaleCase> cases{
        // A star on the day with the day branch's favour.
        {"2: 驿马 on a favourable day branch",
         P("甲子"),
         P("丙寅"),
         P("甲申"),
         P("丙寅"),
         star(D, SpiritStar::YiMa, branchClass(D, 0)),
         {"2"},
         {}},
        {"2: 驿马 on an unfavourable day branch",
         P("甲子"),
         P("丙寅"),
         P("甲申"),
         P("丙寅"),
         star(D, SpiritStar::YiMa, branchClass(D, 1)),
         {},
         {"2"}},
        // A named day pillar with its branch's favour.
        {"5: 丙子 favourable", P("甲子"), P("丙寅"), P("丙子"), P("丙申"), branchClass(D, 0), {"5"}, {}},
        {"5: 丙子 unfavourable", P("甲子"), P("丙寅"), P("丙子"), P("丙申"), branchClass(D, 1), {}, {"5"}},
        // The first pillar holding a star with its stem's ten god and a score: 禄神 on a 丁 (伤官) year.
        {"8: 禄神 on 丁, wealth at 90",
         P("丁卯"),
         P("丙寅"),
         P("甲子"),
         P("丁卯"),
         star(Y, SpiritStar::LuShen, wealthScore(90)),
         {"8"},
         {}},
        {"8: wealth at 89",
         P("丁卯"),
         P("丙寅"),
         P("甲子"),
         P("丁卯"),
         star(Y, SpiritStar::LuShen, wealthScore(89)),
         {},
         {"8"}},
        // Stem, main-qi and all-stem group counts: 壬 癸 seals over 子 亥, wealth only hidden (戊 in 寅).
        {"9: wealth hidden in 寅", P("壬子"), P("癸亥"), P("甲子"), P("丙寅"), nullptr, {"9"}, {}},
        {"9: no wealth anywhere", P("壬子"), P("癸亥"), P("甲子"), P("丙子"), nullptr, {}, {"9"}},
        // The day branch's ten god with the groups of its neighbours: a 戊子 day (子 is 正财),
        // a 辰 (比肩) hour against 寅 (七杀) neighbours.
        {"16: 辰 hour", P("甲子"), P("丙寅"), P("戊子"), P("丙辰"), nullptr, {"16"}, {}},
        {"16: 寅 month and hour", P("甲子"), P("丙寅"), P("戊子"), P("丙寅"), nullptr, {}, {"16"}},
        // The day branch free of every relation: 子 among 寅 branches, then clashed by a 午 hour.
        {"19: 子 untouched", P("甲寅"), P("丙寅"), P("戊子"), P("丙寅"), nullptr, {"19"}, {}},
        {"19: 子 clashed by 午", P("甲寅"), P("丙寅"), P("戊子"), P("戊午"), nullptr, {}, {"19"}},
        // The month patterns before their end mark: 正财 among them, a 辛 (正官) year, strong.
        {"23: 正财 pattern",
         P("辛未"),
         P("丙寅"),
         P("甲午"),
         P("丙寅"),
         officerGradePattern({5, -1, -1, -1}),
         {"23"},
         {}},
        {"23: 正财 after the end mark",
         P("辛未"),
         P("丙寅"),
         P("甲午"),
         P("丙寅"),
         officerGradePattern({4, -1, 5, -1}),
         {},
         {"23"}},
        // A stem's growth phase at its own branch: 戊 at 寅 is 长生, at 戌 墓.
        {"25: 戊寅", P("戊寅"), P("丙寅"), P("甲午"), P("丙寅"), nullptr, {"25"}, {}},
        {"25: 戊戌", P("戊戌"), P("丙寅"), P("甲午"), P("丙寅"), nullptr, {}, {"25"}},
        // The stored phase of a stem: 己 (正财) at 丑 is 墓, at 巳 帝旺.
        {"31: 己丑", P("己丑"), P("丙寅"), P("甲午"), P("丙寅"), nullptr, {"31"}, {}},
        {"31: 己巳", P("己巳"), P("丙寅"), P("甲午"), P("丙寅"), nullptr, {}, {"31"}},
        // A wanted group with a star: the day's 午 (伤官) and 天德.
        {"26: output wanted",
         P("甲子"),
         P("丙寅"),
         P("甲午"),
         P("丙寅"),
         star(D, SpiritStar::TianDe, useful(1)),
         {"26"},
         {}},
        {"26: seals wanted",
         P("甲子"),
         P("丙寅"),
         P("甲午"),
         P("丙寅"),
         star(D, SpiritStar::TianDe, useful(4)),
         {},
         {"26"}},
        // The hidden groups of a branch: 巳 holds 丙 戊 庚 (output, wealth, officer).
        {"35: 巳 month favourable", P("甲子"), P("己巳"), P("甲午"), P("丙寅"), branchClass(M, 0), {"35"}, {}},
        {"35: 巳 month unfavourable", P("甲子"), P("己巳"), P("甲午"), P("丙寅"), branchClass(M, 1), {}, {"35"}},
        // A stem pass with scores: 戊 (偏财) on the year, strong, 七杀 weak.
        {"56: 七杀 at 10", P("戊辰"), P("丙寅"), P("甲午"), P("丙寅"), strongWealthStem(10), {"56"}, {}},
        {"56: 七杀 at 20", P("戊辰"), P("丙寅"), P("甲午"), P("丙寅"), strongWealthStem(20), {}, {"56"}},
        // Counters over the pillars: a void wealth stem and a void 正官 stem, neither clashed.
        {"67: void 戊 and void 辛", P("戊辰"), P("辛未"), P("甲午"), P("丙寅"), voidStems({Y, M}), {"67"}, {}},
        {"67: only 戊 void", P("戊辰"), P("辛未"), P("甲午"), P("丙寅"), voidStems({Y}), {}, {"67"}},
        // The year branch's meeting code: 辰 戌 丑 未 all present.
        {"68: four storehouses", P("甲辰"), P("甲戌"), P("乙丑"), P("癸未"), nullptr, {"68"}, {}},
        {"68: 酉 for 未", P("甲辰"), P("甲戌"), P("乙丑"), P("乙酉"), nullptr, {}, {"68"}},
        // Day and hour branches clash.
        {"72: 午 day, 子 hour", P("甲子"), P("丙寅"), P("甲午"), P("丙子"), nullptr, {"72"}, {}},
        {"72: 午 day, 寅 hour", P("甲子"), P("丙寅"), P("甲午"), P("丙寅"), nullptr, {}, {"72"}},
        // Two pillars alike by number, four branches alike.
        {"109: 甲子 year and day", P("甲子"), P("丙寅"), P("甲子"), P("丙寅"), nullptr, {"109"}, {}},
        {"109: 甲午 day", P("甲子"), P("丙寅"), P("甲午"), P("丙寅"), nullptr, {}, {"109"}},
        {"115: four 子", P("甲子"), P("丙子"), P("甲子"), P("甲子"), nullptr, {"115"}, {}},
        {"115: three 子", P("甲子"), P("丙子"), P("甲子"), P("丙寅"), nullptr, {}, {"115"}},
        // Neighbouring branches by group: 寅 (比劫) beside 辰 (偏财).
        {"128: 寅 month, 辰 day", P("甲子"), P("丙寅"), P("甲辰"), P("丙寅"), nullptr, {"128"}, {}},
        {"128: no such neighbours", P("甲子"), P("丙寅"), P("甲午"), P("戊辰"), nullptr, {}, {"128"}},
        // A named branch of a group, counted: a 壬 day with two 巳 (偏财).
        {"131: two 巳", P("甲子"), P("己巳"), P("壬午"), P("乙巳"), nullptr, {"131"}, {}},
        {"131: one 巳", P("甲子"), P("己巳"), P("壬午"), P("丙午"), nullptr, {}, {"131"}},
        // Void positions with the degree and a group level: 戊 over the void year branch.
        {"148: wealth level -1", P("戊子"), P("丙寅"), P("甲午"), P("丙寅"), voidWealth(-1), {"148"}, {}},
        {"148: wealth level 0", P("戊子"), P("丙寅"), P("甲午"), P("丙寅"), voidWealth(0), {}, {"148"}},
        // No wealth: 羊刃 on the month, whose 卯 clashes the 酉 day (a 乙 day; wealth 戊己).
        {"160: the month's blade clashes the day",
         P("甲子"),
         P("乙卯"),
         P("乙酉"),
         P("丙子"),
         star(M, SpiritStar::YangRen),
         {"160"},
         {}},
        {"160: the hour's blade does not",
         P("甲子"),
         P("乙卯"),
         P("乙酉"),
         P("丙子"),
         star(H, SpiritStar::YangRen),
         {},
         {"160"}},
        // The day branch against the year branch: 寅 is the 丧门 of a 子 year.
        {"172: 寅 day in a 子 year", P("甲子"), P("丙寅"), P("甲寅"), P("丙寅"), nullptr, {"172"}, {}},
        {"172: 午 day in a 子 year", P("甲子"), P("丙寅"), P("甲午"), P("丙寅"), nullptr, {}, {"172"}},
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
