/*
 * Judges a man's marriage from the natal chart. BuildSteps lays out rules 1 to 172, plus 139b and
 * 161b, as an ordered sequence of steps, each tagged with how its rules are run. MaleMarriageRules
 * walks those steps in order. It sends plain lists, per-pillar passes, first-match rules and
 * stem-pair passes to the matching RuleRun methods, and handles the branch-partner step itself.
 * Passing rules add HUNYIN_NAN sentences, except rule 145, whose sentence WealthPillarSentence
 * builds from a day-stem table. The steps are built once and shared, and MaleMarriageRuleList
 * flattens them into one ordered list for the bank check.
 */
#include "topics/male_marriage_rules.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/chart_facts.h"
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

constexpr const char* kBank = "HUNYIN_NAN";

// The HUNYIN_NAN keys the list reads: the two choices each of rules 1 and 160, the lettered 139b
// and 161b, and the numbered ranges 2 to 144, 146 to 159 and 161 to 172. Rule 145 is not listed,
// because its rule supplies its own sentence through WealthPillarSentence.
QORVEL_TEXT_USES(kMaleMarriageTexts,
                 ResourceSections(kBank, {"[1.1]", "[1.2]", "[139b]", "[160.1]", "[160.2]", "[161b]"}),
                 ResourceSections(kBank, NumberedKeys(2, 144)), ResourceSections(kBank, NumberedKeys(146, 159)),
                 ResourceSections(kBank, NumberedKeys(161, 172)));

// Ten gods, groups, elements, branches (0 亥 .. 11 戌) and stems (0 癸 .. 9 壬).
enum : int { BiJian = 0, JieCai, ShiShen, ShangGuan, PianCai, ZhengCai, QiSha, ZhengGuan, PianYin, ZhengYin };
enum : int { Peers = 0, Output, Wealth, Officer, Seal };
enum : int { Hai = 0, Zi, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu };
enum : int { Gui = 0, Jia, Yi, Bing, Ding, Wuu, Ji, Geng, Xin, Ren };

namespace S = SpiritStar;

using Test = bool (*)(const ChartFacts&);
using PillarTest = bool (*)(const ChartFacts&, int);
using PairTest = bool (*)(const ChartFacts&, int, int);

// Wraps a whole-chart test and ignores the site. The fixed trailing fields are the same for every
// plain rule made by R, P and Pair.
Rule R(std::string_view number, RuleClass cls, Test test) {
    return Rule{number, cls, [test](const ChartFacts& f, const RuleSite&) { return test(f); }, {}, true, {}, 0};
}
// For rules in Pillars and First steps: the pillar comes from the site that the pass fills in.
Rule P(std::string_view number, RuleClass cls, PillarTest test) {
    return Rule{number, cls, [test](const ChartFacts& f, const RuleSite& s) { return test(f, s.pillar); }, {}, true,
                {},     0};
}
// For rules in Pairs steps: the two pillars come from the site's first and second.
Rule Pair(std::string_view number, RuleClass cls, PairTest test) {
    return Rule{number, cls,  [test](const ChartFacts& f, const RuleSite& s) { return test(f, s.first, s.second); },
                {},     true, {},
                0};
}

// Masks any int into 0..3, so indexing the four-entry result arrays never goes out of range.
size_t Ix(int p) { return static_cast<size_t>(p & 3); }
int Num(const ChartFacts& f, int p) { return f.Results().Pillars[Ix(p)]; }
bool IsTombBranch(int b) { return b == Chou || b == Chen || b == Wei || b == Xu; }
// True when any hidden stem of pillar p's branch belongs to the group. An empty hidden list gives
// false.
bool HiddenGroup(const ChartFacts& f, int p, int group) {
    for (int16_t g : f.Results().Branches[Ix(p)].HiddenGroups)
        if (g == group) return true;
    return false;
}
bool HiddenTenGod(const ChartFacts& f, int p, int tenGod) {
    for (int16_t g : f.Results().Branches[Ix(p)].HiddenTenGods)
        if (g == tenGod) return true;
    return false;
}
bool HasPunishmentFlag(const ChartFacts& f, int p) { return f.Results().Branches[Ix(p)].HasPunishment != 0; }
// The element of a half-harmony code: ten times the element, plus 5 for a pair with a tomb branch.
int HalfElement(int code) { return code / 10; }
// A pair of ten gods or groups in either order.
bool EitherOrder(int a, int b, int x, int y) { return (a == x && b == y) || (a == y && b == x); }
// Branch p has none of six-combination, clash, three-harmony frame, three-meeting.
bool BranchUntouched(const ChartFacts& f, int p) {
    // Each accessor returns a negative value when its relation is absent, so all four must be
    // negative.
    return f.Six(p) < 0 && f.Clash(p) < 0 && f.Trine(p) < 0 && f.Assembly(p) < 0;
}
// Rules 154, 155, 157: the pillar's stem or branch is a wealth star and neither is bound.
bool WifeStarPillarFree(const ChartFacts& f, int p) {
    return (f.StemIsGroup(p, Wealth) || f.BranchIsGroup(p, Wealth)) && f.StemComb(p) < 0 && BranchUntouched(f, p);
}
// Counts pillars, not stems alone, for which the test holds. The result is 0 to 4.
int CountStems(const ChartFacts& f, PillarTest test) {
    int n = 0;
    for (int p : kPillars) n += test(f, p) ? 1 : 0;
    return n;
}
// The counters of the pillar loops, counted over all four pillars.
int SixOrHarmonyBranches(const ChartFacts& f) {  // k
    // A pillar counts once even when its branch has more than one of the three relations.
    return CountStems(f, [](const ChartFacts& g, int p) { return g.Six(p) >= 0 || g.Trine(p) >= 0 || g.Half(p) >= 0; });
}
int VoidWealthStems(const ChartFacts& f) {  // cw
    // The pillar's stem must be in the wealth group, the pillar must carry KongWang, and its
    // branch must be unclashed.
    return CountStems(f, [](const ChartFacts& g, int p) {
        return g.StemIsGroup(p, Wealth) && g.Has(p, S::KongWang) && g.Clash(p) < 0;
    });
}
int VoidOfficerStems(const ChartFacts& f) {  // co
    // The same test as VoidWealthStems, but for a ZhengGuan stem.
    return CountStems(f, [](const ChartFacts& g, int p) {
        return g.StemIs(p, ZhengGuan) && g.Has(p, S::KongWang) && g.Clash(p) < 0;
    });
}
int WealthOnBlade(const ChartFacts& f) {  // cr
    return CountStems(f, [](const ChartFacts& g, int p) { return g.StemIsGroup(p, Wealth) && g.Has(p, S::YangRen); });
}
int WealthStems(const ChartFacts& f) {  // c2
    return CountStems(f, [](const ChartFacts& g, int p) { return g.StemIsGroup(p, Wealth); });
}
int OfficerStems(const ChartFacts& f) {  // c3
    return CountStems(f, [](const ChartFacts& g, int p) { return g.StemIsGroup(p, Officer); });
}
// c5: direct-wealth stems whose five-combination is the day stem's.
int WealthCombiningDay(const ChartFacts& f) {
    return CountStems(f, [](const ChartFacts& g, int p) {
        // A ZhengCai stem counts only when it is in a five-combination and the day stem is in that
        // same combination. Rule 42 needs two such pillars.
        return g.StemIs(p, ZhengCai) && g.StemComb(p) >= 0 && g.StemComb(p) == g.StemComb(D);
    });
}
bool SomeStemIs(const ChartFacts& f, int tenGod) {
    for (int p : kPillars)
        if (f.StemIs(p, tenGod)) return true;
    return false;
}
// The entries of the month-pattern list before its end mark.
bool PatternListHasPeers(const ChartFacts& f) {
    // Only codes before the first negative one are read. An empty list, or one that starts with a
    // negative code, gives false.
    for (int16_t code : f.Results().MonthPatternList) {
        if (code < 0) break;
        if (code == 0 || code == 1) return true;
    }
    return false;
}
// Rule 148: wealth stars standing on a void branch, stems and branches together.
int VoidWealthPositions(const ChartFacts& f) {
    // A void pillar adds one for a wealth stem and one for a wealth branch, so a single pillar can
    // add 2. Rule 148 needs exactly one position in total.
    int n = 0;
    for (int p : kPillars) {
        if (!f.IsVoid(p)) continue;
        n += f.StemIsGroup(p, Wealth) ? 1 : 0;
        n += f.BranchIsGroup(p, Wealth) ? 1 : 0;
    }
    return n;
}
bool GroupOnVoidBranch(const ChartFacts& f, int group) {
    for (int p : kPillars)
        if (f.IsVoid(p) && (f.StemIsGroup(p, group) || f.BranchIsGroup(p, group))) return true;
    return false;
}
// The sentence between rules 139 and 140: combined stems and branches flagged as combined.
int CombinedPositions(const ChartFacts& f) {
    // Counts two positions per pillar, so the result is 0 to 8. Rule 139b needs more than 6, that
    // is 7 or 8.
    int n = 0;
    for (int p : kPillars) n += (f.StemComb(p) >= 0 ? 1 : 0) + (f.Results().Branches[Ix(p)].HasCombination ? 1 : 0);
    return n;
}
// Holds when both the year and month stems are ZhengCai, or both the year and month branches are.
// Because rules 133 and 170 share it, they fire together.
bool YearMonthDirectWealth(const ChartFacts& f) {  // rules 133 and 170
    return (f.StemIs(Y, ZhengCai) && f.StemIs(M, ZhengCai)) || (f.BranchIs(Y, ZhengCai) && f.BranchIs(M, ZhengCai));
}

