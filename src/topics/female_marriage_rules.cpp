#include "topics/female_marriage_rules.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/explain_filter.h"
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

std::vector<std::string> FemaleKeys() {
    std::vector<std::string> keys;
    for (int n = 1; n <= 153; ++n) {
        if (n == 13) {
            keys.insert(keys.end(), {"[13.1]", "[13.2]", "[13.3]"});
            continue;
        }
        keys.push_back("[" + std::to_string(n) + "]");
    }
    return keys;
}

QORVEL_TEXT_USES(kFemaleMarriageTexts, ResourceSections(std::string(kFemaleMarriageBank), FemaleKeys()));

// Stem indexes (0 癸 .. 9 壬), branch indexes (0 亥 .. 11 戌), ten gods, groups, phases.
enum : int { Gui = 0, Ding = 4, Ren = 9 };
enum : int { Zi = 1, Mao = 4, Chen = 5, Wu = 7, You = 10, Xu = 11 };
enum : int { BiJian = 0, JieCai, ShiShen, ShangGuan, PianCai, ZhengCai, QiSha, ZhengGuan, PianYin, ZhengYin };
enum : int { Peers = 0, Output, Wealth, Officer, Seal };
enum : int { ChangSheng = 0, MuYu = 1, DiWang = 4, Si = 7, Mu = 8, Jue = 9 };
enum : int { WaterFrame = 0 };

namespace S = SpiritStar;

using Pred = std::function<bool(const ChartFacts&, int)>;

int Num(const ChartFacts& f, int p) { return f.Results().Pillars[static_cast<size_t>(p & 3)]; }
int Count(const ChartFacts& f, const Pred& pred) {
    int n = 0;
    for (int p : kPillars) n += pred(f, p) ? 1 : 0;
    return n;
}
// Stems of ten god x among the four pillars (the day stem is never one).
int Stems(const ChartFacts& f, int x) {
    return Count(f, [x](const ChartFacts& g, int p) { return g.StemTG(p) == x; });
}
int StemsOfGroup(const ChartFacts& f, int k) {
    return Count(f, [k](const ChartFacts& g, int p) { return g.StemGroup(p) == k; });
}
bool Either(int a, int b, int x, int y) { return (a == x && b == y) || (a == y && b == x); }
bool OuterStem(const ChartFacts& f, int x) { return f.StemTG(Y) == x || f.StemTG(M) == x || f.StemTG(H) == x; }
bool Virtue(const ChartFacts& f, int p) { return f.Has(p, S::TianDe) || f.Has(p, S::YueDe); }
bool Noble(const ChartFacts& f, int p) { return f.Has(p, S::TianYi) || Virtue(f, p); }
bool Combined(const ChartFacts& f, int p) { return f.Six(p) >= 0 || f.Trine(p) >= 0 || f.Half(p) >= 0; }
bool Punished(const ChartFacts& f, int p) { return f.TriPunish(p) >= 0 || f.Punish(p) >= 0; }
bool DayIn(const ChartFacts& f, std::initializer_list<int> numbers) {
    return std::find(numbers.begin(), numbers.end(), Num(f, D)) != numbers.end();
}
// 子 午 卯 酉 one each.
bool FourPeachBranches(const ChartFacts& f) {
    return f.NBranch(Zi) == 1 && f.NBranch(Wu) == 1 && f.NBranch(Mao) == 1 && f.NBranch(You) == 1;
}
// A neighbour of the month branch punishes it: the same complete three-punishment, or 子卯.
bool MonthPunishedBy(const ChartFacts& f, int p) {
    return (f.TriPunish(p) >= 0 && f.TriPunish(p) == f.TriPunish(M)) || (f.Punish(p) == 1 && f.Punish(M) == 1);
}

Rule R(std::string_view n, RuleClass c, std::function<bool(const ChartFacts&)> when) {
    return Rule{n, c, [w = std::move(when)](const ChartFacts& f, const RuleSite&) { return w(f); }, {}, true, {}, 0};
}
// A once-rule of a pillar scan.
Rule P(std::string_view n, RuleClass c, std::function<bool(const ChartFacts&, int)> when) {
    return Rule{n,  c,    [w = std::move(when)](const ChartFacts& f, const RuleSite& s) { return w(f, s.pillar); },
                {}, true, {},
                0};
}
// A once-rule of a stem-pair scan, on the ten gods of the pair's two stems.
Rule Pair(std::string_view n, RuleClass c, std::function<bool(const ChartFacts&, int, int)> when) {
    return Rule{n,
                c,
                [w = std::move(when)](const ChartFacts& f, const RuleSite& s) {
                    return w(f, f.StemTG(s.first), f.StemTG(s.second));
                },
                {},
                true,
                {},
                0};
}

