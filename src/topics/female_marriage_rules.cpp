/*
 * Judges a woman's marriage from a chart. The rules, numbered "1" to "248", are kept as data in an
 * ordered list of steps, where each step is a kind plus its rules, and the list is built once on
 * first use. RunFemaleMarriageRules walks the steps in order and opens a block at each step marked
 * as a block start. It hands each step's rules to the RuleRun pass that matches the kind, except
 * rule 13's noble count, which it resolves itself. The small helpers above the steps count pillars
 * that pass a test on ChartFacts and feed the rule predicates. FemaleKeys names the bank sentences
 * the rules read, and FemaleMarriageRuleList flattens the same steps into one list.
 */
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

// Short class names keep each rule entry on one line; kNobleClasses reuses them, in choice order,
// for rule 13.
constexpr RuleClass N = RuleClass::Neutral;
constexpr RuleClass F = RuleClass::Good;
constexpr RuleClass U = RuleClass::Bad;

// Lists the bank keys in rule order: one "[n]" for each number from 1 to 248. Rules with several
// sentences get numbered parts instead of a plain key, which gives 244 plain keys plus 10 parts,
// 254 in all.
std::vector<std::string> FemaleKeys() {
    std::vector<std::string> keys;
    for (int n = 1; n <= 248; ++n) {
        // Rule 13 picks one of three sentences by its noble count, so its key splits into three
        // parts and there is no plain "[13]".
        if (n == 13) {
            keys.insert(keys.end(), {"[13.1]", "[13.2]", "[13.3]"});
            continue;
        }
        // Rule 238 has two void levels and rule 243 has two horse-star pieces; for example, n =
        // 238 yields "[238.1]" and "[238.2]".
        if (n == 238 || n == 243) {
            keys.insert(keys.end(), {"[" + std::to_string(n) + ".1]", "[" + std::to_string(n) + ".2]"});
            continue;
        }
        // The three parts of rule 244 line up with ChenXuChoice's returns 1 to 3.
        if (n == 244) {
            keys.insert(keys.end(), {"[244.1]", "[244.2]", "[244.3]"});
            continue;
        }
        keys.push_back("[" + std::to_string(n) + "]");
    }
    return keys;
}

// Registers kFemaleMarriageTexts with the sections ResourceSections builds from the bank name and
// FemaleKeys. The part counts there follow the choices given below to rules 13, 238, 243 and 244.
QORVEL_TEXT_USES(kFemaleMarriageTexts, ResourceSections(std::string(kFemaleMarriageBank), FemaleKeys()));

// Stem indexes (0 癸 .. 9 壬), branch indexes (0 亥 .. 11 戌), ten gods, groups, phases.
enum : int { Gui = 0, Ding = 4, Ren = 9 };
// With 亥 at index 0, each branch sits one above a 子-first count, so 子 is 1 and 戌 is 11. A test
// such as Branch(M) <= Chou therefore covers indexes 0, 1 and 2.
enum : int { Zi = 1, Mao = 4, Chen = 5, Wu = 7, You = 10, Xu = 11 };
// Values compared against StemTG and BranchTG results. Rule 91's literal array relies on ShiShen 2
// < ShangGuan 3 < PianYin 8 being in ascending order.
enum : int { BiJian = 0, JieCai, ShiShen, ShangGuan, PianCai, ZhengCai, QiSha, ZhengGuan, PianYin, ZhengYin };
enum : int { Peers = 0, Output, Wealth, Officer, Seal };
// Phases in running order, so a test StemPhase(p) <= DiWang accepts the five phases 0 to 4.
enum : int { ChangSheng = 0, MuYu = 1, DiWang = 4, Si = 7, Mu = 8, Jue = 9 };
// The three-combination id that rule 131 compares with Trine(p).
enum : int { WaterFrame = 0 };

namespace S = SpiritStar;

using Pred = std::function<bool(const ChartFacts&, int)>;

// The pillar number of pillar p, read from the chart results; p & 3 keeps the index within 0..3.
int Num(const ChartFacts& f, int p) { return f.Results().Pillars[static_cast<size_t>(p & 3)]; }
// Counts the pillars of kPillars for which pred holds. Most predicates below are built from this;
// rules 184 and 185 need the count to reach 4.
int Count(const ChartFacts& f, const Pred& pred) {
    int n = 0;
    // Each pillar adds at most 1, so a pillar that meets the test through both its stem and its
    // branch still counts once.
    for (int p : kPillars) n += pred(f, p) ? 1 : 0;
    return n;
}
// Stems of ten god x among the four pillars (the day stem is never one).
int Stems(const ChartFacts& f, int x) {
    // For example, 七杀 stems on Y and H make Stems(f, QiSha) 2, the case rule 143 looks for.
    return Count(f, [x](const ChartFacts& g, int p) { return g.StemTG(p) == x; });
}
// The same count taken by the stem's group instead of its ten god; rule 199 needs exactly 3
// Officer-group stems.
int StemsOfGroup(const ChartFacts& f, int k) {
    return Count(f, [k](const ChartFacts& g, int p) { return g.StemGroup(p) == k; });
}
// True when {a, b} equals {x, y} in either order, so Either(QiSha, ZhengGuan, ZhengGuan, QiSha)
// holds. Rules that need a fixed order test the positions directly instead.
bool Either(int a, int b, int x, int y) { return (a == x && b == y) || (a == y && b == x); }
// Reads only the stems of Y, M and H and leaves out stem D.
bool OuterStem(const ChartFacts& f, int x) { return f.StemTG(Y) == x || f.StemTG(M) == x || f.StemTG(H) == x; }
// Either of the two virtue stars is enough; Noble widens the test to TianYi as well.
bool Virtue(const ChartFacts& f, int p) { return f.Has(p, S::TianDe) || f.Has(p, S::YueDe); }
bool Noble(const ChartFacts& f, int p) { return f.Has(p, S::TianYi) || Virtue(f, p); }
// A relation counts when its query gives 0 or more; elsewhere -1 is tested as no relation. Any one
// of the six, three or half combinations makes the branch combined.
bool Combined(const ChartFacts& f, int p) { return f.Six(p) >= 0 || f.Trine(p) >= 0 || f.Half(p) >= 0; }
// The same convention for punishments: either kind, at any id.
bool Punished(const ChartFacts& f, int p) { return f.TriPunish(p) >= 0 || f.Punish(p) >= 0; }
// True when the number of pillar D is one of those listed. DayIn(f, {51, 45}) passes for 45 and 51
// only, the pair that rules 100 and 221 share.
bool DayIn(const ChartFacts& f, std::initializer_list<int> numbers) {
    return std::find(numbers.begin(), numbers.end(), Num(f, D)) != numbers.end();
}
// 子 午 卯 酉 one each.
bool FourPeachBranches(const ChartFacts& f) {
    // Needs exactly one of each, so a chart with two 子 fails even when 午, 卯 and 酉 are all present.
    return f.NBranch(Zi) == 1 && f.NBranch(Wu) == 1 && f.NBranch(Mao) == 1 && f.NBranch(You) == 1;
}
// A neighbour of the month branch punishes it: the same complete three-punishment, or 子卯.
bool MonthPunishedBy(const ChartFacts& f, int p) {
    // Both branches must carry the same three-punishment id, so two different three-punishments do
    // not count. The other test needs Punish to report 1 on both p and M.
    return (f.TriPunish(p) >= 0 && f.TriPunish(p) == f.TriPunish(M)) || (f.Punish(p) == 1 && f.Punish(M) == 1);
}

