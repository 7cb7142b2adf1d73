/*
 * Builds the occupation section's table of 48 numbered rows and runs it on a chart, each row
 * testing `ChartFacts` and adding its sentence from the occupation bank when it holds. The helpers
 * above the table answer questions across the four pillars, such as whether any stem has a given
 * ten god, how many distinct named branches occur, or which ten gods rank strongest. `Rows()`
 * pairs each rule with a flag: flagged rows are tested pillar by pillar and speak at the first
 * match; the others are plain chart-wide tests. `RuleTable()` copies the rules in the same order,
 * so index i names the same row in both lists, and `RunOccupationRules` walks them in that order
 * through one `RuleRun` bound to the bank.
 */
#include "topics/occupation_rules.h"

#include <array>
#include <initializer_list>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/chart_facts.h"
#include "platform/num_util.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"

namespace qorvel::topics {
namespace {

using judgement::ChartFacts;
using judgement::D;
using judgement::H;
using judgement::kPillars;
using judgement::M;
using judgement::Rule;
using judgement::RuleClass;
using judgement::RuleRun;
using judgement::RuleSite;
using judgement::Y;

constexpr RuleClass N = RuleClass::Neutral;
constexpr RuleClass F = RuleClass::Good;
constexpr RuleClass U = RuleClass::Bad;

// Gives 50 keys: [1.1] and [1.2], [2] to [35], [36.1] and [36.2], then [37] to [48]. Rows 1 and 36
// each choose between two sentences, so each has two keys.
std::vector<std::string> OccupationKeys() {
    std::vector<std::string> keys{"[1.1]", "[1.2]"};
    for (int n = 2; n <= 35; ++n) keys.push_back("[" + std::to_string(n) + "]");
    keys.insert(keys.end(), {"[36.1]", "[36.2]"});
    for (int n = 37; n <= 48; ++n) keys.push_back("[" + std::to_string(n) + "]");
    return keys;
}

// Ties the occupation bank to the section keys above, so the text-completeness check can look for
// each key.
QORVEL_TEXT_USES(kOccupationTexts, ResourceSections(std::string(kOccupationBank), OccupationKeys()));

// Stem and branch indexes as the rows name them.
enum : int { Gui = 0, Jia = 1, Bing = 3, Ding = 4, Ji = 6, Geng = 7, Xin = 8 };
// These follow the header's indexing, 0 亥, 1 子 .. 11 戌; the stems likewise start at 0 癸, 1 甲.
enum : int { Hai = 0, Zi = 1, Yin = 3, Mao = 4, Chen = 5, Si = 6, Wu = 7, Wei = 8, Shen = 9, You = 10, Xu = 11 };

bool AnyStemTG(const ChartFacts& f, int x) {
    for (int p : kPillars)
        if (f.StemTG(p) == x) return true;
    return false;
}
bool AnyStemGroup(const ChartFacts& f, int g) {
    for (int p : kPillars)
        if (f.StemGroup(p) == g) return true;
    return false;
}
bool AnyBranchGroup(const ChartFacts& f, int g) {
    for (int p : kPillars)
        if (f.BranchGroup(p) == g) return true;
    return false;
}
bool AnyStem(const ChartFacts& f, int s) { return f.NStem(s) > 0; }
bool AnyBranch(const ChartFacts& f, int b) { return f.NBranch(b) > 0; }
// How many of the named stems / branches occur among the four.
int StemKinds(const ChartFacts& f, std::initializer_list<int> stems) {
    int n = 0;
    for (int s : stems) n += AnyStem(f, s) ? 1 : 0;
    return n;
}
int BranchKinds(const ChartFacts& f, std::initializer_list<int> branches) {
    int n = 0;
    for (int b : branches) n += AnyBranch(f, b) ? 1 : 0;
    return n;
}
// Reads the pillar's stored sexagenary number; `AnyPillar` reduces it with `FloorMod` so the
// comparison works in 0..59.
int Pillar(const ChartFacts& f, int p) { return f.Results().Pillars[static_cast<size_t>(p)]; }
bool AnyPillar(const ChartFacts& f, int number) {
    for (int p : kPillars)
        if (FloorMod(Pillar(f, p), 60) == number) return true;
    return false;
}
// Both ten gods x and y score below both ten gods a and b.
bool BothBelow(const ChartFacts& f, int x, int y, int a, int b) {
    // All four comparisons are strict, so a tie with either a or b fails the test.
    return f.TL(x) < f.TL(a) && f.TL(x) < f.TL(b) && f.TL(y) < f.TL(a) && f.TL(y) < f.TL(b);
}
// Ten god x is among the last `last` entries of the score order.
bool AmongStrongest(const ChartFacts& f, int x, int last) {
    // The ranking runs from weakest to strongest. With ten entries and last = 4, indexes 6 to 9
    // are checked.
    const auto& order = f.Results().TenGodRanking;
    for (size_t i = order.size() - static_cast<size_t>(last); i < order.size(); ++i)
        if (order[i] == x) return true;
    return false;
}
// Only seasons 0 and 1 count as strong.
bool Strong(const ChartFacts& f, int p) { return f.BranchSeason(p) == 0 || f.BranchSeason(p) == 1; }

// Rows 27 and 28: t = 4 + the hidden stems of the four branches; the items
// are the counts over the year, month and hour stems and every hidden stem.
int CountedPlaces(const ChartFacts& f) {
    // A negative hidden ten god marks an empty slot and is not counted. Branches holding 1, 3, 2
    // and 3 hidden stems give t = 4 + 9 = 13.
    int t = 4;
    for (int p : kPillars)
        for (int16_t g : f.Results().Branches[static_cast<size_t>(p)].HiddenTenGods) t += g >= 0 ? 1 : 0;
    return t;
}
int Items(const ChartFacts& f, std::initializer_list<int> gods) {
    int n = 0;
    // `NTGAll` counts a ten god over every place, so one god appearing in several places adds each
    // time.
    for (int g : gods) n += f.NTGAll(g);
    return n;
}

// Row 13: from the first pillar with 驿马, its branch's group g and u = g + 4.
bool WealthAndRankMeetHorse(const ChartFacts& f) {
    // Only the first pillar carrying 驿马 decides: the loop returns at that pillar whatever the
    // outcome.
    for (int p : kPillars) {
        if (!f.Star(p, SpiritStar::YiMa)) continue;
        // (g + 4) mod 5 is the group just before g: group 0 gives u = 4, group 3 gives u = 2.
        const int u = FloorMod(f.BranchGroup(p) + 4, 5);
        if (u == 2 && (AnyStemGroup(f, 2) || AnyBranchGroup(f, 2))) return true;
        for (int q : kPillars)
            if (f.Star(q, SpiritStar::LuShen) && f.BranchGroup(q) == u) return true;
        return false;
    }
    return false;
}

// Row 20: exactly one neighbouring branch pair is 戌 and 亥.
bool OneXuHaiPair(const ChartFacts& f) {
    int n = 0;
    // Only neighbouring pairs count, in either order. 戌 亥 戌 on year, month and day makes two
    // pairs, so the row fails.
    for (const auto& [a, b] : {std::pair{Y, M}, std::pair{M, D}, std::pair{D, H}}) {
        const int x = f.Branch(a), y = f.Branch(b);
        n += ((x == Xu && y == Hai) || (x == Hai && y == Xu)) ? 1 : 0;
    }
    return n == 1;
}

// Row 38: (Y, M) or (M, H) holds one stem of 官杀 and one of 印星.
bool OfficerSealPair(const ChartFacts& f) {
    // Only year–month and month–hour are tried; the month–day pair is not.
    for (const auto& [a, b] : {std::pair{Y, M}, std::pair{M, H}}) {
        const int x = f.StemGroup(a), y = f.StemGroup(b);
        if ((x == 3 && y == 4) || (x == 4 && y == 3)) return true;
    }
    return false;
}

bool OnVoidBranch(const ChartFacts& f, int p) {
    const auto& v = f.Results().VoidBranches;
    // A pillar is on a void branch when its branch equals either of the chart's two void branches.
    return f.Branch(p) == v[0] || f.Branch(p) == v[1];
}

using Test = bool (*)(const ChartFacts&);
using SiteTest = bool (*)(const ChartFacts&, int);
Rule R(std::string_view number, RuleClass cls, Test test) {
    // The test ignores the site, so a plain row is judged once for the whole chart.
    return Rule{number, cls, [test](const ChartFacts& f, const RuleSite&) { return test(f); }, {}, true, {}, 0};
}
// A once-row: tested at each pillar, it speaks at the first that meets it.
Rule Once(std::string_view number, RuleClass cls, SiteTest test) {
    return Rule{number, cls, [test](const ChartFacts& f, const RuleSite& s) { return test(f, s.pillar); }, {}, true,
                {},     0};
}

// How each row runs: a plain test, or once over the pillars.
struct Row {
    // The rule and its flag stay together here so that the pillar flag and the rule's position
    // cannot drift apart.
    Rule rule;
    bool pillars = false;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows{
        {Rule{"1",
              N,
              {},
              {},
              true,
              [](const ChartFacts& f, const RuleSite&) {
                  // Row 1 is silent when GL(2) is below zero. Otherwise it picks text 1 when TS(5)
                  // exceeds TS(4); on a tie it picks text 2.
                  if (f.GL(2) < 0) return 0;
                  return f.TS(5) > f.TS(4) ? 1 : 2;
              },
              2}},
        {R("2", N, [](const ChartFacts& f) { return f.GL(3) < 0 && f.GL(4) < 0 && BothBelow(f, 2, 5, 3, 4); })},
        {R("3", N, [](const ChartFacts& f) { return f.GL(3) < 0 && f.GL(4) < 0 && BothBelow(f, 3, 5, 2, 4); })},
        {R("4", N, [](const ChartFacts& f) { return AnyStemGroup(f, 2) && f.AnyStar(SpiritStar::YiMa); })},
        {R("5", N, [](const ChartFacts& f) { return AmongStrongest(f, 4, 4) && AmongStrongest(f, 6, 4); })},
        {R("6", N,
           [](const ChartFacts& f) {
               // Needs element 3 or 4 at rank 4 and element 0 or 1 at rank 1.
               return (f.ElemRank(3) == 4 || f.ElemRank(4) == 4) && (f.ElemRank(0) == 1 || f.ElemRank(1) == 1);
           })},
        {R("7", N,
           [](const ChartFacts& f) {
               return AnyStem(f, Jia) && AnyStem(f, Geng) && AnyBranch(f, Yin) && AnyBranch(f, Shen);
           })},
        {R("8", N,
           [](const ChartFacts& f) {
               const auto jiaJi = [](int s) { return s == Jia || s == Ji; };
               int n = 0;
               for (int p : kPillars) {
                   const int b = f.Branch(p);
                   // Pillars are counted, not kinds, so two 寅 branches already give n = 2.
                   n += (b == Hai || b == Yin || b == Mao || b == Wei) ? 1 : 0;
               }
               return jiaJi(f.Stem(Y)) && jiaJi(f.DayStem()) && n > 1;
           })},
        {R("9", N,
           [](const ChartFacts& f) {
               return StemKinds(f, {Xin, Ding, Ji}) >= 2 && BranchKinds(f, {You, Hai, Wei}) >= 2;
           })},
        {R("10", F,
           [](const ChartFacts& f) {
               for (int p : kPillars)
                   if ((f.StemGroup(p) == 2 || f.BranchGroup(p) == 2) && f.Star(p, SpiritStar::YiMa)) return true;
               return false;
           })},
        {R("11", F, [](const ChartFacts& f) { return AnyStemTG(f, 1) && AnyStemTG(f, 5) && f.Wanted(0); })},
        {R("12", F, [](const ChartFacts& f) { return f.GC(2) > 2 && f.Results().TombGroupCounts[2] > 0; })},
        {R("13", F, WealthAndRankMeetHorse)},
        {R("14", U,
           [](const ChartFacts& f) {
               bool dingRen = false;
               // Any pillar whose `StemComb` is 4 sets the flag; a 癸 stem anywhere completes the
               // row.
               for (int p : kPillars) dingRen = dingRen || f.StemComb(p) == 4;
               return dingRen && AnyStem(f, Gui);
           })},
        {R("15", N, [](const ChartFacts& f) { return f.Female() && BothBelow(f, 7, 9, 3, 4); })},
        {Once("16", F,
              [](const ChartFacts& f, int p) { return f.GC(0) > 2 && f.Star(p, SpiritStar::HuaGai) && f.IsVoid(p); }),
         true},
        {R("17", F,
           [](const ChartFacts& f) {
               return BranchKinds(f, {Zi, Wu, Mao, You}) > 0 && AnyStemTG(f, 3) && AnyStemTG(f, 8);
           })},
        {R("18", N,
           [](const ChartFacts& f) { return f.AnyStar(SpiritStar::HuaGai) && AnyStemTG(f, 3) && AnyStemTG(f, 2); })},
        {R("19", N,
           [](const ChartFacts& f) {
               return BranchKinds(f, {Chen, Si, Xu, Hai}) >= 2 && AnyStem(f, Bing) && AnyStem(f, Xin);
           })},
        {R("20", N,
           [](const ChartFacts& f) {
               // Pillar number 57 must appear, plus either exactly one 戌亥 neighbour pair or any of
               // the numbers 30, 52 or 23.
               return AnyPillar(f, 57) && (OneXuHaiPair(f) || AnyPillar(f, 30) || AnyPillar(f, 52) || AnyPillar(f, 23));
           })},
        {R("21", N, [](const ChartFacts& f) { return f.Grade() > 3 && f.TC(3) > 2; })},
        {R("22", N, [](const ChartFacts& f) { return f.GL(1) > 0 || f.TC(3) > 2; })},
        {R("23", N, [](const ChartFacts& f) { return f.GC(0) > 2 && f.GL(3) < -1; })},
        {R("24", N, [](const ChartFacts& f) { return f.NGroupAll(3) == 0; })},
        {R("25", N, [](const ChartFacts& f) { return f.TL(4) < 0 && f.TL(5) > 1 && f.GL(1) < f.GL(3); })},
        {R("26", N, [](const ChartFacts& f) { return f.GL(3) < f.GL(1); })},
        {R("27", F,
           [](const ChartFacts& f) {
               // Compares the items of the five named ten gods with the places from
               // `CountedPlaces`. For example, 9 items over 13 places gives 900 / 13 = 69, which
               // passes.
               return MoreThanTwoThirds(Items(f, {2, 9, 0, 5, 7}), CountedPlaces(f));
           })},
        {R("28", F,
           [](const ChartFacts& f) {
               return MoreThanTwoThirds(Items(f, {3, 1, 8, 6}), CountedPlaces(f));
           })},
        {R("29", N,
           [](const ChartFacts& f) {
               return BranchKinds(f, {Chen, Si, Xu, Hai}) >= 2;
           })},
        {Once("30", N, [](const ChartFacts& f, int p) { return f.Star(p, SpiritStar::TianYiDoctor) && Strong(f, p); }),
         true},
        {R("31", N,
           [](const ChartFacts& f) { return (AnyStemTG(f, 2) && AnyStemTG(f, 6)) || (f.TL(2) > 0 && f.TL(6) > 0); })},
        {R("32", N,
           [](const ChartFacts& f) { return (AnyStemTG(f, 3) && AnyStemTG(f, 6)) || (f.TL(3) > 0 && f.TL(6) > 0); })},
        {R("33", F, [](const ChartFacts& f) { return f.NComb() > 2; })},
        {R("34", N, [](const ChartFacts& f) { return f.GL(4) > 1 && f.GL(1) < 0; })},
        {R("35", N, [](const ChartFacts& f) { return f.GL(1) > 1 && f.GL(0) < 0 && f.GL(2) < 0; })},
        // The degree's scale is not monotonic: 6 从弱 counts as above 3.
        {Rule{"36",
              N,
              {},
              {},
              true,
              [](const ChartFacts& f, const RuleSite&) {
                  // Silent unless both hold; then it picks text 1 when any stem is in group 4,
                  // else text 2.
                  if (!(f.Degree() > 3 && f.GL(3) > 1)) return 0;
                  return AnyStemGroup(f, 4) ? 1 : 2;
              },
              2}},
        {R("37", N, [](const ChartFacts& f) { return f.StemElement(D) == 0; })},
        {Once("38", N,
              [](const ChartFacts& f, int p) {
                  // `OfficerSealPair` is chart-wide, so it is the same at every pillar; the first
                  // pillar with 驿马 and a clash of 0 or more decides.
                  return OfficerSealPair(f) && f.Star(p, SpiritStar::YiMa) && f.Clash(p) >= 0;
              }),
         true},
        {R("39", N, [](const ChartFacts& f) { return f.NElem(0) + f.NElem(3) > 4; })},
        {R("40", N,
           [](const ChartFacts& f) {
               // Both lookups return -1 when the pair forms no clash or six-combination.
               return BranchClash(f.Branch(Y), f.Branch(M)) != -1 && SixCombination(f.Branch(D), f.Branch(H)) != -1;
           })},
        {R("41", N, [](const ChartFacts& f) { return f.Degree() > 3 && f.AnyStar(SpiritStar::YiMa); })},
        {Once("42", U,
              [](const ChartFacts& f, int p) {
                  // The pillar must stand apart: its branch takes part in no clash,
                  // six-combination, trine, half combination or assembly, each of which reads
                  // below zero when absent.
                  return f.StemTG(p) == 6 && OnVoidBranch(f, p) && f.Clash(p) < 0 && f.Six(p) < 0 && f.Trine(p) < 0 &&
                         f.Half(p) < 0 && f.Assembly(p) < 0;
              }),
         true},
        {Once("43", N, [](const ChartFacts& f, int p) { return f.Star(p, SpiritStar::YiMa) && Strong(f, p); }), true},
        {R("44", N, [](const ChartFacts& f) { return f.Star(H, SpiritStar::YiMa) && f.Branch(H) == Yin; })},
        {R("45", U,
           [](const ChartFacts& f) {
               const int mb = f.Branch(M);
               // Day pillar number 16 with the month branch 申, 酉 or 戌.
               return FloorMod(Pillar(f, D), 60) == 16 && (mb == Shen || mb == You || mb == Xu);
           })},
        {R("46", U, [](const ChartFacts& f) { return AnyStemGroup(f, 0) && AnyStemTG(f, 5); })},
        {Once("47", U, [](const ChartFacts& f, int p) { return f.StemTG(p) == 5 && f.Star(p, SpiritStar::YangRen); }),
         true},
        {R("48", U, [](const ChartFacts& f) { return f.GC(0) > 3 || (f.GC(0) >= 2 && f.GL(0) >= 2); })},
    };
    return rows;
}

const std::vector<Rule>& RuleTable() {
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> t;
        // Copies the rules into a contiguous vector so that a one-row span can be cut at the same
        // index as in `Rows()`.
        for (const Row& row : Rows()) t.push_back(row.rule);
        return t;
    }();
    return rules;
}

}  // namespace

// `places > 0` guards the division. Because the percentage is truncated, 2 of 3 gives 66 and
// passes, while 8 of 13 gives 61 and fails.
bool MoreThanTwoThirds(int items, int places) { return places > 0 && 100 * items / places > 65; }

std::span<const Rule> OccupationRules() { return RuleTable(); }

void RunOccupationRules(const ChartContext& chart, MExplainFilter& explain, std::vector<std::string>* trace) {
    const ChartFacts facts(chart);
    // The bank index is built on the first call and shared by every later run.
    static const judgement::BankIndex bank(TextResource::Named(kOccupationBank));
    RuleRun run(facts, explain, bank);
    const std::vector<Rule>& rules = RuleTable();
    const std::vector<Row>& rows = Rows();
    // Each row runs on its own, in table order, so sentences come out in row order. Flagged rows
    // use `RunFirstMatch`; the others pass a one-rule span to `RunList`.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].pillars)
            run.RunFirstMatch(rules[i]);
        else
            run.RunList(std::span<const Rule>(rules).subspan(i, 1));
    }
    // The trace is replaced by this run's trace, not appended to.
    if (trace != nullptr) *trace = run.Trace();
}

}  // namespace qorvel::topics
