/*
 * Judges one year of life against the chart. LuckYearJudgements builds the facts for one age and
 * wraps them with the chart in a ChartFacts. It then runs the 64-rule table through a RuleRun,
 * which adds SUIYUN bank sentences to explain. Each condition reads the year's two stem records,
 * two branch records, star rows and pillar numbers through the small accessors at the top, where
 * index 0 is the luck side and 1 the annual side. The table is built once in rule-number order.
 * Rule 47 is pushed in by itself between two lists because it picks one of five sentences rather
 * than testing yes or no. LuckYearRules exposes the same table.
 */
#include "topics/luck_year_judgements.h"

#include <array>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/chart_facts.h"
#include "judgement/luck_year_facts.h"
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
using judgement::RuleSite;
using judgement::Y;

constexpr RuleClass N = RuleClass::Neutral;
constexpr RuleClass F = RuleClass::Good;
constexpr RuleClass U = RuleClass::Bad;

constexpr const char* kBank = "SUIYUN";

// Declares every SUIYUN key the table can read, for the text completeness check: the numbered keys
// 1 to 46 and 48 to 64, and the five choice keys of rule 47 in place of a plain 47.
QORVEL_TEXT_USES(kLuckYearTexts, ResourceSections(kBank, NumberedKeys(1, 46)),
                 ResourceSections(kBank, {"[47.1]", "[47.2]", "[47.3]", "[47.4]", "[47.5]"}),
                 ResourceSections(kBank, NumberedKeys(48, 64)));

// The year's records and indexes in the tables' names.
const StemRecord& LS(const ChartFacts& f) { return f.Year().Stems[0]; }
const StemRecord& AS(const ChartFacts& f) { return f.Year().Stems[1]; }
const BranchRecord& LB(const ChartFacts& f) { return f.Year().Branches[0]; }
const BranchRecord& AB(const ChartFacts& f) { return f.Year().Branches[1]; }
int Age(const ChartFacts& f) { return f.Year().Age; }
int ls(const ChartFacts& f) { return PillarStem(f.Year().LuckPillar); }
int lb(const ChartFacts& f) { return PillarBranch(f.Year().LuckPillar); }
int as(const ChartFacts& f) { return PillarStem(f.Year().AnnualPillar); }
int ab(const ChartFacts& f) { return PillarBranch(f.Year().AnnualPillar); }
// StarRows[0] holds the luck pillar's star flags and StarRows[1] the annual pillar's, indexed by
// star code. Any nonzero entry counts as present.
bool LuckStar(const ChartFacts& f, int slot) { return f.Year().StarRows[0][static_cast<size_t>(slot)] != 0; }
bool YearStar(const ChartFacts& f, int slot) { return f.Year().StarRows[1][static_cast<size_t>(slot)] != 0; }
bool EitherStar(const ChartFacts& f, int slot) { return LuckStar(f, slot) || YearStar(f, slot); }

// The luck or the annual branch's main qi is ten god x / of group g.
bool EitherTG(const ChartFacts& f, int x) { return LB(f).TenGod == x || AB(f).TenGod == x; }
bool EitherGroup(const ChartFacts& f, int g) { return LB(f).Group == g || AB(f).Group == g; }
// One of the two branches is ten god x and the other ten god y.
bool CrossTG(const ChartFacts& f, int x, int y) {
    // The order of the two branches does not matter. With x == y it holds only when both branches
    // are ten god x.
    return (LB(f).TenGod == x && AB(f).TenGod == y) || (AB(f).TenGod == x && LB(f).TenGod == y);
}

// Two branches clash when they are six apart on the twelve-branch circle in either direction, e.g.
// 1 and 7 (FloorMod(1 - 7, 12) is also 6). FloorMod keeps a negative difference in 0..11.
bool Clashes(int x, int y) { return FloorMod(x - y, 12) == 6; }
// The growth phase of the natal day stem at branch b, as GrowthPhaseOf reports it.
int Ph(const ChartFacts& f, int b) { return GrowthPhaseOf(f.DayStem(), b); }
// An element counts as wealth when it lies two steps after the day element on the five-element
// cycle. With day element 3, element 0 qualifies because FloorMod(0 - 3, 5) = 2.
bool IsWealth(const ChartFacts& f, int e) { return FloorMod(e - f.DayElement(), 5) == 2; }
bool UsefulOrFavourable(const ChartFacts& f, int g) { return f.Useful() == g || f.Favourable() == g; }
// Pillar p holds ten god 7 when either its stem or its branch does.
bool HasOfficer(const ChartFacts& f, int p) { return f.StemTG(p) == 7 || f.BranchTG(p) == 7; }
// Some natal pillar meeting has(p) has its branch clashed by branch x.
template <typename Pred>
bool NatalClashed(const ChartFacts& f, int x, Pred has) {
    // Returns at the first natal pillar that passes has and is clashed by x. The predicate is
    // evaluated before the clash test.
    for (int p : kPillars)
        if (has(p) && Clashes(f.Branch(p), x)) return true;
    return false;
}
bool LuckFrameIsWealth(const ChartFacts& f) {
    // The luck branch's three-harmony frame value. A value of -1 means there is no frame, and the
    // test then fails before IsWealth is reached.
    const int frame = LB(f).Relations[BranchRelation::ThreeHarmony];
    return frame != -1 && IsWealth(f, frame);
}