// Wraps a whole-chart test as a rule. The site is ignored, so the test gives the same answer
// wherever a pass calls it. The text and chooser fields stay empty, the flag is set to true and
// there are no choices.
Rule R(std::string_view n, RuleClass c, std::function<bool(const ChartFacts&)> when) {
    return Rule{n, c, [w = std::move(when)](const ChartFacts& f, const RuleSite&) { return w(f); }, {}, true, {}, 0};
}
// A once-rule of a pillar scan.
Rule P(std::string_view n, RuleClass c, std::function<bool(const ChartFacts&, int)> when) {
    // The same wrapping, except that the test receives the site's pillar, so a pillar scan judges
    // each pillar on its own.
    return Rule{n,  c,    [w = std::move(when)](const ChartFacts& f, const RuleSite& s) { return w(f, s.pillar); },
                {}, true, {},
                0};
}
// A once-rule of a stem-pair scan, on the ten gods of the pair's two stems.
Rule Pair(std::string_view n, RuleClass c, std::function<bool(const ChartFacts&, int, int)> when) {
    // The test receives the ten gods of the site's first and second stems rather than the stems
    // themselves, so Pair rules compare ten-god values only.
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
    // Counts TianYi pillars. A count of 1, 2 or 3 picks that sentence, while 0 or more than 3
    // returns 0, which adds nothing. For example, two TianYi pillars give choice 2: class N with
    // key part "13.2".
    const int n = Count(f, [](const ChartFacts& g, int p) { return g.Has(p, S::TianYi); });
    return n >= 1 && n <= 3 ? n : 0;
}
// Indexed by choice number minus one: one noble is Good, two Neutral, three Bad. Rule 13's own
// class F is not used on this path.
constexpr std::array<RuleClass, 3> kNobleClasses{F, N, U};

// One step of the list: a plain list, a pillar scan, a stem-pair scan or a first match.
struct Step {
    // RunFemaleMarriageRules dispatches on this kind. Nobles is resolved there directly, and First
    // uses only the step's first rule.
    enum Kind { List, Scan, Pairs, First, Nobles } kind;
    std::vector<Rule> rules;
    // The block helper sets this and the then helper clears it. A step with it false joins the
    // block of the step before it.
    bool newBlock = false;
};

// Rules 154 to 248: marriage timing, remarriage, where the husband comes from,
// his rivals and childbirth.
enum : int { Chou = 2, Si6 = 6 };
// The phase value that rule 183 counts alongside DiWang.
enum : int { LinGuan = 3 };

// Element of stem s (0 水 .. 4 金).
int StemElementOf(int s) { return FloorMod(s + 1, 10) / 2; }
// Tomb branch of the husband element of the day stem.
int HusbandTomb(const ChartFacts& f) {
    // Maps the husband element of stem D to its tomb branch at index (element + 3) % 5. Stem 0 has
    // element 0, so the index is 3 and the tomb is Xu, 11.
    static constexpr std::array<int, 5> kTomb{Chen, 8, Xu, Xu, Chou};
    return kTomb[static_cast<size_t>((StemElementOf(f.Stem(D)) + 3) % 5)];
}
// Horse-star branch of branch b.
int HorseOf(int b) {
    // Indexed by the branch modulo 4, so branches four apart share a horse star; branches 1, 5 and
    // 9 all map to 3.
    static constexpr std::array<int, 4> kHorse{Si6, 3, 0, 9};
    return kHorse[static_cast<size_t>(FloorMod(b, 4))];
}
// The branch record of pillar p, masked to 0..3 like Num. Its punishment and combination flags
// feed DayHit and rules 205, 216 and 237.
const BranchRecord& Rec(const ChartFacts& f, int p) { return f.Results().Branches[static_cast<size_t>(p & 3)]; }
// Clash, punishment or three-punishment on the branch.
bool Struck(const ChartFacts& f, int p) { return f.Clash(p) >= 0 || f.Punish(p) >= 0 || f.TriPunish(p) > 0; }
// The day branch is hit: clashed, or flagged as punished or combined.
bool DayHit(const ChartFacts& f) { return f.Clash(D) >= 0 || Rec(f, D).HasPunishment || Rec(f, D).HasCombination; }
// Counts pillars that carry spirit star `star`.
int WithStar(const ChartFacts& f, int star) {
    return Count(f, [star](const ChartFacts& g, int p) { return g.Has(p, star); });
}
// Counts pillars whose branch equals b.
int BranchesOf(const ChartFacts& f, int b) {
    return Count(f, [b](const ChartFacts& g, int p) { return g.Branch(p) == b; });
}
// Adds one for each listed pillar whose stem has ten god tg, plus one for its branch when
// useBranch is set, so a single pillar can count twice.
int StemsOrBranches(const ChartFacts& f, std::initializer_list<int> pillars, int tg, bool useBranch) {
    int n = 0;
    for (int p : pillars) n += (f.StemTG(p) == tg ? 1 : 0) + (useBranch && f.BranchTG(p) == tg ? 1 : 0);
    return n;
}

// The combining partners of the 官杀 stems and branches: the group of each
// partner q of each p, every (p, q) once.
std::vector<int> OfficerPartnerGroups(const ChartFacts& f) {
    // Stems pair through StemCombination and branches through SixCombination, and -1 means no
    // pair. Duplicates are kept: when two 官杀 stems combine with each other, each one's pass pushes
    // the other's group.
    std::vector<int> groups;
    for (int p : kPillars)
        if (f.StemGroup(p) == Officer)
            for (int q : kPillars)
                if (q != p && StemCombination(f.Stem(p), f.Stem(q)) != -1) groups.push_back(f.StemGroup(q));
    for (int p : kPillars)
        if (f.BranchGroup(p) == Officer)
            for (int q : kPillars)
                if (q != p && SixCombination(f.Branch(p), f.Branch(q)) != -1) groups.push_back(f.BranchGroup(q));
    // Empty when no 官杀 stem or branch has a combining partner, a case that rule 234 treats as not
    // firing.
    return groups;
}