// Rule 145's table: per day stem (0 癸 .. 9 壬) the pillars that bring the wife's help.
const std::array<std::vector<std::string_view>, 10> kWealthPillarTable{{{"丙午"},
                                                                        {"己丑", "己未"},
                                                                        {"戊辰", "戊戌"},
                                                                        {"辛酉"},
                                                                        {"庚申"},
                                                                        {"癸亥"},
                                                                        {"壬子"},
                                                                        {"乙卯"},
                                                                        {"甲寅"},
                                                                        {"丁巳"}}};

// ---- the steps of the list -----------------------------------------------------------------------
enum class Form { List, Pillars, First, Pairs, BranchPartners };
// The form picks which RuleRun pass MaleMarriageRules applies to the step's rules.
struct Step {
    Form form;
    std::vector<Rule> rules;
};

// The order of the pushes is the order in which sentences reach the collector. Some rules share a
// test and therefore fire together: 7 and 20, 119 and 152, 122 and 149, 124 and 150, and 77 and
// 106 with different classes.
std::vector<Step> BuildSteps() {
    std::vector<Step> steps;
    // Rules 1 to 7.
    steps.push_back(
        {Form::List,
         {Rule{"1",
               N,
               {},
               {},
               true,
               [](const ChartFacts& f, const RuleSite&) {
                   // Picks choice 1 when PianCai strength is above 60 and beats ZhengCai, and
                   // choice 2 for the reverse. For example, 70 against 50 gives 1. A tie, such as
                   // 70 and 70, gives 0.
                   if (f.TS(PianCai) > 60 && f.TS(PianCai) > f.TS(ZhengCai)) return 1;
                   if (f.TS(ZhengCai) > 60 && f.TS(ZhengCai) > f.TS(PianCai)) return 2;
                   return 0;
               },
               2},
          R("2", F, [](const ChartFacts& f) { return f.Has(D, S::YiMa) && f.BranchFavourable(D); }),
          R("3", F, [](const ChartFacts& f) { return f.Has(D, S::LuShen) && !f.BranchUnfavourable(D); }),
          R("4", F, [](const ChartFacts& f) { return f.Has(D, S::TaoHua) && f.BranchFavourable(D); }),
          R("5", F, [](const ChartFacts& f) { return Num(f, D) == PillarOf(Bing, Zi) && f.BranchFavourable(D); }),
          R("6", F, [](const ChartFacts& f) { return Num(f, D) == PillarOf(Wuu, Wu); }),
          R("7", N, [](const ChartFacts& f) { return f.Grade() <= 2 && f.NGroup(Wealth) > 2; })}});
    // Rule 8: the first pillar that meets it.
    steps.push_back({Form::First, {P("8", F, [](const ChartFacts& f, int p) {
                         // Needs LuShen on a ShangGuan stem at the pillar, wealth strength above
                         // 89, and no ZhengGuan stem in the chart.
                         return f.Has(p, S::LuShen) && f.StemIs(p, ShangGuan) && f.GS(Wealth) > 89 &&
                                f.NStemTG(ZhengGuan) == 0;
                     })}});
    steps.push_back({Form::List, {R("9", U, [](const ChartFacts& f) {
                         // Needs a Seal stem, more than two Seal stars, and no wealth under NGroup
                         // while NGroupAll still counts some wealth.
                         return f.NStemGroup(Seal) > 0 && f.NGroup(Seal) > 2 && f.NGroup(Wealth) == 0 &&
                                f.NGroupAll(Wealth) > 0;
                     })}});
    steps.push_back({Form::First, {P("10", F, [](const ChartFacts& f, int p) {
                         // Needs a ZhengCai stem standing over a PianCai branch in the same
                         // pillar.
                         return f.StemIs(p, ZhengCai) && f.BranchIs(p, PianCai);
                     })}});
    steps.push_back(
        {Form::List,
         {R("11", U,
            [](const ChartFacts& f) { return f.NTG(ZhengCai) > 2 || (f.NGroup(Wealth) > 3 && f.Unwanted(Wealth)); }),
          R("12", U, [](const ChartFacts& f) { return f.BranchIs(D, BiJian) && f.NStemGroup(Peers) > 0; }),
          R("13", U,
            [](const ChartFacts& f) { return f.NStemGroup(Seal) == 3 && f.Results().MainQiGroupCounts[Peers] > 0; }),
          R("14", U, [](const ChartFacts& f) { return f.BranchIs(D, JieCai) && f.GS(Peers) > 149; }),
          R("15", F,
            [](const ChartFacts& f) {
                // The day branch must be in the wealth group. A month or hour branch qualifies
                // when it is a tomb branch with hidden wealth and shares any of the four relation
                // values with the day branch.
                if (!f.BranchIsGroup(D, Wealth)) return false;
                for (int q : {M, H}) {
                    if (!IsTombBranch(f.Branch(q)) || !HiddenGroup(f, q, Wealth)) continue;
                    // A relation value below 0 means that relation is absent, so two absent
                    // relations never count as a match.
                    for (int slot : {BranchRelation::ThreeHarmony, BranchRelation::Directional,
                                     BranchRelation::HalfCombination, BranchRelation::SixCombination})
                        if (f.Relation(D, slot) >= 0 && f.Relation(D, slot) == f.Relation(q, slot)) return true;
                }
                return false;
            }),
          R("16", U,
            [](const ChartFacts& f) {
                return f.BranchIs(D, ZhengCai) && (f.BranchIsGroup(M, Peers) || f.BranchIsGroup(H, Peers));
            }),
          R("17", U,
            [](const ChartFacts& f) {
                return f.BranchIs(D, ZhengCai) && (f.BranchIsGroup(M, Seal) || f.BranchIsGroup(H, Seal));
            }),
          R("18", F, [](const ChartFacts& f) { return f.BranchIs(D, ZhengCai) && f.NTG(ZhengGuan) == 0; }),
          R("19", F,
            [](const ChartFacts& f) {
                // Needs exactly one wealth star, a FullyUnrescued day branch, and no punishment on
                // the day branch (Punish(D) < 0).
                return f.BranchIs(D, ZhengCai) && f.NGroup(Wealth) == 1 && f.FullyUnrescued(D) && f.Punish(D) < 0;
            }),
          R("20", N, [](const ChartFacts& f) { return f.Grade() <= 2 && f.NGroup(Wealth) > 2; }),
          R("21", F, [](const ChartFacts& f) { return f.BranchIs(D, ZhengGuan) && f.BranchFavourable(D); }),
          R("22", N, [](const ChartFacts& f) { return f.BranchIsGroup(D, Wealth); })}});
    // The rules of a Pillars step read their pillar from the site. Rule 23 uses the pillar only to
    // look for a ZhengGuan stem.
    steps.push_back({Form::Pillars,
                     {P("23", F,
                        [](const ChartFacts& f, int p) {
                            return f.HasMonthPattern(ZhengCai) && f.StemIs(p, ZhengGuan) && f.Grade() > 3;
                        }),
                      P("24", F,
                        [](const ChartFacts& f, int p) {
                            return f.StemIsGroup(p, Output) && f.GS(Peers) > 89 && f.GS(Wealth) > 0;
                        }),
                      P("25", F, [](const ChartFacts& f, int p) {
                          // The wealth stem's growth phase on its own branch must be below 5, and
                          // that branch must be unclashed.
                          return f.StemIsGroup(p, Wealth) && GrowthPhaseOf(f.Stem(p), f.Branch(p)) < 5 &&
                                 f.Clash(p) < 0;
                      })}});
    steps.push_back(
        {Form::List,
         {R("26", F,
            [](const ChartFacts& f) { return f.BranchWanted(D) && (f.Has(D, S::TianDe) || f.Has(D, S::YueDe)); }),
          R("27", U, [](const ChartFacts& f) { return f.BranchIs(D, PianYin) && f.BranchUnfavourable(D); }),
          R("28", U, [](const ChartFacts& f) { return f.NTG(ZhengCai) > 2 && f.Unwanted(Wealth); })}});
    // Rules 29 to 32 each require a ZhengCai stem at the pillar and then differ by phase, star and
    // favour.
    steps.push_back({Form::Pillars,
                     {P("29", U,
                        [](const ChartFacts& f, int p) {
                            // StemPhase 1 or a TaoHua star at the pillar, with a Peers stem
                            // somewhere in the chart.
                            return f.StemIs(p, ZhengCai) && (f.StemPhase(p) == 1 || f.Has(p, S::TaoHua)) &&
                                   f.NStemGroup(Peers) > 0;
                        }),
                      P("30", F,
                        [](const ChartFacts& f, int p) {
                            return f.StemIs(p, ZhengCai) && f.Has(p, S::YiMa) && f.BranchFavourable(p);
                        }),
                      P("31", U,
                        [](const ChartFacts& f, int p) {
                            // Phases 7, 8 and 9 inclusive.
                            return f.StemIs(p, ZhengCai) && f.StemPhase(p) >= 7 && f.StemPhase(p) <= 9;
                        }),
                      P("32", U, [](const ChartFacts& f, int p) {
                          return f.StemIs(p, ZhengCai) && f.Has(p, S::YangRen) && !f.BranchFavourable(p);
                      })}});
    steps.push_back(
        {Form::List,
         {R("33", U,
            [](const ChartFacts& f) {
                return f.BranchIs(D, ZhengCai) && f.Has(D, S::KongWang) && f.FullyUnrescued(D);
            }),
          R("34", F,
            [](const ChartFacts& f) { return f.NStemTG(ShiShen) > 0 && f.NStemTG(PianYin) == 0 && f.Wanted(Wealth); }),
          R("35", F,
            [](const ChartFacts& f) {
                // The month branch's hidden stems must include both wealth and officer, and the
                // branch must be favourable. Rules 36 and 37 repeat the test for the day and the
                // hour.
                return HiddenGroup(f, M, Wealth) && HiddenGroup(f, M, Officer) && f.BranchFavourable(M);
            }),
          R("36", F,
            [](const ChartFacts& f) {
                return HiddenGroup(f, D, Wealth) && HiddenGroup(f, D, Officer) && f.BranchFavourable(D);
            }),
          R("37", F, [](const ChartFacts& f) {
              return HiddenGroup(f, H, Wealth) && HiddenGroup(f, H, Officer) && f.BranchFavourable(H);
          })}});
    // Rules 38 to 41 test the pillar's stem as JieCai or PianCai against its star, phase and
    // favour.
    steps.push_back({Form::Pillars,
                     {P("38", U,
                        [](const ChartFacts& f, int p) {
                            return f.StemIs(p, JieCai) && f.Has(p, S::YangRen) && f.BranchUnfavourable(p);
                        }),
                      P("39", F,
                        [](const ChartFacts& f, int p) {
                            return f.StemIs(p, PianCai) && f.StemPhase(p) == 0 && f.StemFavourable(p);
                        }),
                      P("40", U,
                        [](const ChartFacts& f, int p) {
                            return f.StemIs(p, PianCai) && f.StemPhase(p) == 8 && f.BranchUnfavourable(p);
                        }),
                      P("41", U, [](const ChartFacts& f, int p) {
                          return f.StemIs(p, PianCai) && f.Has(p, S::KongWang) && f.FullyUnrescued(p);
                      })}});
    // Rule 42 reads IsYangStem together with WealthCombiningDay, so a yin day stem never fires it.
    steps.push_back(
        {Form::List,
         {R("42", U, [](const ChartFacts& f) { return IsYangStem(f.DayStem()) && WealthCombiningDay(f) >= 2; }),
          R("43", U, [](const ChartFacts& f) { return f.NTG(JieCai) > 2 && f.GS(Peers) > 89 && f.Unwanted(Peers); }),
          R("44", N, [](const ChartFacts& f) { return f.NStemTG(PianCai) > 1; }),
          R("45", U,
            [](const ChartFacts& f) { return f.NStemTG(PianCai) > 0 && f.NStemGroup(Peers) > 0 && f.Unwanted(Peers); }),
          R("46", U, [](const ChartFacts& f) {
              return f.StemIs(H, PianCai) && f.BranchIsGroup(H, Peers) && f.BranchUnfavourable(H);
          })}});
    // Rules 47 to 50 each require a PianCai stem at the pillar.
    steps.push_back({Form::Pillars,
                     {P("47", U,
                        [](const ChartFacts& f, int p) {
                            return f.StemIs(p, PianCai) && f.BranchIs(p, QiSha) && f.BranchUnfavourable(p);
                        }),
                      P("48", U,
                        [](const ChartFacts& f, int p) {
                            return f.StemIs(p, PianCai) && f.BranchIsGroup(p, Peers) && f.BranchUnfavourable(p);
                        }),
                      P("49", U,
                        [](const ChartFacts& f, int p) {
                            return f.StemIs(p, PianCai) && f.Has(p, S::YangRen) && !f.BranchFavourable(p);
                        }),
                      P("50", F, [](const ChartFacts& f, int p) {
                          return f.StemIs(p, PianCai) && f.Has(p, S::TianYi) && f.BranchFavourable(p);
                      })}});
    // Grade thresholds differ here: 51 needs above 3, 52 below 2, and 55 at most 2.
    steps.push_back(
        {Form::List,
         {R("51", F, [](const ChartFacts& f) { return f.GS(Wealth) > 89 && f.Grade() > 3; }),
          R("52", F, [](const ChartFacts& f) { return f.Grade() < 2 && f.Has(D, S::YangRen); }),
          R("53", F,
            [](const ChartFacts& f) { return f.BranchIs(D, ShiShen) && f.BranchWanted(D) && f.TS(ShangGuan) < 60; }),
          R("54", F,
            [](const ChartFacts& f) { return f.BranchIs(D, ZhengGuan) && f.BranchWanted(D) && f.TS(PianYin) < 60; }),
          R("55", F,
            [](const ChartFacts& f) { return f.Grade() <= 2 && f.BranchIs(D, BiJian) && !f.BranchUnfavourable(D); })}});
    // Rules 56 and 57 need Grade above 4 and a stem that is not unfavourable. Rule 58 instead
    // needs an Output stem with little wealth and no PianYin stem.
    steps.push_back({Form::Pillars,
                     {P("56", F,
                        [](const ChartFacts& f, int p) {
                            return f.StemIsGroup(p, Wealth) && f.Grade() > 4 && f.TS(QiSha) < 20 &&
                                   !f.StemUnfavourable(p);
                        }),
                      P("57", F,
                        [](const ChartFacts& f, int p) {
                            return f.StemIsGroup(p, Wealth) && f.Grade() > 4 && f.TS(ZhengGuan) < 20 &&
                                   f.TS(ShangGuan) > 59 && !f.StemUnfavourable(p);
                        }),
                      P("58", F, [](const ChartFacts& f, int p) {
                          return f.StemIsGroup(p, Output) && f.GS(Wealth) < 40 && f.NStemTG(PianYin) == 0;
                      })}});
    // Rules 59 to 61 read the pillar only for its stem, and the rest comes from chart-wide
    // strengths.
    steps.push_back(
        {Form::Pillars,
         {P("59", F,
            [](const ChartFacts& f, int p) { return f.StemIsGroup(p, Peers) && f.Grade() <= 2 && f.GS(Wealth) > 150; }),
          P("60", F,
            [](const ChartFacts& f, int p) { return f.StemIs(p, ZhengGuan) && f.GS(Wealth) > 149 && f.GS(Seal) < 40; }),
          P("61", F, [](const ChartFacts& f, int p) {
              return f.StemIsGroup(p, Wealth) && f.Has(p, S::TianYi) && f.Wanted(Wealth);
          })}});
    steps.push_back({Form::List,
                     {R("62", N,
                        [](const ChartFacts& f) {
                            // Exactly one pillar may have a six, three-harmony or half relation,
                            // and it must come with ShangGuan present and no officer strength.
                            return SixOrHarmonyBranches(f) == 1 && f.NTG(ShangGuan) > 0 && f.GS(Officer) == 0;
                        }),
                      R("63", U, [](const ChartFacts& f) { return f.Grade() < 2 && f.GS(Wealth) > 149; }),
                      R("64", U, [](const ChartFacts& f) { return f.Grade() > 4 && f.GS(Wealth) == 0; })}});
    steps.push_back(
        {Form::Pillars,
         {P("65", U,
            [](const ChartFacts& f, int p) {
                // BiJian and JieCai split between the stem and the branch in either placement,
                // with an unfavourable stem.
                return ((f.StemIs(p, BiJian) && f.BranchIs(p, JieCai)) ||
                        (f.StemIs(p, JieCai) && f.BranchIs(p, BiJian))) &&
                       f.StemUnfavourable(p);
            }),
          P("66", U, [](const ChartFacts& f, int p) { return f.StemIsGroup(p, Wealth) && f.StemPhase(p) == 8; })}});
    // Rule 67 needs both a void, unclashed wealth stem and a void, unclashed ZhengGuan stem.
    steps.push_back({Form::List,
                     {R("67", U, [](const ChartFacts& f) { return VoidWealthStems(f) > 0 && VoidOfficerStems(f) > 0; }),
                      R("68", U, [](const ChartFacts& f) { return f.Assembly(Y) == 3; }),
                      R("69", U, [](const ChartFacts& f) { return f.BranchIs(D, QiSha) || f.BranchIs(D, PianYin); }),
                      R("70", U,
                        [](const ChartFacts& f) {
                            // Without YangRen on the day or the hour pillar the rule fails before
                            // the ten gods are read.
                            if (!f.Has(D, S::YangRen) && !f.Has(H, S::YangRen)) return false;
                            // The three places checked are the day branch, the hour stem and the
                            // hour branch. Both PianYin and QiSha must appear among them.
                            const std::array<int, 3> gods{f.BranchTG(D), f.StemTG(H), f.BranchTG(H)};
                            return std::find(gods.begin(), gods.end(), PianYin) != gods.end() &&
                                   std::find(gods.begin(), gods.end(), QiSha) != gods.end();
                        }),
                      R("71", U,
                        [](const ChartFacts& f) {
                            // The frame value is passed straight to Rel, while a half code is
                            // first reduced to its element by HalfElement. Either relation may
                            // yield Officer.
                            return (f.Trine(D) >= 0 && f.Rel(f.Trine(D)) == Officer) ||
                                   (f.Half(D) >= 0 && f.Rel(HalfElement(f.Half(D))) == Officer);
                        }),
                      R("72", U, [](const ChartFacts& f) { return BranchClash(f.Branch(D), f.Branch(H)) != -1; })}});
    steps.push_back(
        {Form::Pillars,
         {P("73", U,
            [](const ChartFacts& f, int p) {
                return f.StemIs(p, JieCai) && f.GS(Wealth) < 40 && !f.StemFavourable(p);
            }),
          P("74", U, [](const ChartFacts& f, int p) { return f.StemIs(p, PianYin) && f.BranchIs(D, ShiShen); }),
          P("75", U, [](const ChartFacts& f, int p) {
              return f.StemIsGroup(p, Output) && f.BranchIs(D, ZhengGuan) && f.GS(Officer) < f.GS(Output);
          })}});
    steps.push_back(
        {Form::List,
         {R("76", U,
            [](const ChartFacts& f) { return f.Grade() > 4 && (f.Has(D, S::YangRen) || WealthOnBlade(f) > 0); }),
          R("77", N, [](const ChartFacts& f) { return f.Has(D, S::HuaGai); }),
          R("78", N, [](const ChartFacts& f) { return f.StemPhase(D) == 1; }),
          R("79", U,
            [](const ChartFacts& f) {
                // Sum and product over the four natal stem numbers. Stems 0 to 9 pass only as 1,
                // 2, 3 and 4 in some order, and any stem 0 makes the product 0.
                int sum = 0, product = 1;
                for (int p : kPillars) {
                    sum += f.Stem(p);
                    product *= f.Stem(p);
                }
                return sum == 10 && product == 24;
            }),
          R("80", U, [](const ChartFacts& f) { return f.GS(Wealth) < 40 && f.GS(Officer) < 40; }),
          R("81", U, [](const ChartFacts& f) { return f.GS(Wealth) > 89 && f.TS(JieCai) > 99; }),
          R("82", U, [](const ChartFacts& f) { return f.BranchIs(D, QiSha) && f.Unwanted(Officer); }),
          R("83", U,
            [](const ChartFacts& f) {
                return HiddenTenGod(f, D, QiSha) && HiddenTenGod(f, D, PianYin) && f.BranchUnfavourable(D);
            }),
          R("84", U, [](const ChartFacts& f) {
              return f.StemIsGroup(M, Peers) && f.BranchIsGroup(M, Peers) && f.Unwanted(Peers);
          })}});
    // Pair tests get two pillars from the site. Rules 85 and 86 are order-free through
    // EitherOrder, and rule 87 checks both placements itself.
    steps.push_back({Form::Pairs,
                     {Pair("85", U,
                           [](const ChartFacts& f, int a, int b) {
                               return EitherOrder(f.StemTG(a), f.StemTG(b), ShangGuan, PianYin);
                           }),
                      Pair("86", U,
                           [](const ChartFacts& f, int a, int b) {
                               return EitherOrder(f.StemGroup(a), f.StemGroup(b), Wealth, Peers) && f.GS(Officer) < 40;
                           }),
                      Pair("87", U, [](const ChartFacts& f, int a, int b) {
                          return ((f.StemIsGroup(a, Wealth) && f.StemIs(b, QiSha)) ||
                                  (f.StemIsGroup(b, Wealth) && f.StemIs(a, QiSha))) &&
                                 f.TS(QiSha) > 99 && f.Unwanted(Wealth);
                      })}});
    // Rules 88 to 172.
    steps.push_back(
        {Form::List,
         {R("88", U,
            [](const ChartFacts& f) {
                // Both wealth ten gods must be present, and together they must number more than
                // two.
                return f.NTG(ZhengCai) > 0 && f.NTG(PianCai) > 0 && f.NTG(ZhengCai) + f.NTG(PianCai) > 2;
            }),
          R("89", U, [](const ChartFacts& f) { return f.NTG(ZhengYin) > 2; }),
          R("90", U, [](const ChartFacts& f) { return f.NGroup(Peers) > 2; }), R("91", U, [](const ChartFacts& f) {
              // Both PianYin and JieCai must be present, and together they must number more than
              // three.
              return f.NTG(PianYin) > 0 && f.NTG(JieCai) > 0 && f.NTG(PianYin) + f.NTG(JieCai) > 3;
          })}});
    steps.push_back(
        {Form::Pillars,
         {P("92", U, [](const ChartFacts& f, int p) { return f.StemIs(p, ShangGuan) && f.TS(ShangGuan) > 89; }),
          P("93", U, [](const ChartFacts& f, int p) {
              return f.StemIs(p, PianYin) && f.TS(PianYin) > 89 && f.StemUnfavourable(p);
          })}});
    // Holds only when no pillar has a wealth stem and no pillar has an officer stem.
    steps.push_back(
        {Form::List, {R("94", U, [](const ChartFacts& f) { return WealthStems(f) == 0 && OfficerStems(f) == 0; })}});
    // The pillar only has to carry a wealth stem, and Seal must be wanted for the chart.
    steps.push_back({Form::First, {P("95", U, [](const ChartFacts& f, int p) {
                         return f.StemIsGroup(p, Wealth) && f.Wanted(Seal);
                     })}});
    steps.push_back({Form::List,
                     {R("96", U,
                        [](const ChartFacts& f) {
                            // At least three of the four pillars must have their stem in a
                            // five-combination.
                            return CountStems(f, [](const ChartFacts& g, int p) { return g.StemComb(p) >= 0; }) >= 3;
                        }),
                      R("97", N, [](const ChartFacts& f) { return WealthStems(f) >= 2; }),
                      R("98", N,
                        [](const ChartFacts& f) {
                            // Only the year, month and hour stems are scanned. The day stem is
                            // left out.
                            bool direct = false, indirect = false;
                            for (int p : {Y, M, H}) {
                                direct = direct || f.StemIs(p, ZhengCai);
                                indirect = indirect || f.StemIs(p, PianCai);
                            }
                            return direct && indirect;
                        }),
                      R("99", U, [](const ChartFacts& f) { return f.Has(H, S::HuaGai); }),
                      R("100", N, [](const ChartFacts& f) { return f.BranchIs(D, ShiShen); }),
                      R("101", U, [](const ChartFacts& f) { return f.NGroup(Wealth) == 0; }),
                      R("102", U, [](const ChartFacts& f) { return f.NGroup(Wealth) == 0 && f.Has(D, S::LuShen); }),
                      R("103", U,
                        [](const ChartFacts& f) {
                            // Only the adjacent pairs, year with month and month with hour, are
                            // checked for BiJian and JieCai in either order.
                            return EitherOrder(f.StemTG(Y), f.StemTG(M), BiJian, JieCai) ||
                                   EitherOrder(f.StemTG(M), f.StemTG(H), BiJian, JieCai);
                        }),
                      R("104", U,
                        [](const ChartFacts& f) {
                            // The meeting, else the frame, else the half: one sentence at most.
                            const int e = f.DayElement();
                            return f.Assembly(D) == e || f.Trine(D) == e ||
                                   (f.Half(D) >= 0 && HalfElement(f.Half(D)) == e);
                        }),
                      R("105", U, [](const ChartFacts& f) { return f.BranchWanted(D) && f.Clash(D) >= 0; }),
                      R("106", U, [](const ChartFacts& f) { return f.Has(D, S::HuaGai); }),
                      R("107", U, [](const ChartFacts& f) { return f.Has(D, S::YiMa) && f.BranchUnfavourable(D); }),
                      R("108", U, [](const ChartFacts& f) { return f.StemIsGroup(M, Wealth) && f.StemPhase(M) == 9; }),
                      R("109", U, [](const ChartFacts& f) { return Num(f, Y) == Num(f, D); }),
                      R("110", N, [](const ChartFacts& f) { return f.Grade() < 2 && f.GS(Wealth) > 149; })}});
    steps.push_back({Form::Pillars,
                     {P("111", U,
                        [](const ChartFacts& f, int p) {
                            return f.StemIsGroup(p, Wealth) && (f.StemPhase(p) == 1 || f.Has(p, S::TaoHua));
                        }),
                      P("112", U, [](const ChartFacts& f, int p) {
                          return f.StemIs(p, QiSha) && f.Has(p, S::WangShen) && f.BranchUnfavourable(p);
                      })}});
    steps.push_back(
        {Form::List,
         {R("113", U,
            [](const ChartFacts& f) {
                // Keeps the last BiJian pillar and the last ZhengCai pillar in kPillars order.
                // Both must share one five-combination value.
                int peer = -1, wife = -1;
                for (int p : kPillars) {
                    if (f.StemIs(p, BiJian)) peer = p;
                    if (f.StemIs(p, ZhengCai)) wife = p;
                }
                return peer >= 0 && wife >= 0 && f.StemComb(peer) >= 0 && f.StemComb(peer) == f.StemComb(wife);
            }),
          R("114", U, [](const ChartFacts& f) { return f.Clash(D) >= 0; }),
          R("115", U,
            [](const ChartFacts& f) {
                // All four natal branches must be the same branch.
                return f.Branch(Y) == f.Branch(M) && f.Branch(M) == f.Branch(D) && f.Branch(D) == f.Branch(H);
            }),
          R("116", N,
            [](const ChartFacts& f) { return f.NTG(ZhengCai) > 0 && f.NTG(PianCai) > 0 && f.NGroup(Wealth) > 3; }),
          R("117", U, [](const ChartFacts& f) {
              // A wealth star on the year or month stem or branch is enough.
              for (int p : {Y, M})
                  if (f.StemIsGroup(p, Wealth) || f.BranchIsGroup(p, Wealth)) return true;
              return false;
          })}});
    // One-directional: PianCai must be at the pair's first pillar and ZhengCai at its second, on
    // the stems or on the branches.
    steps.push_back({Form::Pairs, {Pair("118", U, [](const ChartFacts& f, int a, int b) {
                         return (f.StemIs(a, PianCai) && f.StemIs(b, ZhengCai)) ||
                                (f.BranchIs(a, PianCai) && f.BranchIs(b, ZhengCai));
                     })}});
    steps.push_back(
        {Form::List,
         {R("119", U, [](const ChartFacts& f) { return SomeStemIs(f, ZhengCai) && SomeStemIs(f, PianCai); }),
          R("120", U,
            [](const ChartFacts& f) {
                // Exactly two PianCai stems, not two or more.
                return CountStems(f, [](const ChartFacts& g, int p) { return g.StemIs(p, PianCai); }) == 2;
            }),
          R("121", U,
            [](const ChartFacts& f) {
                for (int p : kPillars) {
                    if (f.StemIs(p, ZhengCai) && f.StemComb(p) >= 0) return true;
                    if (f.BranchIs(p, ZhengCai) && f.Six(p) >= 0 && f.Trine(p) >= 0 && f.Half(p) >= 0) return true;
                }
                return false;
            }),
          R("122", U, [](const ChartFacts& f) { return f.BranchIsGroup(D, Peers); }),
          R("123", U, [](const ChartFacts& f) { return f.BranchIs(D, PianCai) && f.NTG(ZhengCai) > 0; }),
          R("124", N, [](const ChartFacts& f) { return f.BranchIs(D, PianCai); }),
          R("125", U,
            [](const ChartFacts& f) {
                return f.Has(D, S::YangRen) && (f.StemIs(H, PianYin) || f.BranchIs(H, PianYin));
            }),
          R("126", F,
            [](const ChartFacts& f) { return f.Grade() > 3 && f.BranchIsGroup(D, Wealth) && f.NGroup(Output) > 1; }),
          R("127", U, [](const ChartFacts& f) { return f.BranchIs(D, JieCai); }),
          R("128", U,
            [](const ChartFacts& f) {
                // The stems are checked only as a year–month pair. The branches are checked on the
                // three adjacent pairs.
                if (EitherOrder(f.StemGroup(Y), f.StemGroup(M), Peers, Wealth)) return true;
                for (auto [a, b] : {std::pair{Y, M}, std::pair{M, D}, std::pair{D, H}})
                    if (EitherOrder(f.BranchGroup(a), f.BranchGroup(b), Peers, Wealth)) return true;
                return false;
            }),
          R("129", U,
            [](const ChartFacts& f) {
                // Grade must be above 2 before any wealth branch is checked for a clash.
                if (f.Grade() <= 2) return false;
                for (int p : kPillars)
                    if (f.BranchIsGroup(p, Wealth) && f.Clash(p) >= 0) return true;
                return false;
            }),
          R("130", U, PatternListHasPeers),
          R("131", N,
            [](const ChartFacts& f) {
                // Counts the pillars whose branch is Si and falls in the wealth group.
                return CountStems(f, [](const ChartFacts& g, int p) {
                           return g.Branch(p) == Si && g.BranchIsGroup(p, Wealth);
                       }) >= 2;
            }),
          R("132", N, [](const ChartFacts& f) { return f.GS(Output) < 50; }),
          R("133", N, YearMonthDirectWealth),
          R("134", U,
            [](const ChartFacts& f) {
                // Needs at least three wealth stars plus one of two things: a wealth stem at phase
                // 8, or a wealth branch on a tomb branch.
                if (f.NGroup(Wealth) < 3) return false;
                for (int p : kPillars)
                    if ((f.StemIsGroup(p, Wealth) && f.StemPhase(p) == 8) ||
                        (f.BranchIsGroup(p, Wealth) && IsTombBranch(f.Branch(p))))
                        return true;
                return false;
            }),
          R("135", U, [](const ChartFacts& f) { return f.Grade() <= 3 && f.NGroup(Wealth) > 2; }),
          R("136", U, [](const ChartFacts& f) { return f.Harm(D) >= 0; }),
          R("137", U,
            [](const ChartFacts& f) {
                const int b = f.Branch(D);
                // Branch values 1, 4, 7 and 10 under the numbering above.
                return b == Zi || b == Mao || b == Wu || b == You;
            }),
          R("138", N,
            [](const ChartFacts& f) {
                // Each of the day branch, month stem and hour stem must be wealth or ShangGuan.
                return (f.BranchIsGroup(D, Wealth) || f.BranchIs(D, ShangGuan)) &&
                       (f.StemIsGroup(M, Wealth) || f.StemIs(M, ShangGuan)) &&
                       (f.StemIsGroup(H, Wealth) || f.StemIs(H, ShangGuan));
            }),
          R("139", N,
            [](const ChartFacts& f) {
                // The same three places as rule 138, but each must be in the Wealth or Officer
                // group.
                const auto wealthOrOfficer = [](int g) { return g == Wealth || g == Officer; };
                return wealthOrOfficer(f.BranchGroup(D)) && wealthOrOfficer(f.StemGroup(M)) &&
                       wealthOrOfficer(f.StemGroup(H));
            }),
          R("139b", N, [](const ChartFacts& f) { return CombinedPositions(f) > 6; }),
          R("140", N,
            [](const ChartFacts& f) {
                // The three places next to the day stem must hold PianCai but no ZhengCai. The
                // chart must also have more than two wealth stars, including both kinds.
                const std::array<int, 3> near{f.StemTG(M), f.BranchTG(D), f.StemTG(H)};
                return std::find(near.begin(), near.end(), ZhengCai) == near.end() &&
                       std::find(near.begin(), near.end(), PianCai) != near.end() && f.NGroup(Wealth) > 2 &&
                       f.NTG(ZhengCai) > 0 && f.NTG(PianCai) > 0;
            }),
          R("141", N, [](const ChartFacts& f) { return f.Grade() > 3 && f.Results().Stems[Ix(D)].Season < 2; }),
          R("142", U, [](const ChartFacts& f) { return f.Has(D, S::YangRen); }),
          R("143", N, [](const ChartFacts& f) { return f.NGroupAll(Wealth) > 2 && f.Grade() < 3; }),
          R("144", F,
            [](const ChartFacts& f) {
                // Needs a ZhengCai hour stem, no JieCai in the chart, and an hour branch that is
                // neither clashed nor flagged as punished.
                return f.StemIs(H, ZhengCai) && f.NTG(JieCai) == 0 && f.Clash(H) < 0 && !HasPunishmentFlag(f, H);
            }),
          Rule{"145",
               F,
               [](const ChartFacts& f, const RuleSite&) { return !WealthPillarSentence(f).empty(); },
               [](const ChartFacts& f, const RuleSite&, const RuleRun&) { return WealthPillarSentence(f); },
               true,
               {},
               0},
          R("146", F,
            [](const ChartFacts& f) {
                // Needs some pillar with a ZhengCai stem sitting on a ShiShen branch.
                for (int p : kPillars)
                    if (f.StemIs(p, ZhengCai) && f.BranchIs(p, ShiShen)) return true;
                return false;
            }),
          R("147", U, [](const ChartFacts& f) { return f.BranchIs(D, ShangGuan); }),
          R("148", U,
            [](const ChartFacts& f) { return VoidWealthPositions(f) == 1 && f.Degree() > 3 && f.GL(Wealth) < 0; }),
          R("149", U, [](const ChartFacts& f) { return f.BranchIsGroup(D, Peers); }),
          R("150", N, [](const ChartFacts& f) { return f.BranchIs(D, PianCai); }),
          R("151", U, [](const ChartFacts& f) { return f.BranchIsGroup(D, Seal); }),
          R("152", U, [](const ChartFacts& f) { return SomeStemIs(f, ZhengCai) && SomeStemIs(f, PianCai); }),
          R("153", F, [](const ChartFacts& f) { return f.BranchIsGroup(D, Wealth); }),
          R("154", N, [](const ChartFacts& f) { return WifeStarPillarFree(f, Y); }),
          R("155", N, [](const ChartFacts& f) { return WifeStarPillarFree(f, M); }),
          R("156", N, [](const ChartFacts& f) { return f.BranchIsGroup(D, Wealth) && BranchUntouched(f, D); }),
          R("157", N, [](const ChartFacts& f) { return WifeStarPillarFree(f, H); }),
          R("158", N,
            [](const ChartFacts& f) {
                // Wealth and Output on the hour pillar, each found either on the stem or among the
                // branch's hidden stems.
                return (f.StemIsGroup(H, Wealth) || HiddenGroup(f, H, Wealth)) &&
                       (f.StemIsGroup(H, Output) || HiddenGroup(f, H, Output));
            }),
          R("159", N, [](const ChartFacts& f) { return f.NStemTG(ZhengCai) > 0 && f.BranchIsGroup(D, Wealth); }),
          Rule{"160",
               U,
               {},
               {},
               true,
               [](const ChartFacts& f, const RuleSite&) {
                   // Chooses nothing when any wealth star exists. The month is checked before the
                   // hour, so YangRen clashes from both pillars still give choice 1.
                   if (f.NGroup(Wealth) != 0) return 0;
                   if (f.Has(M, S::YangRen) && BranchClash(f.Branch(M), f.Branch(D)) != -1) return 1;
                   if (f.Has(H, S::YangRen) && BranchClash(f.Branch(H), f.Branch(D)) != -1) return 2;
                   return 0;
               },
               2},
          R("161", N, [](const ChartFacts& f) { return HiddenGroup(f, H, Wealth); }),
          R("161b", U, [](const ChartFacts& f) { return f.BranchIs(D, ZhengCai) && f.IsVoid(D); }),
          R("162", F, [](const ChartFacts& f) { return f.BranchIs(D, ZhengGuan) && f.Wanted(Officer); })}});
    // Rules 163 and 164: one sentence per direct-wealth branch and six-combining partner.
    steps.push_back(
        {Form::BranchPartners,
         {R("163", F, [](const ChartFacts&) { return false; }), R("164", U, [](const ChartFacts&) { return false; })}});
    // Rules 165 to 172 run as a plain list after the branch-partner step.
    steps.push_back(
        {Form::List,
         {R("165", F, [](const ChartFacts& f) { return f.NStemTG(ShiShen) > 0 && f.NStemTG(ZhengCai) > 0; }),
          R("166", U,
            [](const ChartFacts& f) { return GroupOnVoidBranch(f, Wealth) && GroupOnVoidBranch(f, Officer); }),
          R("167", F, [](const ChartFacts& f) { return HiddenGroup(f, D, Wealth) && HiddenGroup(f, D, Officer); }),
          R("168", N,
            [](const ChartFacts& f) {
                // Counts the year, month and hour ZhengCai stems that combine with the day stem,
                // and needs at least two.
                int n = 0;
                for (int p : {Y, M, H})
                    n += (f.StemIs(p, ZhengCai) && StemCombination(f.Stem(p), f.DayStem()) != -1) ? 1 : 0;
                return n >= 2;
            }),
          R("169", U, [](const ChartFacts& f) { return f.NBranch(Chen) > 0 && f.NBranch(Xu) > 0; }),
          R("170", N, YearMonthDirectWealth),
          R("171", U, [](const ChartFacts& f) { return StemCombination(f.Stem(Y), f.Stem(D)) != -1; }),
          R("172", U, [](const ChartFacts& f) {
              const int b = f.Branch(D);
              // The day branch must be two places before or after the year branch. For example,
              // year branch 11 gives 1 or 9.
              return b == FloorMod(f.Branch(Y) + 2, 12) || b == FloorMod(f.Branch(Y) + 10, 12);
          })}});
    return steps;
}

