/*
 * Builds the quick judgements section from two ordered rule lists over a chart's facts. Each rule
 * is either a test whose truth adds its sentence, or a choice whose picker returns a sentence
 * number, with 0 for none. The pillar list (blocks A to G) judges stems, branches, clashes, counts
 * and ten gods; the strength list (I1 to I19) judges grade, role elements, strengths and the life
 * palace. WriteQuickJudgements clears the collector, writes the heading, runs the pillar list,
 * adds the four ancestral grave sentences, then runs the strength list, so the output follows that
 * order. The bank keys of the plain rules and count sayings are built from the lists themselves.
 */
#include "topics/quick_judgements.h"

#include <array>
#include <initializer_list>

#include "chartdata/chart_settings.h"
#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/chart_facts.h"
#include "judgement/explain_filter.h"
#include "judgement/section_frame.h"
#include "platform/num_util.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"
#include "topics/ancestral_graves.h"

namespace qorvel::topics {
namespace {

using judgement::ChartFacts;
using judgement::D;
using judgement::H;
using judgement::kPillars;
using judgement::M;
using judgement::Rule;
using judgement::RuleClass;
using judgement::RuleSite;
using judgement::Y;

// Rule classes in one letter so the lists stay compact: N neutral, F good, U bad.
constexpr RuleClass N = RuleClass::Neutral;
constexpr RuleClass F = RuleClass::Good;
constexpr RuleClass U = RuleClass::Bad;

// Element codes, stems (0 = 癸) and branches (0 = 亥) by name.
enum : int { kWater = 0, kWood = 1, kFire = 2, kEarth = 3, kMetal = 4 };
// Stem codes run 癸 0, 甲 1 … 壬 9; kNobleman is indexed by the day stem in this same order.
enum : int { sGui, sJia, sYi, sBing, sDing, sWu, sJi, sGeng, sXin, sRen };
// Branch codes run 亥 0, 子 1 … 戌 11, which is why Frame can use branch mod 4 and E1 can test the
// range 卯..申 (4..9).
enum : int { bHai, bZi, bChou, bYin, bMao, bChen, bSi, bWu, bWei, bShen, bYou, bXu };

// The choices' sentences; the plain rules' and the count sayings' keys are
// declared from the rule lists below.
QORVEL_TEXT_USES(kQuickChoiceTexts,
                 ResourceSections(std::string(kQuickBank),
                                  {"[B.1]", "[B.2]", "[B.3]", "[B.4]", "[B.5]", "[B.6]", "[B.7]", "[B.8]", "[B.9]"}),
                 ResourceSections(std::string(kQuickBank), {"[G10.1]", "[G10.2]", "[G10.3]", "[G10.4]", "[G10.5]",
                                                            "[G10.6]", "[G10.7]", "[G10.8]", "[G10.9]", "[G10.10]"}));

using Test = bool (*)(const ChartFacts&);
// Wraps a plain test into a rule whose condition sees only the facts and ignores the rule site; it
// carries no picker and zero choices.
Rule R(std::string_view number, RuleClass cls, Test test) {
    return Rule{number, cls, [test](const ChartFacts& f, const RuleSite&) { return test(f); }, {}, true, {}, 0};
}
using Pick = int (*)(const ChartFacts&);
// A choice rule has no test; its picker's result selects the sentence. The pickers here return 0
// when nothing matches and 1..choices otherwise.
Rule Choice(std::string_view number, RuleClass cls, int choices, Pick pick) {
    return Rule{number, cls, {}, {}, true, [pick](const ChartFacts& f, const RuleSite&) { return pick(f); }, choices};
}

// Stops at the first pillar for which pred holds; false when none does.
template <typename Pred>
bool AnyPillar(Pred pred) {
    for (int p : kPillars)
        if (pred(p)) return true;
    return false;
}
// Counts the pillars for which pred holds, 0 to the number of pillars.
template <typename Pred>
int CountPillars(Pred pred) {
    int n = 0;
    for (int p : kPillars) n += pred(p) ? 1 : 0;
    return n;
}
// True when some pillar's clash code equals code; C1 to C6 test the codes 0 to 5 one by one.
bool AnyClash(const ChartFacts& f, int code) {
    return AnyPillar([&](int p) { return f.Clash(p) == code; });
}
// Linear membership test; an empty set gives false.
bool In(int x, std::initializer_list<int> set) {
    for (int v : set)
        if (v == x) return true;
    return false;
}
// Shorthands for NStem and NBranch, the values the rules compare with 3, 2 or above 0.
int S(const ChartFacts& f, int s) { return f.NStem(s); }
int Z(const ChartFacts& f, int b) { return f.NBranch(b); }
// The element stored at a role place of the results, e.g. the unfavourable element.
int Role(const ChartFacts& f, int place) { return f.Results().RoleElements[static_cast<size_t>(place)]; }
// Water is the unfavourable or the enemy element; G6 and I5 require it.
bool WaterUnwanted(const ChartFacts& f) {
    return Role(f, RolePos::Unfavourable) == kWater || Role(f, RolePos::Enemy) == kWater;
}
// The life palace wrapped into 0..11 so that a negative value still names a branch: −1 becomes 11,
// 戌.
int Lp(const ChartFacts& f) { return FloorMod(f.Results().LifePalace, 12); }
// The element of a pillar's stem, the element of its branch.
int SE(const ChartFacts& f, int p) { return StemElement(f.Stem(p)); }
int BE(const ChartFacts& f, int p) { return BranchElement(f.Branch(p)); }
// Stems "clash" ((a − b) mod 10 is 4 or 6) and branches clash: 天克地冲.
bool HeavenEarthClash(const ChartFacts& f, int p, int q) {
    // Example: 甲 (1) and 庚 (7) give (1 − 7) mod 10 = 4; with 子 (1) and 午 (7), (1 − 7) mod 12 = 6,
    // so 甲子 against 庚午 holds.
    const int s = FloorMod(f.Stem(p) - f.Stem(q), 10);
    return (s == 4 || s == 6) && FloorMod(f.Branch(p) - f.Branch(q), 12) == 6;
}
// Branch b and the life palace clash or stand in the 子卯 punishment.
bool PunishesOrClashesPalace(int b, int palace) {
    // The first test is the clash, six branches apart: 子 (1) against a palace of 午 (7) gives 6.
    return FloorMod(b - palace, 12) == 6 || BranchPunishment(b, palace) == 1;
}
// The frame of a branch as branch mod 4: 亥卯未 0, 申子辰 1, 巳酉丑 2, 寅午戌 3.
int Frame(int b) { return FloorMod(b, 4); }
// Two branches per frame, indexed by the day branch's frame in I13: a day 卯 (4, frame 0) gives 申
// and 寅.
constexpr std::array<std::array<int, 2>, 4> kRobberyAndLoss{{{bShen, bYin}, {bSi, bHai}, {bYin, bShen}, {bHai, bSi}}};
// One branch per frame, used by I14: a day 子 (1, frame 1) gives 酉.
constexpr std::array<int, 4> kPeach{bZi, bYou, bWu, bMao};
// The 天乙 branches of each day stem (癸 first).
constexpr std::array<std::array<int, 2>, 10> kNobleman{{{bMao, bSi},
                                                        {bChou, bWei},
                                                        {bZi, bShen},
                                                        {bHai, bYou},
                                                        {bHai, bYou},
                                                        {bChou, bWei},
                                                        {bZi, bShen},
                                                        {bYin, bWu},
                                                        {bYin, bWu},
                                                        {bMao, bSi}}};

// Block B: the day and hour branch pairs, in the order of the bank's B.1 .. B.9.
constexpr std::array<std::array<int, 2>, 9> kDayHourPairs{{{bYin, bShen},
                                                           {bShen, bZi},
                                                           {bWu, bZi},
                                                           {bZi, bWu},
                                                           {bYou, bMao},
                                                           {bXu, bChen},
                                                           {bSi, bHai},
                                                           {bChou, bWei},
                                                           {bChen, bXu}}};
// Returns the 1-based index of the first pair equal to the day and hour branches, or 0: day 申 with
// hour 子 gives 2, sentence B.2.
int DayHourPair(const ChartFacts& f) {
    for (size_t i = 0; i < kDayHourPairs.size(); ++i)
        if (f.Branch(D) == kDayHourPairs[i][0] && f.Branch(H) == kDayHourPairs[i][1]) return static_cast<int>(i) + 1;
    return 0;
}

// Block F: the saying of a ten god's count 1..7; 偏财 for a male chart only, the
// 正财 sayings of the counts 2 and 3 too.
template <int kTenGod>
int CountSaying(const ChartFacts& f) {
    // The count of ten god kTenGod on the chart, which selects the saying of that number.
    const int n = f.NTG(kTenGod);
    // A count of 0, or above 7, has no saying, so the choice adds nothing.
    if (n < 1 || n > 7) return 0;
    if (kTenGod == 4 && !f.Male()) return 0;
    // Example: a female chart with two 正财 gets no saying, while one with four gets saying 4.
    if (kTenGod == 5 && (n == 2 || n == 3) && !f.Male()) return 0;
    return n;
}

// Block G10: the verse of four identical pillars, by stem and branch.
constexpr std::array<std::array<int, 2>, 10> kVersePillars{{{sJi, bSi},
                                                            {sJia, bXu},
                                                            {sGeng, bChen},
                                                            {sYi, bYou},
                                                            {sXin, bMao},
                                                            {sBing, bShen},
                                                            {sRen, bYin},
                                                            {sGui, bMao},
                                                            {sDing, bWei},
                                                            {sWu, bWu}}};
// Only a chart with four equal pillars has a verse; the year pillar then picks its line from the
// table, 1-based.
int FourPillarVerse(const ChartFacts& f) {
    const auto& p = f.Results().Pillars;
    // Whole pillars are compared; one differing pillar gives 0. Four 甲戌 pillars give 2, sentence
    // G10.2.
    if (!(p[0] == p[1] && p[1] == p[2] && p[2] == p[3])) return 0;
    for (size_t i = 0; i < kVersePillars.size(); ++i)
        if (f.Stem(Y) == kVersePillars[i][0] && f.Branch(Y) == kVersePillars[i][1]) return static_cast<int>(i) + 1;
    return 0;
}

// E4 and E5: pillars whose stem element stands at difference d to its branch
// element ((stem element − branch element) mod 5).
int PillarsAtDifference(const ChartFacts& f, int d) {
    // Example: a fire stem (2) on a water branch (0) gives (2 − 0) mod 5 = 2 and counts for E5; E4
    // and E5 need exactly three such pillars.
    return CountPillars([&](int p) { return FloorMod(SE(f, p) - BE(f, p), 5) == d; });
}

// The list is built once, on the first call, and kept for the program's life, so the spans
// QuickPillarRules returns and the key list below stay valid; its order is the run order.
const std::vector<Rule>& PillarRules() {
    static const std::vector<Rule> rules{
        // Block A.
        R("A1", U, [](const ChartFacts& f) { return S(f, f.Stem(Y)) == 4; }),
        R("A2", U, [](const ChartFacts& f) { return f.Male() && f.Branch(H) == FloorMod(f.Branch(D) + 6, 12); }),
        // Block B.
        Choice("B", U, 9, DayHourPair),
        // Block C.
        R("C1", U, [](const ChartFacts& f) { return AnyClash(f, 0); }),
        R("C2", U, [](const ChartFacts& f) { return AnyClash(f, 1); }),
        R("C3", U, [](const ChartFacts& f) { return AnyClash(f, 2); }),
        R("C4", U, [](const ChartFacts& f) { return AnyClash(f, 3); }),
        R("C5", U, [](const ChartFacts& f) { return AnyClash(f, 4); }),
        R("C6", U, [](const ChartFacts& f) { return AnyClash(f, 5); }),
        R("C7", U, [](const ChartFacts& f) { return AnyPillar([&](int p) { return f.TriPunish(p) == 3; }); }),
        R("C8", U, [](const ChartFacts& f) { return f.Branch(D) == bMao && f.Branch(H) == bChen; }),
        R("C9", N,
          [](const ChartFacts& f) {
              // A negative code means the day stem forms no combination, and the rule fails; code
              // 0 turns into fire (2), so a fire month branch also fails it.
              const int code = f.StemComb(D);
              // The element the combination turns into: 0 火, 1 土, 2 金, 3 水, 4 木.
              return code >= 0 && FloorMod(code + 2, 5) != BE(f, M);
          }),
        // Block D.
        R("D1", F, [](const ChartFacts& f) { return S(f, sJia) == 3; }),
        R("D2", N, [](const ChartFacts& f) { return S(f, sRen) == 3; }),
        R("D3", N, [](const ChartFacts& f) { return S(f, sWu) == 3; }),
        R("D4", N, [](const ChartFacts& f) { return S(f, sJi) == 3; }),
        R("D5", U, [](const ChartFacts& f) { return S(f, sDing) == 3; }),
        R("D6", F, [](const ChartFacts& f) { return S(f, sGeng) == 3; }),
        R("D7", U, [](const ChartFacts& f) { return S(f, sBing) == 3; }),
        R("D8", N, [](const ChartFacts& f) { return S(f, sBing) == 2 && S(f, sGeng) == 2; }),
        R("D9", N, [](const ChartFacts& f) { return S(f, sRen) == 2 && S(f, sXin) == 2; }),
        R("D10", N, [](const ChartFacts& f) { return Z(f, bZi) == 3; }),
        R("D11", N, [](const ChartFacts& f) { return f.Male() && Z(f, bChou) == 3; }),
        R("D12", U, [](const ChartFacts& f) { return Z(f, bYin) == 3; }),
        R("D13", U, [](const ChartFacts& f) { return f.Male() && Z(f, bWu) == 3; }),
        R("D14", U, [](const ChartFacts& f) { return Z(f, bHai) == 3; }),
        R("D15", U, [](const ChartFacts& f) { return f.Female() && Z(f, bYou) == 3; }),
        R("D16", U, [](const ChartFacts& f) { return Z(f, bMao) == 3; }),
        R("D17", U, [](const ChartFacts& f) { return Z(f, bWei) == 3; }),
        R("D18", F, [](const ChartFacts& f) { return Z(f, bZi) == 2; }),
        R("D19", U, [](const ChartFacts& f) { return Z(f, bChou) == 2; }),
        R("D20", U, [](const ChartFacts& f) { return Z(f, bYin) == 2; }),
        R("D21", N, [](const ChartFacts& f) { return Z(f, bWu) == 2; }),
        R("D22", U, [](const ChartFacts& f) { return Z(f, bShen) == 2; }),
        R("D23", F, [](const ChartFacts& f) { return Z(f, bYou) == 2; }),
        R("D24", U, [](const ChartFacts& f) { return Z(f, bXu) == 2; }),
        R("D25", N, [](const ChartFacts& f) { return Z(f, bHai) == 2; }),
        R("D26", N, [](const ChartFacts& f) { return Z(f, bYin) == 3; }),
        R("D27", N,
          [](const ChartFacts& f) { return S(f, sGeng) > 0 && S(f, sJia) > 0 && Z(f, bYin) > 0 && Z(f, bShen) > 0; }),
        R("D28", N,
          [](const ChartFacts& f) { return S(f, sGeng) > 0 && S(f, sJia) > 0 && Z(f, bZi) > 0 && Z(f, bWu) > 0; }),
        R("D29", U,
          [](const ChartFacts& f) {
              // All five must be present somewhere on the chart, not on one pillar.
              return S(f, sGui) > 0 && S(f, sYi) > 0 && S(f, sRen) > 0 && Z(f, bMao) > 0 && Z(f, bYou) > 0;
          }),
        R("D30", U,
          [](const ChartFacts& f) { return S(f, sJia) > 0 && S(f, sYi) > 0 && S(f, sRen) > 0 && S(f, sGui) > 0; }),
        R("D31", U,
          [](const ChartFacts& f) { return S(f, sWu) > 0 && S(f, sJi) > 0 && Z(f, bYin) > 0 && Z(f, bMao) > 0; }),
        R("D32", U,
          [](const ChartFacts& f) { return S(f, sRen) > 0 && S(f, sGui) > 0 && Z(f, bXu) > 0 && Z(f, bHai) > 0; }),
        R("D33", U, [](const ChartFacts& f) { return S(f, sRen) > 0 && S(f, sBing) > 0; }),
        R("D34", U, [](const ChartFacts& f) { return S(f, sRen) > 0 && S(f, sGui) > 0 && S(f, sJia) > 0; }),
        // Block E.
        R("E1", U,
          [](const ChartFacts& f) {
              // Pillars whose branch lies in 卯..申 (codes 4 to 9).
              const int east = CountPillars([&](int p) { return f.Branch(p) >= bMao && f.Branch(p) <= bShen; });
              // Holds for all four pillars in that range or none of them; two of four does not.
              return east == 4 || east == 0;
          }),
        R("E2", U, [](const ChartFacts& f) { return AnyClash(f, 0); }),
        R("E3", U,
          [](const ChartFacts& f) {
              const auto is = [&](int p, int s, int b) { return f.Stem(p) == s && f.Branch(p) == b; };
              // 癸未 and 庚申 must both stand on the chart, necessarily on different pillars.
              return AnyPillar([&](int p) { return is(p, sGui, bWei); }) &&
                     AnyPillar([&](int p) { return is(p, sGeng, bShen); });
          }),
        R("E4", U, [](const ChartFacts& f) { return PillarsAtDifference(f, 3) == 3; }),
        R("E5", U, [](const ChartFacts& f) { return PillarsAtDifference(f, 2) == 3; }),
        // Block F, in the order 正财 正官 正印 食神 偏印 伤官 七杀 劫财 偏财 比肩.
        Choice("F5", N, 7, CountSaying<5>),
        Choice("F7", N, 7, CountSaying<7>),
        Choice("F9", N, 7, CountSaying<9>),
        Choice("F2", N, 7, CountSaying<2>),
        Choice("F8", N, 7, CountSaying<8>),
        Choice("F3", N, 7, CountSaying<3>),
        Choice("F6", N, 7, CountSaying<6>),
        Choice("F1", N, 7, CountSaying<1>),
        Choice("F4", N, 7, CountSaying<4>),
        Choice("F0", N, 7, CountSaying<0>),
        // Block G.
        R("G1", N, [](const ChartFacts& f) { return f.StemTG(Y) == 6 && f.BranchTG(Y) == 3; }),
        R("G2", N, [](const ChartFacts& f) { return f.NGroup(2) == 0 && f.NGroup(4) == 0; }),
        R("G3", N, [](const ChartFacts& f) { return f.StemTG(Y) == 4 && f.BranchTG(Y) == 4; }),
        R("G4", N, [](const ChartFacts& f) { return f.Branch(Y) == f.Branch(D); }),
        R("G5", U,
          [](const ChartFacts& f) { return f.Stem(D) == sDing && f.Branch(M) == bWu && f.ScoreElem(kWater) == 0; }),
        R("G6", U, [](const ChartFacts& f) { return f.NElem(kWater) > 3 && WaterUnwanted(f); }),
        R("G7", U,
          [](const ChartFacts& f) {
              // The year stem is 壬 or 癸, or the year branch is 寅 or 卯.
              const bool waterOrWoodYear = In(f.Stem(Y), {sRen, sGui}) || In(f.Branch(Y), {bYin, bMao});
              return waterOrWoodYear && In(Role(f, RolePos::Unfavourable), {kWater, kWood});
          }),
        R("G8", N, [](const ChartFacts& f) { return AnyPillar([&](int p) { return f.TriPunish(p) >= 2; }); }),
        R("G9", N,
          [](const ChartFacts& f) {
              // Some pillar carries the KongWang star on one of 辰, 戌, 丑, 未.
              return AnyPillar([&](int p) {
                  return f.Star(p, SpiritStar::KongWang) && In(f.Branch(p), {bChen, bXu, bChou, bWei});
              });
          }),
        Choice("G10", N, 10, FourPillarVerse),
        R("G11", N, [](const ChartFacts& f) { return f.StemTG(Y) == 4 && f.BranchTG(M) == 4; }),
        R("G12", N, [](const ChartFacts& f) { return f.BranchTG(Y) == 9 && f.NGroup(4) > 3; }),
        R("G13", N, [](const ChartFacts& f) { return f.NGroup(2) > 3; }),
        R("G14", U, [](const ChartFacts& f) { return f.ScoreElem(kWater) >= 260 || f.ScoreElem(kFire) >= 260; }),
        R("G15", U, [](const ChartFacts& f) { return HeavenEarthClash(f, M, H); }),
        R("G16", U, [](const ChartFacts& f) { return HeavenEarthClash(f, D, H); }),
        R("G17", N, [](const ChartFacts& f) { return f.Degree() == 0 || f.Degree() == 6; }),
        R("G18", N,
          [](const ChartFacts& f) {
              // Needs Strength(1) above 200 and at least one pillar with a stem of group 2 or 4
              // whose phase is 7 to 9 or which is void.
              return f.Strength(1) > 200 && AnyPillar([&](int p) {
                         const bool wealthOrSeal = f.StemGroup(p) == 2 || f.StemGroup(p) == 4;
                         const bool deadOrVoid =
                             (f.StemPhase(p) >= 7 && f.StemPhase(p) <= 9) || f.Star(p, SpiritStar::KongWang);
                         return wealthOrSeal && deadOrVoid;
                     });
          }),
        R("G19", F,
          [](const ChartFacts& f) {
              // Only the year, month and hour stems are looked at; the day stem never counts. A 甲
              // year with a 丁 hour holds.
              const std::array<int, 3> stems{f.Stem(Y), f.Stem(M), f.Stem(H)};
              bool jia = false, ding = false;
              for (int s : stems) {
                  jia = jia || s == sJia;
                  ding = ding || s == sDing;
              }
              return jia && ding;
          }),
    };
    return rules;
}

// Built once like the pillar list; these rules run after the grave sentences.
const std::vector<Rule>& StrengthRules() {
    static const std::vector<Rule> rules{
        R("I1", U, [](const ChartFacts& f) { return f.Grade() == 0; }),
        R("I2", U, [](const ChartFacts& f) { return SE(f, D) == kWood || f.Stem(D) == sGeng; }),
        R("I3", U, [](const ChartFacts& f) { return f.Grade() > 5; }),
        R("I4", U,
          [](const ChartFacts& f) {
              // Both the year and month stems must be ten god 6, with Strength(1) below 60 and
              // Strength(2) above 0.
              return f.StemTG(Y) == 6 && f.StemTG(M) == 6 && f.Strength(1) < 60 && f.Strength(2) > 0;
          }),
        R("I5", U,
          [](const ChartFacts& f) { return SE(f, D) == kMetal && f.ScoreElem(kWater) >= 180 && WaterUnwanted(f); }),
        R("I6", U, [](const ChartFacts& f) { return (f.Useful() == 3 || f.Favourable() == 3) && f.Strength(1) <= 40; }),
        R("I7", U,
          [](const ChartFacts& f) { return (f.Useful() == 3 || f.Favourable() == 3) && f.Strength(1) >= 150; }),
        R("I8", U,
          [](const ChartFacts& f) { return (f.Unfavourable() == 3 || f.Enemy() == 3) && f.Strength(2) <= 40; }),
        R("I9", U,
          [](const ChartFacts& f) { return (f.Unfavourable() == 3 || f.Enemy() == 3) && f.Strength(2) >= 150; }),
        R("I10", U,
          [](const ChartFacts& f) { return (f.Unfavourable() == 2 || f.Enemy() == 2) && f.BranchClass(H) == 1; }),
        R("I11", F,
          [](const ChartFacts& f) {
              // Exactly one pillar with 天德, or exactly one with 月德; two 天德 and no 月德 fails.
              return CountPillars([&](int p) { return f.Star(p, SpiritStar::TianDe); }) == 1 ||
                     CountPillars([&](int p) { return f.Star(p, SpiritStar::YueDe); }) == 1;
          }),
        R("I12", U, [](const ChartFacts& f) { return Z(f, bWei) > 0; }),
        R("I12a", U,
          [](const ChartFacts& f) {
              // Either the year or the day branch clashes with, or stands in punishment with, the
              // life palace.
              return PunishesOrClashesPalace(f.Branch(Y), Lp(f)) || PunishesOrClashesPalace(f.Branch(D), Lp(f));
          }),
        R("I13", U,
          [](const ChartFacts& f) {
              // The day branch's frame picks the pair: day 午 (7, frame 3) gives 亥 and 巳, so a
              // palace of 亥 holds.
              const auto& pair = kRobberyAndLoss[static_cast<size_t>(Frame(f.Branch(D)))];
              return Lp(f) == pair[0] || Lp(f) == pair[1];
          }),
        R("I14", U, [](const ChartFacts& f) { return Lp(f) == kPeach[static_cast<size_t>(Frame(f.Branch(D)))]; }),
        R("I15", F, [](const ChartFacts& f) { return FloorMod(BranchElement(Lp(f)) - SE(f, D), 5) == 2; }),
        R("I16", F, [](const ChartFacts& f) { return Lp(f) == f.Branch(M); }),
        R("I17", F,
          [](const ChartFacts& f) {
              // Example: day 甲 (1) gives 丑 and 未; a palace of 丑 holds only when the growth phase
              // of 甲 there is 0 or 2.
              const auto& noble = kNobleman[static_cast<size_t>(f.Stem(D))];
              const int phase = GrowthPhaseOf(f.Stem(D), Lp(f));
              return (Lp(f) == noble[0] || Lp(f) == noble[1]) && (phase == 0 || phase == 2);
          }),
        R("I18", U, [](const ChartFacts& f) { return f.Male() && (Lp(f) == bMao || Lp(f) == bYou); }),
        R("I19", N, [](const ChartFacts& f) { return f.Results().StartAge == 6; }),
    };
    return rules;
}

}  // namespace

// The bank keys of every plain rule of both lists and of every count saying F0..F9 with 1..7;
// choice rules B and G10 are skipped here, their keys being listed in kQuickChoiceTexts.
QORVEL_TEXT_USES(kQuickNumberedTexts, ResourceSections(std::string(kQuickBank), [] {
                     std::vector<std::string> keys;
                     for (const Rule& r : PillarRules())
                         if (!r.choose) keys.push_back("[" + std::string(r.number) + "]");
                     for (const Rule& r : StrengthRules()) keys.push_back("[" + std::string(r.number) + "]");
                     for (const char* t : {"F0", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"})
                         for (int k = 1; k <= 7; ++k) keys.push_back("[" + judgement::ChoiceKey(t, k) + "]");
                     return keys;
                 }()));

// Views of the static lists; they stay valid after return.
std::span<const Rule> QuickPillarRules() { return PillarRules(); }
std::span<const Rule> QuickStrengthRules() { return StrengthRules(); }

// Writes the section into out; trace, when given, receives the run's record.
void WriteQuickJudgements(const ChartContext& chart, SectionOutput& out, std::vector<std::string>* trace) {
    // The bank index is built on the first call and shared by every later one.
    static const judgement::BankIndex bank(TextResource::Named(kQuickBank));
    // Cleared first so nothing of an earlier section is mixed into this one.
    out.Explain.Clear();
    judgement::WriteHeading(out.Pane, judgement::FormatHeading("%s：(铁口直断，极灵验)", SectionPos::QuickJudgements),
                            clGreen);
    // Facts are derived afresh from chart on each call; the run writes into out.Explain.
    const ChartFacts facts(chart);
    judgement::RuleRun run(facts, out.Explain, bank);
    // The order of the next three steps is the order of the sentences in the output.
    run.RunList(PillarRules());
    const std::array<std::string, 4> graves = AncestralGraveSentences(chart.Results);
    // The four grave sentences are added as neutral under the keys grave.0 to grave.3.
    for (size_t k = 0; k < graves.size(); ++k) run.Add("grave." + std::to_string(k), N, graves[k]);
    run.RunList(StrengthRules());
    // The trace is replaced, not appended to.
    if (trace != nullptr) *trace = run.Trace();
}

}  // namespace qorvel::topics