// Block 27's counts: the pillars before the first 正官 stem at 墓.
struct TombScan {
    // tm records that a 正官 stem at 墓 was reached. o3, ky and dj count, before that pillar, the
    // Officer-group stems, the 七杀 stems with YangRen, and the Officer-group stems at 死 or 绝.
    bool tm = false;
    int o3 = 0, ky = 0, dj = 0;
};
TombScan ScanToOfficerTomb(const ChartFacts& f) {
    TombScan t;
    // Walks kPillars in order and stops at the first 正官 stem at 墓, so that pillar and those after
    // it are not counted. Without such a stem, every pillar is counted and tm stays false.
    for (int p : kPillars) {
        if (f.StemTG(p) == ZhengGuan && f.StemPhase(p) == Mu) {
            t.tm = true;
            break;
        }
        t.o3 += f.StemGroup(p) == Officer ? 1 : 0;
        t.ky += f.StemTG(p) == QiSha && f.Has(p, S::YangRen) ? 1 : 0;
        t.dj += f.StemGroup(p) == Officer && (f.StemPhase(p) == Si || f.StemPhase(p) == Jue) ? 1 : 0;
    }
    return t;
}

// Rules 226, 227 and 229: a husband star on the pillar that nothing combines or clashes.
bool QuietHusband(const ChartFacts& f, int p) {
    // Needs a husband star on the stem or the branch, with no stem combination, six combination,
    // clash, three combination or assembly on the pillar.
    return (f.StemGroup(p) == Officer || f.BranchGroup(p) == Officer) && f.StemComb(p) == -1 && f.Six(p) == -1 &&
           f.Clash(p) == -1 && f.Trine(p) == -1 && f.Assembly(p) == -1;
}

// Rule 238: 2 for a void 正官 pillar, 1 for a void 七杀 pillar, the highest found.
int VoidOfficerLevel(const ChartFacts& f, const RuleSite&) {
    // A void 正官 pillar sets 2 outright, and std::max stops a later void 七杀 from lowering it. A
    // void 七杀 alone gives 1; with no void pillar the result is 0 and no sentence is added.
    int level = 0;
    for (int p : kPillars) {
        if (!f.IsVoid(p)) continue;
        if (f.StemTG(p) == ZhengGuan || f.BranchTG(p) == ZhengGuan)
            level = 2;
        else if (f.StemTG(p) == QiSha || f.BranchTG(p) == QiSha)
            level = std::max(level, 1);
    }
    return level;
}
// Rule 244: both 辰 and 戌, 辰 only, 戌 only.
int ChenXuChoice(const ChartFacts& f, const RuleSite&) {
    // Both counts are taken first, so having both branches picks choice 1 before either single
    // case is tried.
    const int chen = BranchesOf(f, Chen), xu = BranchesOf(f, Xu);
    if (chen > 0 && xu > 0) return 1;
    if (chen > 0) return 2;
    if (xu > 0) return 3;
    return 0;
}
// Rule 243: the horse-star sentence, with its second piece for two or more.
std::string HorseSentence(const ChartFacts& f, const RuleSite&, const RuleRun&) {
    // One horse star gives part 1, and two or more give parts 1 and 2 joined; with none the
    // sentence is empty.
    const int hm = WithStar(f, S::YiMa);
    std::string text;
    if (hm >= 1) text = std::string(FemaleMarriageBank().Text("243.1"));
    if (hm >= 2) text += std::string(FemaleMarriageBank().Text("243.2"));
    return text;
}

// A rule with no predicate, which the run resolves through the chooser among `choices` sentences.
Rule Choice(std::string_view n, RuleClass c, Rule::Chooser choose, int choices) {
    return Rule{n, c, {}, {}, true, std::move(choose), choices};
}