const std::vector<Step>& Steps() {
    // Built once on the first call and shared by MaleMarriageRules and MaleMarriageRuleList.
    static const std::vector<Step> steps = BuildSteps();
    return steps;
}

// Adds rule 163's sentence when the partner is the day branch and rule 164's otherwise. The two
// rules' own tests return false, so this loop is the only way they fire.
void RunBranchPartners(RuleRun& run, const Step& step) {
    const ChartFacts& f = run.Facts();
    for (int p : kPillars) {
        if (!f.BranchIs(p, ZhengCai)) continue;
        for (int q : kPillars) {
            // A chart can add several sentences here. Two ZhengCai branches that combine with each
            // other are counted once from each side.
            if (q == p || SixCombination(f.Branch(p), f.Branch(q)) == -1) continue;
            const Rule& rule = q == D ? step.rules[0] : step.rules[1];
            // Adds straight to the run with the bank text for the rule number, without going
            // through a RunList pass.
            run.Add(rule.number, rule.cls, run.BankText(rule.number));
        }
    }
}

}  // namespace

std::span<const Rule> MaleMarriageRuleList() {
    // Flattens the steps in order, including 163 and 164, so the bank check sees every rule number
    // once per occurrence.
    static const std::vector<Rule> all = [] {
        std::vector<Rule> v;
        for (const Step& step : Steps()) v.insert(v.end(), step.rules.begin(), step.rules.end());
        return v;
    }();
    return all;
}