// Shared by rules 12 and 38, so in any year one of them adds its sentence exactly when the other
// does.
bool Rule12(const ChartFacts& f) { return UsefulOrFavourable(f, 1) && EitherTG(f, 8); }

using Test = bool (*)(const ChartFacts&);
// Adapts a plain test to the Rule signature of facts plus site. The site is ignored because every
// rule in this table judges the whole chart. The remaining fields take the same fixed values for
// every rule made here.
Rule R(std::string_view number, RuleClass cls, Test test) {
    return Rule{number, cls, [test](const ChartFacts& f, const RuleSite&) { return test(f); }, {}, true, {}, 0};
}

const std::vector<Rule>& Table() {
    // Built on the first call by a static local initializer and reused for every later chart and
    // age. The conditions read only the facts passed in, so the table itself holds no chart state.
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> t{
            R("1", U, [](const ChartFacts& f) { return UsefulOrFavourable(f, 1) && EitherGroup(f, 3); }),
            R("2", U, [](const ChartFacts& f) { return UsefulOrFavourable(f, 3) && EitherTG(f, 3); }),
            R("3", F,
              [](const ChartFacts& f) { return f.Grade() > 3 && f.GC(1) > 0 && f.GS(3) == 0 && EitherGroup(f, 2); }),
            R("4", U,
              [](const ChartFacts& f) { return f.Grade() > 3 && f.GS(3) >= 150 && f.GC(1) == 0 && EitherGroup(f, 3); }),
            R("5", U, [](const ChartFacts& f) { return f.TC(1) >= 3 && EitherTG(f, 1); }),
            R("6", U,
              [](const ChartFacts& f) { return Age(f) < 18 && f.GC(0) == 0 && f.GC(4) == 0 && EitherGroup(f, 0); }),
            R("7", U,
              [](const ChartFacts& f) { return f.AnyStar(SpiritStar::YangRen) && EitherStar(f, SpiritStar::YangRen); }),
            R("8", U, [](const ChartFacts& f) { return f.Female() && f.TC(7) > 0 && f.GC(2) > 0 && CrossTG(f, 3, 1); }),
            R("9", U, [](const ChartFacts& f) { return f.Female() && f.GC(0) >= 4 && EitherGroup(f, 3); }),
            R("10", U,
              [](const ChartFacts& f) {
                  // Needs day stem 1, a natal branch count for branch 2 above zero, and branch 2
                  // as the luck or the annual branch.
                  return f.Female() && f.NBranch(2) > 0 && f.DayStem() == 1 && (lb(f) == 2 || ab(f) == 2);
              }),
            R("11", F, [](const ChartFacts& f) { return f.BranchGroup(D) == 2 && EitherGroup(f, 2); }),
            R("12", U, Rule12),
            R("13", F,
              [](const ChartFacts& f) {
                  // SC(7) must be exactly 1, not merely present, alongside LuShen in the chart and
                  // on a year row.
                  return f.AnyStar(SpiritStar::LuShen) && f.SC(7) == 1 && EitherStar(f, SpiritStar::LuShen);
              }),
            R("14", F, [](const ChartFacts& f) { return f.GS(4) >= 150 && (Ph(f, lb(f)) == 4 || Ph(f, ab(f)) == 4); }),
            R("15", F,
              [](const ChartFacts& f) {
                  return f.Grade() > 3 && f.GS(2) < 50 && f.GS(3) < 50 && (EitherGroup(f, 2) || EitherGroup(f, 3));
              }),
            R("16", U, [](const ChartFacts& f) { return f.TC(7) > 0 && f.TC(6) == 0 && EitherTG(f, 6); }),
            R("17", U, [](const ChartFacts& f) { return f.TC(7) == 0 && f.TC(6) > 0 && EitherTG(f, 7); }),
            R("18", N, [](const ChartFacts& f) { return Clashes(ab(f), lb(f)) && LuckStar(f, SpiritStar::YiMa); }),
            R("19", U, [](const ChartFacts& f) { return f.Male() && f.Grade() > 3 && EitherGroup(f, 0); }),
            R("20", U, [](const ChartFacts& f) { return Clashes(ab(f), f.Branch(Y)); }),
            R("21", U, [](const ChartFacts& f) { return Clashes(ab(f), f.Branch(M)); }),
            R("22", U, [](const ChartFacts& f) { return Clashes(ab(f), f.Branch(D)); }),
            R("23", U, [](const ChartFacts& f) { return Clashes(ab(f), f.Branch(H)); }),
            R("24", U, [](const ChartFacts& f) { return EitherGroup(f, 1); }),
            R("25", U,
              [](const ChartFacts& f) {
                  const int yb = f.Branch(Y);
                  // The hour branch clashes the year branch, and the annual or luck branch clashes
                  // it too. For example, year branch 1 with hour branch 7 and annual branch 7
                  // passes.
                  return Clashes(f.Branch(H), yb) && (Clashes(ab(f), yb) || Clashes(lb(f), yb));
              }),
            R("26", U,
              [](const ChartFacts& f) {
                  // The annual stem's element must be three steps after the year stem's element on
                  // the five-element cycle. The year branch's main-qi stem must also reach growth
                  // phase 8 at the annual branch.
                  return FloorMod(ChartFacts::El(as(f)) - ChartFacts::El(f.Stem(Y)), 5) == 3 &&
                         GrowthPhaseOf(MainQiStem(f.Branch(Y)), ab(f)) == 8;
              }),
            R("27", U,
              [](const ChartFacts& f) {
                  const auto peach = [&f](int p) { return f.Star(p, SpiritStar::TaoHua); };
                  // Needs YangRen somewhere in the chart, plus a natal pillar with TaoHua whose
                  // branch the luck or the annual branch clashes.
                  return f.AnyStar(SpiritStar::YangRen) &&
                         (NatalClashed(f, lb(f), peach) || NatalClashed(f, ab(f), peach));
              }),
            R("28", F,
              [](const ChartFacts& f) { return f.AnyStar(SpiritStar::YiMa) && LB(f).Group == 2 && AB(f).Group == 2; }),
            R("29", U, [](const ChartFacts& f) { return LB(f).HasPunishment != 0 || AB(f).HasPunishment != 0; }),
            R("30", U, [](const ChartFacts& f) { return Age(f) >= 50 && EitherStar(f, SpiritStar::YiMa); }),
            R("31", U,
              [](const ChartFacts& f) { return f.Star(D, SpiritStar::KuiGang) && YearStar(f, SpiritStar::KuiGang); }),
            R("32", F,
              [](const ChartFacts& f) {
                  // Both pairs must combine: annual stem with month stem, and annual branch with
                  // month branch. A -1 from either table function fails the rule.
                  return StemCombination(as(f), f.Stem(M)) >= 0 && SixCombination(ab(f), f.Branch(M)) >= 0;
              }),
            R("33", F, [](const ChartFacts& f) { return LuckFrameIsWealth(f) && f.Grade() > 3; }),
            R("34", F,
              [](const ChartFacts& f) {
                  // StemCombination gives a code or -1, and (c + 2) % 5 turns the code into an
                  // element. For example, c = 0 gives element 2, which counts as wealth only for
                  // day element 0.
                  const int c = StemCombination(f.DayStem(), as(f));
                  return c != -1 && f.Grade() > 3 && IsWealth(f, (c + 2) % 5);
              }),
            R("35", U,
              [](const ChartFacts& f) {
                  return NatalClashed(f, ab(f), [&f](int p) { return f.Star(p, SpiritStar::YangRen); });
              }),
            R("36", U,
              [](const ChartFacts& f) {
                  // The annual stem must be four or six places after the day stem on the ten-stem
                  // circle. With day stem 1 that means stems 5 and 7. The annual branch must also
                  // clash the day branch.
                  const int diff = FloorMod(as(f) - f.DayStem(), 10);
                  return f.DayStem() == 1 && (diff == 4 || diff == 6) && Clashes(ab(f), f.Branch(D));
              }),
            R("37", N,
              [](const ChartFacts& f) {
                  // The element of the day branch's six-combination with the luck branch is
                  // compared with the chart's Unfavourable and Enemy role elements. A -1 means no
                  // combination and fails the rule.
                  const int c = SixCombination(f.Branch(D), lb(f));
                  const auto& roles = f.Results().RoleElements;
                  return c != -1 && (c == roles[RolePos::Unfavourable] || c == roles[RolePos::Enemy]);
              }),
            R("38", U, Rule12),
            R("39", F, [](const ChartFacts& f) { return LB(f).Group == f.Useful(); }),
            R("40", U, [](const ChartFacts& f) { return LuckFrameIsWealth(f) && f.Grade() < 3; }),
            R("41", U, [](const ChartFacts& f) { return f.Grade() <= 3 && EitherGroup(f, 2); }),
            R("42", U,
              [](const ChartFacts& f) {
                  const auto& roles = f.Results().RoleElements;
                  // Element 4 must be the day element or the Useful or Favourable role element,
                  // and the annual branch must be 2.
                  return (f.DayElement() == 4 || roles[RolePos::Useful] == 4 || roles[RolePos::Favourable] == 4) &&
                         ab(f) == 2;
              }),
            R("43", U,
              [](const ChartFacts& f) {
                  return YearStar(f, LuckYearStar::PiMa) || YearStar(f, LuckYearStar::SangMen);
              }),
            R("44", N, [](const ChartFacts& f) { return f.SG(3) > 0 && EitherGroup(f, 1); }),
            R("45", U, [](const ChartFacts& f) { return CrossTG(f, 6, 4); }),
            R("46", U,
              [](const ChartFacts& f) {
                  // The code takes the life palace value p and uses p % 10 as a stem and p % 12 as
                  // a branch. For example, p = 13 gives stem 3 and branch 1, so stem 7 or 9 over
                  // branch 7 hits.
                  const int p = f.Results().LifePalace;
                  const auto hit = [p](int s, int b) {
                      const int diff = FloorMod(s - p % 10, 10);
                      return (diff == 4 || diff == 6) && Clashes(b, p % 12);
                  };
                  // Tried first on the luck pillar, then on the annual pillar.
                  return hit(ls(f), lb(f)) || hit(as(f), ab(f));
              }),
        };
        // 47: one sentence by the group of the annual branch's main qi.
        t.push_back(
            Rule{"47", N, {}, {}, true, [](const ChartFacts& f, const RuleSite&) { return AB(f).Group + 1; }, 5});
        // Rules 48 to 64 sit in a second vector appended after rule 47, so the finished table
        // stays in rule-number order.
        const std::vector<Rule> rest{
            R("48", U,
              [](const ChartFacts& f) {
                  // The annual stem's element must be wealth, and neither the Useful nor the
                  // Favourable element may be group 2. GC(0) must also be at least 3.
                  return IsWealth(f, ChartFacts::El(as(f))) && !UsefulOrFavourable(f, 2) && f.GC(0) >= 3;
              }),
            R("49", U,
              [](const ChartFacts& f) {
                  const int ph = Ph(f, ab(f));
                  return f.Grade() > 3 && (ph == 0 || ph == 3);
              }),
            R("50", U,
              [](const ChartFacts& f) {
                  const auto struck = [](const BranchRecord& b) {
                      // A branch counts as struck when its ten god is 6 or 3 and it is clashed (a
                      // Clash relation other than -1) or punished. Both year branches must be
                      // struck, and SC(7) must be above zero.
                      return (b.TenGod == 6 || b.TenGod == 3) &&
                             (b.Relations[BranchRelation::Clash] != -1 || b.HasPunishment != 0);
                  };
                  return struck(LB(f)) && struck(AB(f)) && f.SC(7) > 0;
              }),
            R("51", U, [](const ChartFacts& f) { return CrossTG(f, 6, 7); }),
            R("52", U,
              [](const ChartFacts& f) {
                  // Both branches must be group 0 with YangRen on their own rows, and SG(2) must
                  // be above zero. At least one branch must also be clashed or combined.
                  return LB(f).Group == 0 && LuckStar(f, SpiritStar::YangRen) && AB(f).Group == 0 &&
                         YearStar(f, SpiritStar::YangRen) && f.SG(2) > 0 &&
                         (LB(f).Relations[BranchRelation::Clash] != -1 ||
                          AB(f).Relations[BranchRelation::Clash] != -1 || LB(f).HasCombination != 0 ||
                          AB(f).HasCombination != 0);
              }),
            R("53", U, [](const ChartFacts& f) { return f.Female() && EitherTG(f, 3) && Age(f) >= 18; }),
            R("54", F,
              [](const ChartFacts& f) { return f.Male() && EitherGroup(f, 2) && Age(f) >= 18 && Age(f) <= 25; }),
            R("55", U,
              [](const ChartFacts& f) {
                  // Phases 7 and 0 in either order, between the month branch and the luck branch.
                  const int pm = Ph(f, f.Branch(M)), pl = Ph(f, lb(f));
                  return (pm == 7 && pl == 0) || (pl == 7 && pm == 0);
              }),
            R("56", U,
              [](const ChartFacts& f) {
                  const int pa = Ph(f, ab(f)), pl = Ph(f, lb(f));
                  // From age 60 on, phase 0 or 4 at either the annual or the luck branch.
                  return Age(f) >= 60 && (pa == 0 || pa == 4 || pl == 0 || pl == 4);
              }),
            R("57", U,
              [](const ChartFacts& f) {
                  const int pa = Ph(f, ab(f));
                  // Before age 40, phase 8 or 9 at the annual branch.
                  return Age(f) < 40 && (pa == 8 || pa == 9);
              }),
            R("58", U, [](const ChartFacts& f) { return Age(f) >= 60 && EitherStar(f, SpiritStar::TianYi); }),
            R("59", U, [](const ChartFacts& f) { return FloorMod(Age(f) - f.Results().StartAge, 10) == 9; }),
            R("60", N, [](const ChartFacts& f) { return f.NTGAll(5) == 0 && (LS(f).Group == 2 || AS(f).Group == 2); }),
            R("61", U,
              [](const ChartFacts& f) {
                  // The month stem or branch must be ten god 5. The year must also bring one of
                  // three things: a clash with the month branch, a punishment on the annual
                  // branch, or YangRen on either row.
                  return (f.StemTG(M) == 5 || f.BranchTG(M) == 5) &&
                         (Clashes(ab(f), f.Branch(M)) || AB(f).HasPunishment != 0 ||
                          EitherStar(f, SpiritStar::YangRen));
              }),
            R("62", U,
              [](const ChartFacts& f) {
                  const int ds = f.DayStem();
                  // w is five stems after an odd day stem and three after an even one, wrapping at
                  // 10. Day stem 1 gives 6 and day stem 2 gives 5. w must stand as the year, month
                  // or hour stem and reach phase 8 at the annual branch.
                  const int w = ds % 2 == 1 ? (ds + 5) % 10 : (ds + 3) % 10;
                  return (w == f.Stem(Y) || w == f.Stem(M) || w == f.Stem(H)) && GrowthPhaseOf(w, ab(f)) == 8;
              }),
            R("63", U,
              [](const ChartFacts& f) { return NatalClashed(f, ab(f), [&f](int p) { return HasOfficer(f, p); }); }),
            R("64", U,
              [](const ChartFacts& f) {
                  // Every natal pillar must hold ten god 7, so one pillar without it ends the
                  // test. Only then are the annual stem and branch checked.
                  for (int p : kPillars)
                      if (!HasOfficer(f, p)) return false;
                  return AS(f).TenGod == 7 || AB(f).TenGod == 7;
              }),
        };
        t.insert(t.end(), rest.begin(), rest.end());
        return t;
    }();
    return rules;
}

}  // namespace

// A view over the static table, valid for the rest of the program.
std::span<const Rule> LuckYearRules() { return Table(); }

void LuckYearJudgements(const ChartContext& c, int age, MExplainFilter& explain, std::string& text,
                        std::vector<std::string>* trace) {
    // year is a local and facts is given its address, so the facts and the run must not outlive
    // this call.
    LuckYearFacts year{};
    // The age is narrowed to int16_t to fit LuckYearFacts.
    year.Age = static_cast<int16_t>(age);
    judgement::BuildLuckYearFacts(c, year);
    // text is only cleared here and never written afterwards, so callers always get it back empty.
    text.clear();
    const ChartFacts facts(c, &year);
    // Built from the named resource on the first call and shared by every later call.
    static const judgement::BankIndex bank(TextResource::Named(kBank));
    judgement::RuleRun run(facts, explain, bank);
    run.RunList(Table());
    // Replaces the caller's trace rather than appending to it.
    if (trace != nullptr) *trace = run.Trace();
}

}  // namespace qorvel::topics