// Appends blocks 24 to 39, and the unblocked steps after them, through the caller's two helpers in
// order, so the rule numbers continue from BuildSteps up to 248.
template <typename Block, typename Then>
void AddTimingSteps(const Block& block, const Then& then) {
    // Block 24.
    block(Step::List,
          {R("154", U, [](const ChartFacts& f) { return WithStar(f, S::TaoHua) > 0 && WithStar(f, S::YiMa) > 0; }),
           R("155", U,
             [](const ChartFacts& f) {
                 // h adds the pillars with a stem combination to the pillars whose branch is
                 // combined, so one pillar can add 2. Above 5 means at least six marks; rule 155
                 // also needs stem D to be Gui.
                 const int h =
                     Count(f, [](const ChartFacts& g, int p) { return g.StemComb(p) >= 0; }) + Count(f, Combined);
                 return f.Stem(D) == Gui && h > 5;
             }),
           R("156", U,
             [](const ChartFacts& f) {
                 // n counts Officer-group stems and Officer-group branches on struck pillars.
                 // Struck reads only the pillar's branch relations, in both terms.
                 const int n =
                     Count(f, [](const ChartFacts& g, int p) { return g.StemGroup(p) == Officer && Struck(g, p); }) +
                     Count(f, [](const ChartFacts& g, int p) { return g.BranchGroup(p) == Officer && Struck(g, p); });
                 return n > 0 && Struck(f, D);
             }),
           R("157", U, [](const ChartFacts& f) {
               // The same tally as rule 155, without the stem test.
               return Count(f, [](const ChartFacts& g, int p) { return g.StemComb(p) >= 0; }) + Count(f, Combined) > 5;
           })});
    // Block 25.
    block(Step::List,
          {R("158", U,
             [](const ChartFacts& f) { return Stems(f, QiSha) > 0 && f.GS(Officer) >= 200 && f.GS(Wealth) >= 40; }),
           R("159", U,
             [](const ChartFacts& f) {
                 return Stems(f, ShiShen) > 0 && f.GS(Output) >= 250 && f.GC(Officer) + f.GC(Wealth) == 0;
             }),
           R("160", U,
             [](const ChartFacts& f) {
                 return f.Grade() < 3 && f.GC(Wealth) >= 3 && f.TC(ZhengGuan) > 0 && f.TC(QiSha) > 0 &&
                        f.TC(ShangGuan) > 0;
             }),
           R("161", U, [](const ChartFacts& f) { return f.GC(Output) >= 3 && f.GC(Seal) == 0; }),
           R("162", U,
             [](const ChartFacts& f) {
                 return (f.BranchTG(D) == ZhengGuan && f.BranchTG(M) == QiSha) ||
                        (f.BranchTG(H) == ZhengGuan && f.BranchTG(D) == QiSha);
             }),
           R("163", U, [](const ChartFacts& f) { return f.BranchTG(D) == QiSha; }),
           R("164", U, [](const ChartFacts& f) { return f.Six(H) >= 0 && f.Trine(H) >= 0 && f.Half(H) >= 0; }),
           R("165", U, [](const ChartFacts& f) { return f.Branch(H) == Chen || f.Branch(H) == Xu; }),
           R("166", U,
             [](const ChartFacts& f) { return f.GS(Peers) >= 200 && f.GS(Officer) >= 50 && f.Wanted(Officer); }),
           R("167", U, [](const ChartFacts& f) { return f.BranchTG(D) == QiSha; }),
           R("168", U, [](const ChartFacts& f) { return f.BranchTG(D) == ShangGuan; }),
           R("169", U, [](const ChartFacts& f) { return f.BranchTG(D) == ShangGuan && f.Unwanted(Output); })});
    // Block 26.
    block(Step::List,
          {R("170", U, [](const ChartFacts& f) { return WithStar(f, S::YiMa) > 0; }),
           R("171", U, [](const ChartFacts& f) { return WithStar(f, S::YiMa) >= 2; }),
           R("172", U, [](const ChartFacts& f) { return BranchesOf(f, Chen) > 0 && BranchesOf(f, Xu) == 0; }),
           R("173", U, [](const ChartFacts& f) { return BranchesOf(f, Chen) == 0 && BranchesOf(f, Xu) > 0; }),
           R("174", U, [](const ChartFacts& f) { return BranchesOf(f, Chen) > 0 && BranchesOf(f, Xu) > 0; })});
    // Block 27.
    block(Step::List,
          {R("175", U, [](const ChartFacts& f) { return ScanToOfficerTomb(f).tm; }),
           R("176", U,
             [](const ChartFacts& f) { return ScanToOfficerTomb(f).o3 > 0 && f.TC(ZhengGuan) > 0 && f.TC(QiSha) > 0; }),
           R("177", U, [](const ChartFacts& f) { return ScanToOfficerTomb(f).ky > 0; }),
           R("178", U, [](const ChartFacts& f) { return ScanToOfficerTomb(f).dj > 0 && f.GS(Officer) < 40; }),
           R("179", U,
             [](const ChartFacts& f) { return f.GC(Output) >= 3 && f.GS(Output) >= 200 && f.GS(Officer) < 40; }),
           R("180", F, [](const ChartFacts& f) { return f.TC(ZhengGuan) > 0 && f.TC(QiSha) == 0; }),
           R("181", U,
             [](const ChartFacts& f) {
                 // Fires on 七杀 without 正官 together with GS(Officer) above 200, or on 七杀 as the
                 // branch ten god of D alone.
                 return (f.TC(ZhengGuan) == 0 && f.TC(QiSha) > 0 && f.GS(Officer) > 200) || f.BranchTG(D) == QiSha;
             }),
           R("182", U, [](const ChartFacts& f) { return Either(f.Branch(D), f.Branch(H), Chen, Xu); })});
    // Block 28.
    block(Step::List,
          {R("183", U,
             [](const ChartFacts& f) {
                 // at(phase) counts the pillars whose branch puts stem D at that growth phase;
                 // both LinGuan and DiWang must appear.
                 const auto at = [&f](int phase) {
                     return Count(f, [phase](const ChartFacts& g, int p) {
                         return GrowthPhaseOf(g.Stem(D), g.Branch(p)) == phase;
                     });
                 };
                 return at(LinGuan) > 0 && at(DiWang) > 0;
             }),
           R("184", U,
             [](const ChartFacts& f) {
                 // Every pillar number must be odd, the count reaching 4; rule 185 is the even
                 // case.
                 return Count(f, [](const ChartFacts& g, int p) { return Num(g, p) % 2 == 1; }) == 4;
             }),
           R("185", U,
             [](const ChartFacts& f) {
                 return Count(f, [](const ChartFacts& g, int p) { return Num(g, p) % 2 == 0; }) == 4;
             }),
           R("186", U, [](const ChartFacts& f) { return Num(f, D) == 1 && Num(f, H) == 1; }),
           R("187", F, [](const ChartFacts& f) { return f.Results().LifePalace % 12 == HorseOf(f.Branch(Y)); }),
           R("188", U,
             [](const ChartFacts& f) {
                 return DayIn(f, {48, 51});
             }),
           R("189", N,
             [](const ChartFacts& f) {
                 return DayIn(f, {54, 45});
             }),
           R("190", N,
             [](const ChartFacts& f) {
                 // 七杀 on the stem or branch of Y or M, counted by StemsOrBranches, plus at least
                 // one wealth count.
                 return StemsOrBranches(f, {Y, M}, QiSha, true) > 0 && f.GC(Wealth) > 0;
             }),
           R("191", N, [](const ChartFacts& f) { return f.BranchGroup(D) == Officer; }),
           R("192", N, [](const ChartFacts& f) { return f.StemTG(M) == JieCai || f.BranchTG(M) == JieCai; }),
           R("193", U,
             [](const ChartFacts& f) {
                 // Fires only when neither Y nor M has an Officer-group stem or branch.
                 return f.StemGroup(Y) != Officer && f.StemGroup(M) != Officer && f.BranchGroup(Y) != Officer &&
                        f.BranchGroup(M) != Officer;
             }),
           R("194", U,
             [](const ChartFacts& f) { return HusbandTomb(f) == f.Branch(D) || HusbandTomb(f) == f.Branch(H); }),
           R("195", U, [](const ChartFacts& f) { return f.StemPhase(D) == Mu && f.Has(D, S::GuaSu); }),
           R("196", U, [](const ChartFacts& f) { return f.GC(Wealth) == 0 && f.GC(Officer) == 0 && f.GC(Output) > 1; }),
           R("197", U,
             [](const ChartFacts& f) {
                 // d is the difference of the two TS values, and the rule fires for d from -15 up
                 // to 14. For example, 60 against 50 gives 10 and fires; 65 against 50 gives 15
                 // and does not.
                 const int d = f.TS(ShangGuan) - f.TS(ZhengGuan);
                 return f.TC(ZhengGuan) > 0 && f.TC(ShangGuan) > 0 && d >= -15 && d < 15;
             }),
           R("198", U, [](const ChartFacts& f) { return f.Results().SpecialPattern != -1; })});
    // Block 29.
    block(Step::List,
          {R("199", U,
             [](const ChartFacts& f) {
                 // Three Officer-group stems, or Officer-group branches on four pillars.
                 return StemsOfGroup(f, Officer) == 3 ||
                        Count(f, [](const ChartFacts& g, int p) { return g.BranchGroup(p) == Officer; }) == 4;
             }),
           R("200", U, [](const ChartFacts& f) { return f.TC(ZhengGuan) > 0 && f.TC(QiSha) > 0 && f.GC(Wealth) >= 2; }),
           R("201", U,
             [](const ChartFacts& f) { return f.TC(ShangGuan) > 0 && f.GC(Seal) == 0 && f.GS(Output) >= 150; })});
    // Block 30.
    block(Step::List, {R("202", U, [](const ChartFacts& f) {
              // Needs 伤官 and 七杀 stems, no 正官 stem, no 正官 as the branch ten god of D, and DayHit.
              return Stems(f, ShangGuan) > 0 && Stems(f, QiSha) > 0 && Stems(f, ZhengGuan) == 0 &&
                     f.BranchTG(D) != ZhengGuan && DayHit(f);
          })});
    // Block 31.
    block(Step::List,
          {R("203", U,
             [](const ChartFacts& f) {
                 // s counts stem pairs with 正官 first and 七杀 second, in that order only; b does the
                 // same over three adjacent branch pairs. s, b and DayHit must all hold.
                 const int s = (f.StemTG(Y) == ZhengGuan && f.StemTG(M) == QiSha ? 1 : 0) +
                               (f.StemTG(M) == ZhengGuan && f.StemTG(H) == QiSha ? 1 : 0);
                 int b = 0;
                 for (const auto& [a, c] : std::array<std::pair<int, int>, 3>{{{Y, M}, {M, D}, {D, H}}})
                     b += f.BranchTG(a) == ZhengGuan && f.BranchTG(c) == QiSha ? 1 : 0;
                 return s > 0 && b > 0 && DayHit(f);
             }),
           R("204", U, [](const ChartFacts& f) { return Stems(f, ShangGuan) >= 2 && DayHit(f); }),
           R("205", U,
             [](const ChartFacts& f) {
                 // Only when the branch of D is flagged as combined does this count the Y, M and H
                 // branches that differ from it and carry 七杀. A 七杀 TS above 180 fires the rule by
                 // itself.
                 int c = 0;
                 if (Rec(f, D).HasCombination)
                     for (int p : {Y, M, H}) c += f.Branch(p) != f.Branch(D) && f.BranchTG(p) == QiSha ? 1 : 0;
                 return c > 0 || f.TS(QiSha) > 180;
             }),
           R("206", U, [](const ChartFacts& f) { return Num(f, Y) == Num(f, D) && f.Clash(D) >= 0; }),
           R("207", U, [](const ChartFacts& f) { return Num(f, D) == Num(f, M) || Num(f, D) == Num(f, H); })});
    // Block 32.
    block(Step::List,
          {R("208", U,
             [](const ChartFacts& f) {
                 // mark gives 1 for an Officer-group position or for a 伤官 or 正财 ten god. The
                 // branch of D and the stems of M and H must all be marked.
                 const auto mark = [](int tg, int group) {
                     return group == Officer || tg == ShangGuan || tg == ZhengCai ? 1 : 0;
                 };
                 return mark(f.BranchTG(D), f.BranchGroup(D)) + mark(f.StemTG(M), f.StemGroup(M)) +
                            mark(f.StemTG(H), f.StemGroup(H)) ==
                        3;
             }),
           R("209", U,
             [](const ChartFacts& f) {
                 // Fires when no pillar has stem Ding or branch Si6.
                 return Count(f, [](const ChartFacts& g, int p) { return g.Stem(p) == Ding || g.Branch(p) == Si6; }) ==
                        0;
             }),
           R("210", U, [](const ChartFacts& f) { return WithStar(f, S::YangRen) > 0; }),
           R("211", U, [](const ChartFacts& f) { return (f.Grade() > 4 || f.Grade() < 2) && f.Branch(M) <= Chou; })});
    // Block 33.
    block(Step::List, {R("212", U,
                         [](const ChartFacts& f) {
                             // bv counts void pillars whose stem is 比肩. ys counts pillars whose
                             // branch index divides by 3, that is 0, 3, 6 or 9, the same four
                             // values that kHorse holds.
                             const int bv = Count(
                                 f, [](const ChartFacts& g, int p) { return g.StemTG(p) == BiJian && g.IsVoid(p); });
                             const int ys = Count(f, [](const ChartFacts& g, int p) { return g.Branch(p) % 3 == 0; });
                             return bv > 0 && ys > 0;
                         }),
                       R("213", U, [](const ChartFacts& f) { return Stems(f, BiJian) > 0 && Stems(f, JieCai) > 0; }),
                       R("214", U, [](const ChartFacts& f) { return f.GC(Peers) >= 3; })});
    // Block 34.
    block(Step::List,
          {R("215", U,
             [](const ChartFacts& f) {
                 // One pillar with 偏印 on both its stem and its branch.
                 return Count(f, [](const ChartFacts& g, int p) {
                            return g.StemTG(p) == PianYin && g.BranchTG(p) == PianYin;
                        }) > 0;
             }),
           R("216", F,
             [](const ChartFacts& f) {
                 // A 正官 stem with a virtue star on a pillar that has neither a clash nor the
                 // punishment flag.
                 return Count(f, [](const ChartFacts& g, int p) {
                            return g.StemTG(p) == ZhengGuan && Virtue(g, p) && g.Clash(p) == -1 &&
                                   !Rec(g, p).HasPunishment;
                        }) > 0;
             }),
           R("217", U,
             [](const ChartFacts& f) {
                 // The season of stem D, read straight from the results, must be below 2.
                 return Stems(f, ShangGuan) > 0 && f.Results().Stems[static_cast<size_t>(D)].Season < 2;
             }),
           R("218", U,
             [](const ChartFacts& f) {
                 // Two 偏印 stems next to each other, on Y and M or on M and H.
                 return (f.StemTG(Y) == PianYin && f.StemTG(M) == PianYin) ||
                        (f.StemTG(M) == PianYin && f.StemTG(H) == PianYin);
             }),
           R("219", U, [](const ChartFacts& f) { return f.StemTG(M) == ShangGuan && f.BranchTG(M) == QiSha; }),
           R("220", U, [](const ChartFacts& f) { return f.BranchTG(D) == ShangGuan; }),
           R("221", U, [](const ChartFacts& f) {
               return DayIn(f, {51, 45});
           })});
    // Block 35.
    block(
        Step::List,
        {R("222", U, [](const ChartFacts& f) { return Stems(f, ZhengGuan) > 0 && Stems(f, QiSha) > 0; }),
         R("223", U, [](const ChartFacts& f) { return f.TC(ShangGuan) > 0 && f.GL(Output) >= 2 && f.GC(Wealth) == 0; }),
         R("224", F, [](const ChartFacts& f) { return f.BranchGroup(D) == Wealth && f.BranchClass(D) == 0; }),
         R("225", F, [](const ChartFacts& f) { return f.BranchTG(D) == ZhengGuan && f.Wanted(Officer); }),
         R("226", N, [](const ChartFacts& f) { return QuietHusband(f, Y); }),
         R("227", N, [](const ChartFacts& f) { return QuietHusband(f, M); }),
         R("228", N,
           [](const ChartFacts& f) {
               // The same quiet test as QuietHusband, but on the branch side only and without the
               // stem-combination check.
               return f.BranchGroup(D) == Officer && f.Six(D) == -1 && f.Clash(D) == -1 && f.Trine(D) == -1 &&
                      f.Assembly(D) == -1;
           }),
         R("229", N, [](const ChartFacts& f) { return QuietHusband(f, H); }), R("230", N, [](const ChartFacts& f) {
             // early means a husband star on Y or M; the rule also needs GL(Officer) of at least
             // 1.
             const bool early = f.StemGroup(M) == Officer || f.BranchGroup(M) == Officer || f.StemGroup(Y) == Officer ||
                                f.BranchGroup(Y) == Officer;
             return early && f.GL(Officer) >= 1;
         })});
    // Blocks 36 and 37: the combining partners of the husband stars.
    block(Step::List, {R("231", U,
                         [](const ChartFacts& f) {
                             // Each of rules 231 to 234 rebuilds the partner groups for itself.
                             const auto g = OfficerPartnerGroups(f);
                             return std::count(g.begin(), g.end(), Peers) > 0;
                         }),
                       R("232", U, [](const ChartFacts& f) {
                           const auto g = OfficerPartnerGroups(f);
                           // Fires when any partner group is one the chart wants.
                           return std::any_of(g.begin(), g.end(), [&f](int k) { return f.Wanted(k); });
                       })});
    block(Step::List, {R("233", U,
                         [](const ChartFacts& f) {
                             const auto g = OfficerPartnerGroups(f);
                             return std::count(g.begin(), g.end(), Wealth) > 0;
                         }),
                       R("234", U,
                         [](const ChartFacts& f) {
                             const auto g = OfficerPartnerGroups(f);
                             const bool e = std::count(g.begin(), g.end(), Peers) > 0;
                             const bool w = std::any_of(g.begin(), g.end(), [&f](int k) { return f.Wanted(k); });
                             const bool cw = std::count(g.begin(), g.end(), Wealth) > 0;
                             // Fires only when partners exist yet none of them is a peer, a wanted
                             // group or wealth, which keeps it apart from rules 231 to 233. An
                             // empty list gives false.
                             return !e && !w && !cw && !g.empty();
                         }),
                       R("235", U, [](const ChartFacts& f) {
                           // Entries 3 and 4 of the relation counts, summed, must reach 2.
                           const auto& rc = f.Results().RelationCounts;
                           return f.GC(Officer) == 0 && rc[3] + rc[4] >= 2 && f.TL(ShangGuan) >= 1;
                       })});
    // Block 38.
    block(Step::List,
          {R("236", U,
             [](const ChartFacts& f) {
                 // 七杀 on Y or M, stem or branch, and 正官 on D or H.
                 return StemsOrBranches(f, {Y, M}, QiSha, true) > 0 && StemsOrBranches(f, {D, H}, ZhengGuan, true) > 0;
             }),
           R("237", U, [](const ChartFacts& f) {
               // The same number on Y and D, with the branch of D clashed or flagged as punished.
               return Num(f, Y) == Num(f, D) && (f.Clash(D) >= 0 || Rec(f, D).HasPunishment);
           })});
    // Block 39.
    block(Step::List, {Choice("238", U, VoidOfficerLevel, 2),
                       R("239", U, [](const ChartFacts& f) { return f.TC(QiSha) > 0 && f.GC(Output) == 0; }),
                       R("240", U,
                         [](const ChartFacts& f) {
                             // 七杀 on the stem or branch of H, with YangRen on D.
                             return (f.StemTG(H) == QiSha || f.BranchTG(H) == QiSha) && f.Has(D, S::YangRen);
                         }),
                       R("241", U, [](const ChartFacts& f) { return f.GC(Peers) >= 3; })});
    // Opens no new block, so rule 242 runs inside block 39 as its first match.
    then(
        Step::First,
        {P("242", U, [](const ChartFacts& f, int p) { return Either(f.StemTG(p), f.BranchTG(p), ShiShen, PianYin); })});
    // Rule 243 has no predicate: HorseSentence composes its text from 2 pieces. Rule 244 chooses
    // among 3 sentences.
    then(Step::List,
         {Rule{"243", U, {}, HorseSentence, true, {}, 2}, Choice("244", U, ChenXuChoice, 3),
          R("245", F,
            [](const ChartFacts& f) { return f.SG(Wealth) == 1 && f.SG(Officer) == 1 && f.SC(ZhengYin) == 1; }),
          R("246", U, [](const ChartFacts& f) { return f.BranchTG(D) == QiSha && f.Has(H, S::YangRen); }),
          R("247", F,
            [](const ChartFacts& f) {
                // 正官 as the branch ten god of D, with both virtue stars found on any pillars, not
                // necessarily on D.
                return f.BranchTG(D) == ZhengGuan && WithStar(f, S::TianDe) > 0 && WithStar(f, S::YueDe) > 0;
            }),
          R("248", U,
            [](const ChartFacts& f) { return (f.GL(Output) >= 2 || f.GC(Output) > 3) && f.GL(Officer) <= -2; })});
}