const judgement::BankIndex& MaleMarriageBank() {
    // Built from the named resource on the first call and reused by every run that uses this bank.
    static const judgement::BankIndex index(TextResource::Named(kBank));
    return index;
}

std::string WealthPillarSentence(const ChartFacts& f) {
    // The day stem selects the row of allowed pillar names, and FloorMod keeps the index in 0..9.
    const auto& entries = kWealthPillarTable[static_cast<size_t>(FloorMod(f.DayStem(), 10))];
    int found = -1;
    for (int p : kPillars)
        for (std::string_view name : entries)
            if (PillarName(Num(f, p)) == name) found = p;
    // No match gives an empty string, which is also what makes rule 145's test fail. That test and
    // its text callback each call this function.
    if (found < 0) return {};
    std::string s;
    // The sentence names the day stem, then the found pillar's stem and branch, set around two
    // fixed Chinese phrases.
    s += StemName(f.DayStem());
    s += "日见";
    s += StemName(f.Stem(found));
    s += BranchName(f.Branch(found));
    s += "，得妻助。";
    return s;
}

// Runs each step against the same run, in the order BuildSteps pushed them.
void MaleMarriageRules(RuleRun& run) {
    for (const Step& step : Steps()) {
        switch (step.form) {
            case Form::List: run.RunList(step.rules); break;
            case Form::Pillars: run.RunPillarPass(step.rules); break;
            // A First step uses only its front rule, so any further rules in such a step would
            // never run.
            case Form::First: run.RunFirstMatch(step.rules.front()); break;
            case Form::Pairs: run.RunStemPairPass(step.rules); break;
            case Form::BranchPartners: RunBranchPartners(run, step); break;
        }
    }
}

}  // namespace qorvel::topics