// The noble count of rule 13 picks one of three sentences, each with its own class.
int NobleChoice(const ChartFacts& f, const RuleSite&) {
    const int n = Count(f, [](const ChartFacts& g, int p) { return g.Has(p, S::TianYi); });
    return n >= 1 && n <= 3 ? n : 0;
}
constexpr std::array<RuleClass, 3> kNobleClasses{F, N, U};

// One step of the list: a plain list, a pillar scan, a stem-pair scan or a first match.
struct Step {
    enum Kind { List, Scan, Pairs, First, Nobles } kind;
    std::vector<Rule> rules;
    bool newBlock = false;
};

std::vector<Step> BuildSteps() {
    std::vector<Step> s;
    const auto block = [&s](Step::Kind k, std::vector<Rule> rules) { s.push_back({k, std::move(rules), true}); };
    const auto then = [&s](Step::Kind k, std::vector<Rule> rules) { s.push_back({k, std::move(rules), false}); };

    // Block 1.
    block(Step::List,
          {R("1", F, [](const ChartFacts& f) { return f.BranchTG(D) == ZhengGuan && f.Wanted(Officer); }),
           R("2", F, [](const ChartFacts& f) { return f.Grade() >= 3 && f.Grade() < 6 && f.GS(Wealth) >= 90; }),
           R("3", F, [](const ChartFacts& f) { return Num(f, D) == 13 && f.BranchClass(D) == 0; }),
           R("4", F, [](const ChartFacts& f) { return Num(f, D) == 55; })});
    // Block 2.
    block(Step::Scan,
          {P("5", F,
             [](const ChartFacts& f, int p) {
                 return f.StemGroup(p) == Wealth && f.StemPhase(p) <= DiWang && f.SG(Peers) == 0;
             }),
           P("6", F,
             [](const ChartFacts& f, int p) {
                 return f.StemTG(p) == ShiShen && f.StemPhase(p) <= DiWang && f.SC(PianYin) == 0;
             }),
           P("7", F, [](const ChartFacts& f, int p) { return f.StemTG(p) == ZhengGuan && f.Has(p, S::TaoHua); }),
           P("8", F, [](const ChartFacts& f, int p) {
               return f.StemGroup(p) == Officer && f.StemPhase(p) <= DiWang && f.Clash(p) == -1;
           })});
    then(Step::List,
         {R("9", F, [](const ChartFacts& f) { return Count(f, Noble) == 1 && f.TC(QiSha) == 0; }),
          R("10", F, [](const ChartFacts& f) { return f.Has(D, S::YiMa) && Noble(f, D) && f.BranchClass(D) == 0; })});
    // Block 3.
    block(Step::Scan, {P("11", F, [](const ChartFacts& f, int p) {
              return f.StemTG(p) == ZhengGuan && f.BranchGroup(p) == Wealth;
          })});
    then(Step::List, {R("12", F, [](const ChartFacts& f) {
             const int k7 = Stems(f, ZhengGuan), k6 = Stems(f, QiSha);
             return Stems(f, ZhengYin) > 0 && ((k7 == 1 && k6 == 0) || (k6 == 1 && k7 == 0));
         })});
    then(Step::Nobles, {Rule{"13", F, {}, {}, true, NobleChoice, 3}});
    then(Step::List, {R("14", U,
                        [](const ChartFacts& f) {
                            return Count(f, [](const ChartFacts& g, int p) { return g.Has(p, S::TianYi); }) >= 2 &&
                                   f.GC(Officer) >= 3;
                        }),
                      R("15", F, [](const ChartFacts& f) { return f.GS(Wealth) >= 90 && f.GS(Officer) >= 90; }),
                      R("16", F, [](const ChartFacts& f) { return f.GS(Officer) >= 90 && f.Wanted(Officer); }),
                      R("17", F, [](const ChartFacts& f) {
                          return f.BranchTG(D) == ZhengGuan && f.BranchClass(D) != 1 && Virtue(f, D);
                      })});
    // Block 4.
    block(Step::List,
          {R("18", F,
             [](const ChartFacts& f) {
                 const int r = Count(f, [](const ChartFacts& g, int p) { return g.Has(p, S::YangRen); });
                 const int q = Count(f, [](const ChartFacts& g, int p) {
                     return g.StemTG(p) == ShangGuan && g.BranchTG(p) == ZhengYin && g.StemClass(p) == 1;
                 });
                 return r > 0 && q > 0;
             }),
           R("19", U,
             [](const ChartFacts& f) { return f.TS(ZhengYin) < 20 && f.GS(Wealth) >= 90 && f.SC(ShangGuan) > 0; }),
           R("20", U,
             [](const ChartFacts& f) {
                 return f.BranchTG(M) == ZhengGuan && (MonthPunishedBy(f, D) || MonthPunishedBy(f, Y));
             }),
           R("21", U, [](const ChartFacts& f) { return f.SC(BiJian) > 0 && f.SC(JieCai) > 0; }),
           R("22", F, [](const ChartFacts& f) { return f.BranchTG(D) == ZhengGuan && f.GC(Officer) == 1; }),
           R("23", U,
             [](const ChartFacts& f) {
                 return (f.StemGroup(M) == Peers || f.BranchGroup(M) == Peers) &&
                        (f.BranchGroup(Y) == Officer || f.BranchGroup(D) == Officer);
             }),
           R("24", U,
             [](const ChartFacts& f) {
                 return f.BranchTG(M) == ShangGuan && Either(f.StemTG(Y), f.StemTG(M), QiSha, ZhengGuan);
             }),
           R("25", U,
             [](const ChartFacts& f) {
                 return f.StemTG(Y) == PianYin && f.BranchGroup(Y) == Output && f.StemTG(M) == PianCai &&
                        f.BranchGroup(M) == Output;
             }),
           R("26", U, [](const ChartFacts& f) {
               return f.BranchTG(D) == ShangGuan && f.BranchSeason(D) < 2 && f.Grade() >= 3;
           })});
    // Block 5.
    block(Step::Scan, {P("27", F,
                         [](const ChartFacts& f, int p) {
                             return f.StemTG(p) == ZhengGuan && f.BranchGroup(p) == Wealth && f.StemClass(p) == 0 &&
                                    f.SC(ShangGuan) == 0;
                         }),
                       P("28", F,
                         [](const ChartFacts& f, int p) {
                             return f.StemTG(p) == ZhengGuan && f.Has(p, S::TaoHua) && f.BranchClass(p) == 0 &&
                                    f.SC(ShangGuan) == 0;
                         }),
                       P("29", N, [](const ChartFacts& f, int p) {
                           return f.StemTG(p) == ZhengGuan && f.StemPhase(p) == MuYu && f.BranchClass(p) == 1;
                       })});
    then(Step::List,
         {R("30", N,
            [](const ChartFacts& f) {
                const int c = Count(f, [](const ChartFacts& g, int p) { return g.StemComb(p) >= 0; });
                const int c7 =
                    Count(f, [](const ChartFacts& g, int p) { return g.StemComb(p) >= 0 && g.StemTG(p) == ZhengGuan; });
                return c > 2 && c7 > 0;
            }),
          R("31", U,
            [](const ChartFacts& f) { return f.BranchTG(D) == ZhengGuan && f.Has(D, S::KongWang) && f.Unbound(D); }),
          R("32", U, [](const ChartFacts& f) { return f.SC(ZhengGuan) == 0 && f.SG(Peers) > 0 && f.GS(Peers) >= 90; }),
          R("33", U,
            [](const ChartFacts& f) { return f.SC(ZhengGuan) == 0 && f.SC(ShangGuan) > 0 && f.GC(Wealth) == 0; }),
          R("34", U,
            [](const ChartFacts& f) {
                return f.SC(ZhengGuan) == 0 && f.SG(Seal) > 0 && f.GC(Seal) >= 3 && f.GC(Wealth) == 0;
            }),
          R("35", U,
            [](const ChartFacts& f) {
                return f.SC(ZhengGuan) == 0 && f.SC(QiSha) > 0 && f.TC(QiSha) >= 3 && f.GC(Seal) == 0;
            }),
          R("36", U, [](const ChartFacts& f) { return f.TC(QiSha) >= 3 && f.SC(QiSha) > 0 && f.GC(Output) == 0; })});
    // Block 6.
    block(Step::Scan,
          {P("37", U,
             [](const ChartFacts& f, int p) {
                 return f.StemTG(p) == ZhengGuan && f.Has(p, S::YangRen) && f.BranchClass(p) == 1;
             }),
           P("38", U,
             [](const ChartFacts& f, int p) {
                 return f.StemTG(p) == QiSha && f.BranchTG(p) == QiSha && f.SC(ZhengGuan) > 0 && f.StemClass(p) != 0;
             }),
           P("39", U,
             [](const ChartFacts& f, int p) {
                 return Either(f.StemTG(p), f.BranchTG(p), QiSha, ZhengGuan) && f.SG(Peers) > 0 && f.Unwanted(Peers);
             }),
           P("40", U, [](const ChartFacts& f, int p) {
               return f.StemTG(p) == QiSha && f.Has(p, S::KongWang) && f.Unbound(p);
           })});
    // Block 7.
    block(Step::Pairs,
          {Pair("41", U, [](const ChartFacts&, int a, int b) { return Either(a, b, ZhengGuan, ShangGuan); }),
           Pair("42", U,
                [](const ChartFacts& f, int a, int b) { return Either(a, b, ZhengGuan, QiSha) && f.GC(Output) == 0; }),
           Pair("43", U, [](const ChartFacts&, int a, int b) { return Either(a, b, BiJian, JieCai); })});
    then(Step::List,
         {R("44", U, [](const ChartFacts& f) { return f.TC(QiSha) >= 5; }),
          R("45", U, [](const ChartFacts& f) { return f.Grade() < 2 && f.GS(Officer) > 90 && f.SC(QiSha) > 0; }),
          R("46", U, [](const ChartFacts& f) { return f.Grade() >= 4 && f.TC(ZhengYin) >= 3 && f.Unwanted(Seal); }),
          R("47", U, [](const ChartFacts& f) { return f.BranchTG(D) == PianYin && f.BranchClass(D) == 1; }),
          R("48", U, [](const ChartFacts& f) { return f.GC(Peers) >= 3 && f.GS(Peers) >= 90 && f.Unwanted(Peers); })});
    // Block 8.
    block(Step::Scan, {P("49", U,
                         [](const ChartFacts& f, int p) {
                             return f.StemTG(p) == QiSha && f.Has(p, S::TaoHua) && f.BranchClass(p) == 1;
                         }),
                       P("50", U,
                         [](const ChartFacts& f, int p) {
                             return f.StemTG(p) == ZhengYin && f.BranchTG(p) == ShangGuan && f.Has(p, S::YangRen) &&
                                    f.BranchClass(p) == 1;
                         }),
                       P("51", U, [](const ChartFacts& f, int p) {
                           return f.StemTG(p) == PianYin && f.BranchTG(p) == PianYin && f.StemClass(p) == 1;
                       })});
    then(Step::List, {R("52", U, [](const ChartFacts& f) {
             const int w = Count(f, [](const ChartFacts& g, int p) { return g.Has(p, S::GuaSu); });
             return w > 0 && f.SC(PianYin) > 0 && f.TC(PianYin) >= 3 && f.Unwanted(Seal);
         })});
    // Block 9.
    block(Step::Scan, {P("53", U,
                         [](const ChartFacts& f, int p) {
                             return f.StemTG(p) == BiJian && f.BranchTG(p) == BiJian && f.StemClass(p) == 1;
                         }),
                       P("54", U,
                         [](const ChartFacts& f, int p) {
                             return f.StemTG(p) == ShiShen && f.BranchTG(p) == PianYin && f.BranchClass(p) == 1;
                         }),
                       P("55", U, [](const ChartFacts& f, int p) {
                           return f.StemTG(p) == ShangGuan && f.Has(p, S::KongWang) && f.Unbound(p);
                       })});
    then(Step::List, {R("56", U, [](const ChartFacts& f) {
             return Count(f, [](const ChartFacts& g, int p) { return g.StemComb(p) == 2; }) > 0;
         })});
    // Block 10.
    block(Step::Scan,
          {P("57", F,
             [](const ChartFacts& f, int p) {
                 return f.StemTG(p) == ZhengGuan && f.Has(p, S::YiMa) && f.SC(ShangGuan) == 0;
             }),
           P("58", F, [](const ChartFacts& f, int p) { return f.StemTG(p) == ShiShen && f.Has(p, S::LuShen); })});
    then(Step::List,
         {R("59", F, [](const ChartFacts& f) { return Stems(f, ShangGuan) > 0 && Stems(f, ZhengGuan) == 0; })});
    // Block 11.
    block(
        Step::List,
        {R("60", F,
           [](const ChartFacts& f) {
               return f.GS(Wealth) >= 90 && f.GS(Officer) > 0 && Stems(f, ShiShen) > 0 && Stems(f, PianYin) == 0;
           }),
         R("61", F,
           [](const ChartFacts& f) { return Stems(f, ZhengYin) > 0 && StemsOfGroup(f, Wealth) == 0 && Virtue(f, D); }),
         R("62", U, FourPeachBranches)});
    // Block 12.
    block(Step::Scan, {P("63", F, [](const ChartFacts& f, int p) {
              return f.StemTG(p) == QiSha && f.StemPhase(p) == ChangSheng && f.StemClass(p) == 0;
          })});
    then(Step::List,
         {R("64", F,
            [](const ChartFacts& f) {
                return StemsOfGroup(f, Wealth) == 1 && Stems(f, ZhengGuan) == 1 && Stems(f, ZhengYin) == 1;
            }),
          R("65", N,
            [](const ChartFacts& f) { return f.TC(ShangGuan) >= 1 && f.GS(Officer) == 0 && Count(f, Combined) > 0; }),
          R("66", U, [](const ChartFacts& f) { return f.GS(Seal) >= 150 && f.GS(Officer) < 40; }),
          R("67", N, [](const ChartFacts& f) { return f.TS(QiSha) > f.TS(ZhengGuan) && f.TS(QiSha) >= 100; }),
          R("68", F, [](const ChartFacts& f) { return f.TS(ZhengGuan) > f.TS(ShangGuan); }),
          R("69", F, [](const ChartFacts& f) { return f.Has(D, S::TaoHua); })});
    // Block 13.
    block(Step::Scan, {P("70", F, [](const ChartFacts& f, int p) { return f.StemTG(p) == ZhengYin && Virtue(f, p); })});
    then(Step::List,
         {R("71", F, [](const ChartFacts& f) { return f.TS(ShiShen) >= 100 && StemsOfGroup(f, Officer) == 0; }),
          R("72", F,
            [](const ChartFacts& f) {
                const bool t = Count(f, [](const ChartFacts& g, int p) {
                                   return g.StemTG(p) == QiSha && g.StemPhase(p) == Mu;
                               }) > 0;
                return Stems(f, QiSha) == 1 && Stems(f, ZhengGuan) == 0 && t;
            }),
          R("73", F, [](const ChartFacts& f) { return (f.Degree() == 0 || f.Degree() == 6) && f.Wanted(Officer); })});
    // Block 14.
    block(Step::Scan, {P("74", U,
                         [](const ChartFacts& f, int p) {
                             return f.StemGroup(p) == Wealth && f.TC(ShangGuan) >= 1 && f.GS(Officer) == 0;
                         }),
                       P("75", U, [](const ChartFacts& f, int p) { return f.Has(p, S::YiMa) && f.Clash(p) >= 0; })});
    then(Step::List, {R("76", F,
                        [](const ChartFacts& f) {
                            return Stems(f, ShiShen) == 1 && StemsOfGroup(f, Seal) == 0 && Stems(f, ShangGuan) == 0;
                        }),
                      R("77", U, [](const ChartFacts& f) { return f.TC(ZhengYin) >= 3 && f.Unwanted(Seal); }),
                      R("78", U, [](const ChartFacts& f) { return f.GC(Wealth) >= 3; }),
                      R("79", U, [](const ChartFacts& f) { return f.TC(ZhengGuan) >= 3; }),
                      R("80", U,
                        [](const ChartFacts& f) {
                            return f.TC(ZhengYin) + f.TC(PianYin) >= 4 && f.TC(ZhengYin) > 0 && f.TC(PianYin) > 0 &&
                                   f.Unwanted(Seal);
                        }),
                      R("81", U, [](const ChartFacts& f) { return f.GC(Officer) == 0; }),
                      R("82", U, [](const ChartFacts& f) { return f.GS(Officer) < 20; })});
    // Block 15.
    block(Step::Scan, {P("83", U, [](const ChartFacts& f, int p) {
              return f.StemTG(p) == ShangGuan && f.SG(Wealth) == 0 && f.SG(Seal) == 0;
          })});
    then(Step::List,
         {R("84", U,
            [](const ChartFacts& f) { return Stems(f, QiSha) > 0 && f.Has(D, S::YangRen) && f.BranchClass(D) == 1; }),
          R("85", U,
            [](const ChartFacts& f) {
                return Stems(f, ZhengGuan) > 0 && StemsOfGroup(f, Wealth) == 0 && f.GS(Wealth) >= 90 &&
                       f.TC(ZhengGuan) > 1 && f.TC(QiSha) > 0;
            }),
          R("86", U,
            [](const ChartFacts& f) {
                const int t = Count(f, [](const ChartFacts& g, int p) { return g.Has(p, S::TaoHua); });
                return t > 0 && StemsOfGroup(f, Wealth) == 0 && f.GS(Wealth) > 0 && f.GC(Officer) >= 3;
            }),
          R("87", U, [](const ChartFacts& f) { return f.GS(Peers) > f.GS(Officer) && f.GS(Peers) >= 150; }),
          R("88", U,
            [](const ChartFacts& f) {
                return f.TC(BiJian) + f.TC(JieCai) >= 3 && f.TC(BiJian) > 0 && f.TC(JieCai) > 0 && f.Unwanted(Peers);
            }),
          R("89", U, [](const ChartFacts& f) { return f.TC(ZhengYin) >= 3 && f.Unwanted(Seal); }),
          R("90", U,
            [](const ChartFacts& f) { return f.TS(ShangGuan) >= 100 && f.GS(Seal) < 40 && f.TC(ShangGuan) >= 3; }),
          R("91", U, [](const ChartFacts& f) {
              std::array<int, 3> tg{f.StemTG(Y), f.StemTG(M), f.StemTG(H)};
              std::sort(tg.begin(), tg.end());
              return tg == std::array<int, 3>{ShiShen, ShangGuan, PianYin};
          })});
    // Block 16.
    block(
        Step::List,
        {R("92", U,
           [](const ChartFacts& f) { return Stems(f, ShangGuan) > 0 && f.GC(Wealth) == 0 && f.TC(ZhengYin) == 0; }),
         R("93", U,
           [](const ChartFacts& f) {
               const int x = Count(f, Punished);
               const int v = Count(f, [](const ChartFacts& g, int p) { return g.Has(p, S::KongWang); });
               return x > 0 && v > 0 && OuterStem(f, ZhengGuan) && OuterStem(f, QiSha);
           }),
         R("94", U,
           [](const ChartFacts& f) {
               return (f.Punish(D) >= 0 && f.Punish(D) == f.Punish(H)) ||
                      (f.TriPunish(D) >= 0 && f.TriPunish(D) == f.TriPunish(H));
           }),
         R("95", U,
           [](const ChartFacts& f) {
               return f.StemGroup(H) == Seal && (f.Has(D, S::HuaGai) || f.Has(H, S::HuaGai)) && f.BranchClass(D) != 0 &&
                      f.BranchClass(H) != 0;
           }),
         R("96", U, [](const ChartFacts& f) { return f.TC(ShiShen) == 0 && f.TC(ZhengGuan) == 0; }),
         R("97", U, [](const ChartFacts& f) { return f.GS(Officer) >= 150 && f.GS(Output) < 40; }),
         R("98", U, [](const ChartFacts& f) { return f.Grade() <= 2 && f.GS(Officer) < 40 && f.GS(Wealth) < 40; }),
         R("99", U, [](const ChartFacts& f) { return f.Grade() >= 4 && f.GC(Officer) == 0; }),
         R("100", U,
           [](const ChartFacts& f) {
               return DayIn(f, {51, 45});
           }),
         R("101", U, [](const ChartFacts& f) { return f.GS(Wealth) < 10; }),
         R("102", U, [](const ChartFacts& f) { return f.TC(ShiShen) >= 3 && f.Unwanted(Output); }),
         R("103", U, [](const ChartFacts& f) { return f.StemComb(D) == 4 && f.Stem(D) == Ding && f.GC(Officer) >= 3; }),
         R("104", U,
           [](const ChartFacts& f) {
               const auto framed = [&f](int p) { return f.Trine(p) >= 0 || f.Half(p) >= 0; };
               return f.Has(Y, S::TaoHua) && framed(M) && framed(D) && framed(H);
           }),
         R("105", U, [](const ChartFacts& f) { return f.GS(Wealth) < 20 && f.TS(ZhengYin) < 10; }),
         R("106", U, [](const ChartFacts& f) { return f.StemTG(H) == ShangGuan && f.Has(H, S::TaoHua); }),
         R("107", N, [](const ChartFacts& f) { return f.BranchTG(D) == ShangGuan && f.Grade() >= 4; }),
         R("108", U, [](const ChartFacts& f) { return f.Has(D, S::JinShen) || f.Has(H, S::JinShen); })});
    // Block 17.
    block(Step::Scan,
          {P("109", U,
             [](const ChartFacts& f, int p) { return f.Has(p, S::TaoHua) && f.StemComb(p) >= 0 && Punished(f, p); }),
           P("110", U, [](const ChartFacts& f, int p) { return f.Has(p, S::TaoHua) && Combined(f, p); })});
    then(Step::List, {R("111", U, [](const ChartFacts& f) {
             const int t1 =
                 Count(f, [](const ChartFacts& g, int p) { return g.Has(p, S::TaoHua) && g.BranchClass(p) != 0; });
             const int j1 =
                 Count(f, [](const ChartFacts& g, int p) { return g.Has(p, S::JieSha) && g.BranchClass(p) == 1; });
             return t1 > 0 && j1 > 0;
         })});
    // Block 18.
    block(Step::List, {R("112", U,
                         [](const ChartFacts& f) {
                             const int a = f.NBranch(Mao), b = f.NBranch(You);
                             return a > 0 && b > 0 && a + b >= 3;
                         }),
                       R("113", U, [](const ChartFacts& f) {
                           return f.TC(QiSha) >= 3 && Stems(f, ZhengGuan) == 0 && f.GC(Wealth) <= 2 &&
                                  f.TC(ShiShen) < 2 && f.TC(ZhengYin) < 2;
                       })});
    // Block 19: rule 116 reads where rule 115 fired.
    block(Step::Pairs,
          {Pair("114", U, [](const ChartFacts&, int a, int b) { return Either(a, b, ShangGuan, ZhengGuan); }),
           Pair("115", U, [](const ChartFacts&, int a, int b) { return Either(a, b, QiSha, ZhengGuan); })});
    then(Step::List,
         {R("116", U,
            [](const ChartFacts& f) {
                for (const auto& [a, b] : std::array<std::pair<int, int>, 2>{{{Y, M}, {M, H}}}) {
                    if (!Either(f.StemTG(a), f.StemTG(b), QiSha, ZhengGuan)) continue;
                    const auto deadOrCut = [&f](int p) { return f.StemPhase(p) == Si || f.StemPhase(p) == Jue; };
                    const bool z = Count(f, [](const ChartFacts& g, int p) { return g.BranchGroup(p) == Officer; }) > 0;
                    return (deadOrCut(a) || deadOrCut(b)) && !z;
                }
                return false;
            }),
          R("117", U, [](const ChartFacts& f) { return f.TC(ShangGuan) >= 3; }),
          R("118", U,
            [](const ChartFacts& f) {
                return f.StemTG(M) == ShangGuan && f.BranchTG(M) == ShangGuan && f.SG(Seal) == 0 && f.SG(Wealth) == 0;
            }),
          R("119", U, [](const ChartFacts& f) { return Num(f, Y) == Num(f, D); }),
          R("120", U, [](const ChartFacts& f) { return Either(f.Branch(D), f.Branch(H), Chen, Xu); }),
          R("121", U, FourPeachBranches)});
    // Block 20.
    block(Step::List, {R("122", F, [](const ChartFacts& f) { return f.BranchesProductSum(1944, 30); }),
                       R("123", U,
                         [](const ChartFacts& f) {
                             return Count(f, [](const ChartFacts& g, int p) { return g.TriPunish(p) >= 0; }) > 0 &&
                                    OuterStem(f, QiSha);
                         }),
                       R("124", U,
                         [](const ChartFacts& f) {
                             return Count(f, [](const ChartFacts& g, int p) { return g.TriPunish(p) >= 0; }) > 0 &&
                                    Count(f, [](const ChartFacts& g, int p) { return g.Six(p) >= 0; }) > 0;
                         }),
                       R("125", U, [](const ChartFacts& f) { return FloorMod(f.Branch(Y) - f.Branch(D), 12) == 6; }),
                       R("126", U, [](const ChartFacts& f) { return f.GC(Seal) >= 3 && f.Unwanted(Seal); }),
                       R("127", U,
                         [](const ChartFacts& f) {
                             const int officer = FloorMod(f.Stem(D) + (Num(f, D) % 2 != 0 ? 7 : 5), 10);
                             const int phase = GrowthPhaseOf(officer, f.Branch(D));
                             return phase == Si || phase == Mu || phase == Jue;
                         }),
                       R("128", U, [](const ChartFacts& f) { return f.GC(Officer) >= 3 && f.GC(Wealth) == 0; }),
                       R("129", U, [](const ChartFacts& f) { return f.Clash(D) >= 0; })});
    // Block 21.
    block(Step::Scan, {P("130", U, [](const ChartFacts& f, int p) {
              return f.Has(p, S::TaoHua) && f.Has(p, S::DaHao) && f.BranchClass(D) == 1;
          })});
    then(Step::List,
         {R("131", U,
            [](const ChartFacts& f) {
                const int w0 = Count(f, [](const ChartFacts& g, int p) { return g.Trine(p) == WaterFrame; });
                const int r9 =
                    Count(f, [](const ChartFacts& g, int p) { return g.Stem(p) == Ren || g.Stem(p) == Gui; });
                return w0 > 0 && r9 > 0;
            }),
          R("132", U, [](const ChartFacts& f) { return f.TC(ShangGuan) > 3 && f.GS(Output) > 120; }),
          R("133", U, [](const ChartFacts& f) { return f.BranchTG(D) == PianYin; }),
          R("134", U, [](const ChartFacts& f) { return f.StemTG(H) == QiSha && f.BranchTG(H) == ShangGuan; }),
          R("135", U,
            [](const ChartFacts& f) {
                for (int p : {Y, M, H})
                    if (Either(f.StemTG(p), f.BranchTG(p), ZhengGuan, ShangGuan)) return true;
                return Either(f.StemTG(Y), f.StemTG(M), ZhengGuan, ShangGuan);
            }),
          R("136", U,
            [](const ChartFacts& f) {
                return DayIn(f, {49, 55, 43, 6, 10, 2, 11});
            }),
          R("137", U,
            [](const ChartFacts& f) {
                const auto& hidden = f.Results().Branches[static_cast<size_t>(Y)].HiddenGroups;
                const bool yearOfficer = std::find(hidden.begin(), hidden.end(), Officer) != hidden.end();
                return f.GC(Officer) >= 3 && f.Grade() < 3 && yearOfficer && (f.Punish(H) > 0 || f.TriPunish(H) > 0);
            }),
          R("138", U,
            [](const ChartFacts& f) { return f.TC(ZhengGuan) >= 1 && f.TC(QiSha) >= 1 && f.GC(Officer) >= 4; }),
          R("139", U, [](const ChartFacts& f) { return Stems(f, ZhengGuan) > 0 && Stems(f, QiSha) > 0; })});
    then(Step::First, {P("140", U, [](const ChartFacts& f, int p) {
             return (f.StemTG(p) == ZhengGuan && f.StemComb(p) >= 0) ||
                    (f.BranchTG(p) == ZhengGuan && f.Six(p) >= 0 && f.Trine(p) >= 0 && f.Half(p) >= 0);
         })});
    then(Step::List, {R("141", U, [](const ChartFacts& f) { return f.BranchTG(D) == ShangGuan; }),
                      R("142", U, [](const ChartFacts& f) { return f.BranchTG(D) == QiSha && f.TC(ZhengGuan) >= 1; })});
    // Block 22.
    block(Step::List,
          {R("143", U,
             [](const ChartFacts& f) {
                 const int b6 = Count(f, [](const ChartFacts& g, int p) { return g.BranchTG(p) == QiSha; });
                 return b6 == 2 || Stems(f, QiSha) == 2;
             }),
           R("144", U, [](const ChartFacts& f) { return f.Grade() < 3 && f.GC(Wealth) >= 3 && f.GS(Wealth) >= 250; })});
    then(Step::Pairs, {Rule{"145",
                            U,
                            [](const ChartFacts& f, const RuleSite& s) {
                                return (f.StemTG(s.first) == QiSha && f.StemTG(s.second) == ZhengGuan) ||
                                       (f.BranchTG(s.first) == QiSha && f.BranchTG(s.second) == ZhengGuan);
                            },
                            {},
                            true,
                            {},
                            0}});
    then(Step::List,
         {R("146", U,
            [](const ChartFacts& f) {
                return Stems(f, ZhengGuan) > 0 && Stems(f, ShangGuan) > 0 && f.GC(Wealth) == 0 && f.GC(Seal) == 0;
            }),
          R("147", U, [](const ChartFacts& f) { return f.StemTG(M) == ShangGuan && f.BranchTG(M) == QiSha; }),
          R("148", U, [](const ChartFacts& f) { return f.GS(Output) >= 250 && f.GS(Wealth) < 40 && f.GS(Seal) < 40; }),
          R("149", U, [](const ChartFacts& f) {
              return f.Grade() < 3 && f.GC(Officer) >= 1 && f.GC(Output) >= 1 && f.GC(Output) + f.GC(Officer) > 3;
          })});
    // Block 23.
    block(Step::List,
          {R("150", U,
             [](const ChartFacts& f) {
                 return Count(f, [](const ChartFacts& g, int p) { return g.Has(p, S::TianYi) && g.Has(p, S::YiMa); }) >
                        0;
             }),
           R("151", U,
             [](const ChartFacts& f) { return f.NBranch(Zi) + f.NBranch(Mao) + f.NBranch(Wu) + f.NBranch(You) >= 3; }),
           R("152", U, [](const ChartFacts& f) { return f.Grade() < 3 && f.TC(QiSha) + f.TC(ShiShen) >= 4; }),
           R("153", U, [](const ChartFacts& f) {
               const auto& slots = f.Results().MonthPatternList;
               return std::find(slots.begin(), slots.end(), ShangGuan) != slots.end() && f.GS(Officer) < 30;
           })});
    return s;
}