// Collects the steps in running order. block opens a new block and then continues the current one,
// so RunFemaleMarriageRules calls BeginBlock only where block was used.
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
                 // Scan rules read pillar p's own stem; StemPhase(p) <= DiWang keeps phases 0 to
                 // 4, while SG(Peers) is chart-wide.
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
    // Rules 9 and 10 stay in block 2 after its pillar scan.
    then(Step::List,
         {R("9", F, [](const ChartFacts& f) { return Count(f, Noble) == 1 && f.TC(QiSha) == 0; }),
          R("10", F, [](const ChartFacts& f) { return f.Has(D, S::YiMa) && Noble(f, D) && f.BranchClass(D) == 0; })});
    // Block 3.
    block(Step::Scan, {P("11", F, [](const ChartFacts& f, int p) {
              return f.StemTG(p) == ZhengGuan && f.BranchGroup(p) == Wealth;
          })});
    then(Step::List, {R("12", F, [](const ChartFacts& f) {
             // Exactly one of the two officers: one 正官 stem and no 七杀 stem, or the reverse,
             // together with a 正印 stem.
             const int k7 = Stems(f, ZhengGuan), k6 = Stems(f, QiSha);
             return Stems(f, ZhengYin) > 0 && ((k7 == 1 && k6 == 0) || (k6 == 1 && k7 == 0));
         })});
    // Rule 13 goes through the Nobles step because its class changes with the choice.
    then(Step::Nobles, {Rule{"13", F, {}, {}, true, NobleChoice, 3}});
    then(Step::List, {R("14", U,
                        [](const ChartFacts& f) {
                            // At least two TianYi pillars and a GC(Officer) of 3 or more.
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
                 // r counts YangRen pillars and q counts pillars with a 伤官 stem over a 正印 branch
                 // at StemClass 1. Each must be at least 1, not necessarily on the same pillar.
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
                 // 正官 as the branch ten god of M, with D or Y punishing it through
                 // MonthPunishedBy.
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
                 // 伤官 on the branch of M, with 七杀 and 正官 on the stems of Y and M in either order.
                 return f.BranchTG(M) == ShangGuan && Either(f.StemTG(Y), f.StemTG(M), QiSha, ZhengGuan);
             }),
           R("25", U,
             [](const ChartFacts& f) {
                 // Both Y and M must show a 偏印 or 偏财 stem respectively over an Output-group
                 // branch.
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
                // c counts stem-combined pillars and c7 those among them with a 正官 stem. c must
                // exceed 2 and c7 be at least 1.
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
                 // 七杀 on both stem and branch of the pillar, a 正官 stem anywhere, and StemClass
                 // other than 0.
                 return f.StemTG(p) == QiSha && f.BranchTG(p) == QiSha && f.SC(ZhengGuan) > 0 && f.StemClass(p) != 0;
             }),
           P("39", U,
             [](const ChartFacts& f, int p) {
                 // 七杀 and 正官 split across the pillar's own stem and branch, in either order.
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
    // Rules 44 to 48 stay in block 7 after its stem-pair pass.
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
             // w counts GuaSu pillars; it also needs a 偏印 stem, TC(PianYin) of at least 3, and
             // Seal unwanted.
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
             // Any pillar whose stem combination id is 2.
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
               // GS(Wealth) of at least 90 with some Officer total, a 食神 stem and no 偏印 stem.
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
                // Exactly one Wealth-group stem, one 正官 stem and one 正印 stem.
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
                // t finds a 七杀 stem at 墓. Since exactly one 七杀 stem is required, that single stem
                // must be the one at 墓.
                const bool t = Count(f, [](const ChartFacts& g, int p) {
                                   return g.StemTG(p) == QiSha && g.StemPhase(p) == Mu;
                               }) > 0;
                return Stems(f, QiSha) == 1 && Stems(f, ZhengGuan) == 0 && t;
            }),
          R("73", F, [](const ChartFacts& f) { return (f.Degree() == 0 || f.Degree() == 6) && f.Wanted(Officer); })});
    // Block 14.
    block(Step::Scan, {P("74", U,
                         [](const ChartFacts& f, int p) {
                             // Only the stem test uses p; the other tests are chart-wide, so a
                             // match on any Wealth-group stem fires.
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
                            // At least four seal ten gods in all, with both kinds present and Seal
                            // unwanted.
                            return f.TC(ZhengYin) + f.TC(PianYin) >= 4 && f.TC(ZhengYin) > 0 && f.TC(PianYin) > 0 &&
                                   f.Unwanted(Seal);
                        }),
                      R("81", U, [](const ChartFacts& f) { return f.GC(Officer) == 0; }),
                      R("82", U, [](const ChartFacts& f) { return f.GS(Officer) < 20; })});
    // Block 15.
    block(Step::Scan, {P("83", U, [](const ChartFacts& f, int p) {
              // A 伤官 stem on any pillar, with no Wealth-group and no Seal-group stem anywhere.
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
                // t counts TaoHua pillars; there must be no Wealth-group stem, yet GS(Wealth) must
                // be above 0.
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
              // Sorting the three outer-stem ten gods makes the test order-free. 伤官, 偏印, 食神 in any
              // order sorts to {2, 3, 8}, matching the literal.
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
               // x counts punished pillars and v counts KongWang pillars; both 正官 and 七杀 must also
               // sit on Y, M or H stems.
               const int x = Count(f, Punished);
               const int v = Count(f, [](const ChartFacts& g, int p) { return g.Has(p, S::KongWang); });
               return x > 0 && v > 0 && OuterStem(f, ZhengGuan) && OuterStem(f, QiSha);
           }),
         R("94", U,
           [](const ChartFacts& f) {
               // D and H sharing the same punishment id of either kind.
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
               // framed means a three or half combination on the pillar's branch; M, D and H must
               // all be framed, with TaoHua on Y.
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
                             // The counts of 卯 and 酉: both must be present and total at least 3,
                             // as with two 卯 and one 酉.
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
                // Only the first stem pair holding 七杀 and 正官, in either order, is judged, because
                // the loop returns from there.
                for (const auto& [a, b] : std::array<std::pair<int, int>, 2>{{{Y, M}, {M, H}}}) {
                    if (!Either(f.StemTG(a), f.StemTG(b), QiSha, ZhengGuan)) continue;
                    // deadOrCut means a stem at 死 or 绝, and any Officer-group branch (z) stops the
                    // rule.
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
                             // Any three-punishment together with 七杀 on an outer stem.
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
                             // Derives a stem from stem D by adding 7 when the number of D is odd
                             // and 5 when it is even, modulo 10; stem 4 with an odd number gives
                             // 11, which wraps to 1. That stem's growth phase at the branch of D
                             // must be 死, 墓 or 绝.
                             const int officer = FloorMod(f.Stem(D) + (Num(f, D) % 2 != 0 ? 7 : 5), 10);
                             const int phase = GrowthPhaseOf(officer, f.Branch(D));
                             return phase == Si || phase == Mu || phase == Jue;
                         }),
                       R("128", U, [](const ChartFacts& f) { return f.GC(Officer) >= 3 && f.GC(Wealth) == 0; }),
                       R("129", U, [](const ChartFacts& f) { return f.Clash(D) >= 0; })});
    // Block 21.
    block(Step::Scan, {P("130", U, [](const ChartFacts& f, int p) {
              // Only the TaoHua and DaHao tests use p; BranchClass is read at D for every pillar.
              return f.Has(p, S::TaoHua) && f.Has(p, S::DaHao) && f.BranchClass(D) == 1;
          })});
    then(Step::List,
         {R("131", U,
            [](const ChartFacts& f) {
                // w0 counts pillars in the water three-combination and r9 counts pillars with stem
                // Ren or Gui.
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
                // Any of Y, M or H with 正官 and 伤官 on its own stem and branch fires; failing that,
                // the stems of Y and M are tried as a pair.
                for (int p : {Y, M, H})
                    if (Either(f.StemTG(p), f.BranchTG(p), ZhengGuan, ShangGuan)) return true;
                return Either(f.StemTG(Y), f.StemTG(M), ZhengGuan, ShangGuan);
            }),
          R("136", U,
            [](const ChartFacts& f) {
                // Fires when the number of D is one of these seven.
                return DayIn(f, {49, 55, 43, 6, 10, 2, 11});
            }),
          R("137", U,
            [](const ChartFacts& f) {
                // The hidden groups of the Y branch must include Officer, and H's punishment ids
                // must be above 0 here rather than 0 or more.
                const auto& hidden = f.Results().Branches[static_cast<size_t>(Y)].HiddenGroups;
                const bool yearOfficer = std::find(hidden.begin(), hidden.end(), Officer) != hidden.end();
                return f.GC(Officer) >= 3 && f.Grade() < 3 && yearOfficer && (f.Punish(H) > 0 || f.TriPunish(H) > 0);
            }),
          R("138", U,
            [](const ChartFacts& f) { return f.TC(ZhengGuan) >= 1 && f.TC(QiSha) >= 1 && f.GC(Officer) >= 4; }),
          R("139", U, [](const ChartFacts& f) { return Stems(f, ZhengGuan) > 0 && Stems(f, QiSha) > 0; })});
    // Another First step, opening no block: only its single rule 140 runs, through RunFirstMatch.
    then(Step::First, {P("140", U, [](const ChartFacts& f, int p) {
             // A 正官 stem in a stem combination, or a 正官 branch that is in a six, a three and a
             // half combination at once.
             return (f.StemTG(p) == ZhengGuan && f.StemComb(p) >= 0) ||
                    (f.BranchTG(p) == ZhengGuan && f.Six(p) >= 0 && f.Trine(p) >= 0 && f.Half(p) >= 0);
         })});
    then(Step::List, {R("141", U, [](const ChartFacts& f) { return f.BranchTG(D) == ShangGuan; }),
                      R("142", U, [](const ChartFacts& f) { return f.BranchTG(D) == QiSha && f.TC(ZhengGuan) >= 1; })});
    // Block 22.
    block(Step::List,
          {R("143", U,
             [](const ChartFacts& f) {
                 // b6 counts 七杀 branches; exactly two on branches, or exactly two on stems, fires.
                 const int b6 = Count(f, [](const ChartFacts& g, int p) { return g.BranchTG(p) == QiSha; });
                 return b6 == 2 || Stems(f, QiSha) == 2;
             }),
           R("144", U, [](const ChartFacts& f) { return f.Grade() < 3 && f.GC(Wealth) >= 3 && f.GS(Wealth) >= 250; })});
    // Written out in full: at each site pair, 七杀 at the first site and 正官 at the second, judged on
    // the stems or on the branches. Unlike Either, the order is fixed.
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
              // Needs both Officer and Output counts, adding to more than 3, with Grade below 3.
              return f.Grade() < 3 && f.GC(Officer) >= 1 && f.GC(Output) >= 1 && f.GC(Output) + f.GC(Officer) > 3;
          })});
    // Block 23.
    block(Step::List,
          {R("150", U,
             [](const ChartFacts& f) {
                 // TianYi and YiMa on the same pillar.
                 return Count(f, [](const ChartFacts& g, int p) { return g.Has(p, S::TianYi) && g.Has(p, S::YiMa); }) >
                        0;
             }),
           R("151", U,
             [](const ChartFacts& f) { return f.NBranch(Zi) + f.NBranch(Mao) + f.NBranch(Wu) + f.NBranch(You) >= 3; }),
           R("152", U, [](const ChartFacts& f) { return f.Grade() < 3 && f.TC(QiSha) + f.TC(ShiShen) >= 4; }),
           R("153", U, [](const ChartFacts& f) {
               // 伤官 among the month pattern slots, with GS(Officer) below 30.
               const auto& slots = f.Results().MonthPatternList;
               return std::find(slots.begin(), slots.end(), ShangGuan) != slots.end() && f.GS(Officer) < 30;
           })});
    // Blocks 24 onward follow block 23 through the same two helpers, so their newBlock flags
    // follow the same rule.
    AddTimingSteps(block, then);
    return s;
}

// Built on the first call and shared by FemaleMarriageRuleList and every run; a function-local
// static is initialised once even when first reached from several threads.
const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = BuildSteps();
    return steps;
}

}  // namespace

std::span<const Rule> FemaleMarriageRuleList() {
    // Copies every step's rules, in step order, into one flat list, so the numbers appear from 1
    // to 248 in running order. Nobles and First rules are listed too, though they run differently.
    static const std::vector<Rule> all = [] {
        std::vector<Rule> v;
        for (const Step& step : Steps()) v.insert(v.end(), step.rules.begin(), step.rules.end());
        return v;
    }();
    return all;
}

// An index over the bank named kFemaleMarriageBank, built once; HorseSentence and the Nobles step
// read texts from it.
const judgement::BankIndex& FemaleMarriageBank() {
    static const judgement::BankIndex index(TextResource::Named(kFemaleMarriageBank));
    return index;
}

void RunFemaleMarriageRules(RuleRun& run) {
    // Steps run in build order, and BeginBlock comes before the rules of any step that starts a
    // block, so a then step adds to the open block.
    for (const Step& step : Steps()) {
        if (step.newBlock) run.BeginBlock();
        switch (step.kind) {
            case Step::List: run.RunList(step.rules); break;
            case Step::Scan: run.RunPillarPass(step.rules); break;
            case Step::Pairs: run.RunStemPairPass(step.rules); break;
            // First steps are built with one rule, and front() is that rule.
            case Step::First: run.RunFirstMatch(step.rules.front()); break;
            case Step::Nobles: {
                const Rule& rule = step.rules.front();
                // The chooser gets an empty site because the noble count is chart-wide. A result
                // outside 1..choices, such as 0, adds nothing.
                const int k = rule.choose(run.Facts(), RuleSite{});
                if (k >= 1 && k <= rule.choices)
                    run.Add(rule.number, kNobleClasses[static_cast<size_t>(k - 1)],
                            FemaleMarriageBank().Text(judgement::ChoiceKey(rule.number, k)));
                break;
            }
        }
    }
}

// Builds the chart facts and a run over the female marriage bank, runs every step, then copies the
// run's trace out when one is asked for. The facts live only for this call.
void RunFemaleMarriageRules(const ChartContext& chart, MExplainFilter& explain, std::vector<std::string>* trace) {
    const ChartFacts facts(chart);
    RuleRun run(facts, explain, FemaleMarriageBank());
    RunFemaleMarriageRules(run);
    if (trace != nullptr) *trace = run.Trace();
}

}  // namespace qorvel::topics