const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = BuildSteps();
    return steps;
}

}  // namespace

std::span<const Rule> FemaleMarriageRuleList() {
    static const std::vector<Rule> all = [] {
        std::vector<Rule> v;
        for (const Step& step : Steps()) v.insert(v.end(), step.rules.begin(), step.rules.end());
        return v;
    }();
    return all;
}

const judgement::BankIndex& FemaleMarriageBank() {
    static const judgement::BankIndex index(TextResource::Named(kFemaleMarriageBank));
    return index;
}

void RunFemaleMarriageRules(RuleRun& run) {
    for (const Step& step : Steps()) {
        if (step.newBlock) run.BeginBlock();
        switch (step.kind) {
            case Step::List: run.RunList(step.rules); break;
            case Step::Scan: run.RunPillarPass(step.rules); break;
            case Step::Pairs: run.RunStemPairPass(step.rules); break;
            case Step::First: run.RunFirstMatch(step.rules.front()); break;
            case Step::Nobles: {
                const Rule& rule = step.rules.front();
                const int k = rule.choose(run.Facts(), RuleSite{});
                if (k >= 1 && k <= rule.choices)
                    run.Add(rule.number, kNobleClasses[static_cast<size_t>(k - 1)],
                            FemaleMarriageBank().Text(judgement::ChoiceKey(rule.number, k)));
                break;
            }
        }
    }
}

void RunFemaleMarriageRules(const ChartContext& chart, MExplainFilter& explain, std::vector<std::string>* trace) {
    const ChartFacts facts(chart);
    RuleRun run(facts, explain, FemaleMarriageBank());
    RunFemaleMarriageRules(run);
    if (trace != nullptr) *trace = run.Trace();
}

}  // namespace qorvel::topics
