/*
 * Builds the two extra rule lists once, as function-local statics. Each Rule wraps a plain
 * predicate over the chart facts, and its text is the bank section under the rule number; the
 * lists are handed out as spans. RunExtraRules gives a list to the caller's RuleRun, whose RunList
 * evaluates it. The helpers below turn per-pillar facts into the whole-chart conditions the
 * predicates test.
 */
#include "judgement/extra_rules.h"

#include <array>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "platform/num_util.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"

namespace qorvel::judgement {
namespace {

// Single-letter class names, so that each entry below reads as number, class, test.
constexpr RuleClass N = RuleClass::Neutral;
constexpr RuleClass F = RuleClass::Good;
constexpr RuleClass U = RuleClass::Bad;

// Ten gods and groups by their numbers.
enum : int { BiJian = 0, JieCai = 1, ShangGuan = 3, ZhengCai = 5, QiSha = 6, ZhengGuan = 7 };
enum : int { PianYin = 8, ZhengYin = 9 };
enum : int { GBiJie = 0, GShiShang = 1, GYin = 4 };

// Lists the bracketed section names for all 28 sentences in the same order as the two rule lists:
// A1 to A4, then B1, B2, B2b and B3 to B23. B2b is inserted right after B2.
std::vector<std::string> ExtraBankKeys() {
    std::vector<std::string> keys;
    for (int i = 1; i <= 4; ++i) keys.push_back("[A" + std::to_string(i) + "]");
    for (int i = 1; i <= 23; ++i) {
        keys.push_back("[B" + std::to_string(i) + "]");
        if (i == 2) keys.emplace_back("[B2b]");
    }
    return keys;
}

QORVEL_TEXT_USES(kExtraRuleTexts, ResourceSections(kExtraRuleBank, ExtraBankKeys()));

// The BankIndex is constructed on the first call and shared by every later text lookup.
const BankIndex& Bank() {
    static const BankIndex bank(TextResource::Named(kExtraRuleBank));
    return bank;
}

using CF = const ChartFacts&;
using RS = const RuleSite&;
using Test = bool (*)(CF);

// Turns a plain predicate into a Rule. The test ignores the RuleSite, and the text is looked up in
// the bank by the rule number only when it is asked for. The number is held as a view, so it must
// outlive the Rule; every call in this file passes a string literal.
Rule R(std::string_view number, RuleClass cls, Test test) {
    return Rule{number,
                cls,
                [test](CF f, RS) { return test(f); },
                [number](CF, RS, const RuleRun&) { return Bank().Text(number); },
                true,
                {},
                0};
}

// a controls b: (a - b) mod 5 = 3.
bool Controls(int a, int b) { return FloorMod(a - b, 5) == 3; }

bool AnyStem(CF f, int tenGod) {
    for (int p : kPillars)
        if (f.StemIs(p, tenGod)) return true;
    return false;
}
bool AnyStemOfGroup(CF f, int g) {
    for (int p : kPillars)
        if (f.StemIsGroup(p, g)) return true;
    return false;
}
bool AnyStar(CF f, int star) { return f.AnyStar(star); }
// True only when every stem has the given polarity, so a chart that mixes yang and yin stems fails
// both calls made by B4 and B5.
bool AllStems(CF f, bool yang) {
    for (int p : kPillars)
        if (IsYangStem(f.Stem(p)) != yang) return false;
    return true;
}
// The fetal origin is read as a pillar number: PillarStem, PillarBranch and NayinElement take its
// parts from it, and B5 uses its lowest bit as its yang flag.
int Fetal(CF f) { return f.Results().FetalOrigin; }
// The mask p & 3 keeps the index within the four pillars; StemSeason uses the same mask.
int Nayin(CF f, int p) { return f.Results().NayinElements[static_cast<size_t>(p & 3)]; }
bool StemOrBranchIs(CF f, int p, int tenGod) { return f.StemIs(p, tenGod) || f.BranchIs(p, tenGod); }
int StemSeason(CF f, int p) { return f.Results().Stems[static_cast<size_t>(p & 3)].Season; }

// One or two of the four branches (with repeats) are 子, 卯, 午 or 酉.
bool OneOrTwoCardinals(CF f) {
    // Repeated branches count each time. For example, 子, 子, 卯, 午 gives 4 and fails, while a single
    // 酉 with three other branches gives 1 and passes.
    const int n = f.NBranch(1) + f.NBranch(4) + f.NBranch(7) + f.NBranch(10);
    return n == 1 || n == 2;
}

// In each of the four pillars and in the fetal origin the branch element
// controls the stem element.
bool BranchesControlStems(CF f) {
    // Returns at the first pillar whose branch does not control its stem, so the fetal origin is
    // tested only after all four pillars pass.
    for (int p : kPillars)
        if (!Controls(BranchElement(f.Branch(p)), StemElement(f.Stem(p)))) return false;
    return Controls(BranchElement(PillarBranch(Fetal(f))), StemElement(PillarStem(Fetal(f))));
}

// More than one of the four stems is earth in a phase of growth (长生 .. 帝旺).
bool EarthStemsThriving(CF f) {
    int n = 0;
    // Counts stems with element 3 and phase below 5; at least two such stems are needed for the
    // rule to hold.
    for (int p : kPillars) n += f.StemElement(p) == 3 && f.StemPhase(p) < 5 ? 1 : 0;
    return n > 1;
}

// Built once; the span returned by CharacterExtraRules points into this vector for the rest of the
// program.
const std::vector<Rule>& CharacterList() {
    static const std::vector<Rule> rules{
        R("A1", N, [](CF f) { return (AnyStem(f, ShangGuan) || AnyStemOfGroup(f, GYin)) && OneOrTwoCardinals(f); }),
        R("A2", N, [](CF f) { return AnyStem(f, QiSha) && AnyStar(f, SpiritStar::YangRen); }),
        R("A3", U, [](CF f) { return StemOrBranchIs(f, M, JieCai); }),
        R("A4", U,
          [](CF f) {
              // A4 searches the pillars only when Unwanted(GShiShang) holds. Then any single
              // pillar with 伤官 and 劫财 split across stem and branch, in either arrangement, is
              // enough.
              if (!f.Unwanted(GShiShang)) return false;
              for (int p : kPillars)
                  if ((f.StemIs(p, ShangGuan) && f.BranchIs(p, JieCai)) ||
                      (f.StemIs(p, JieCai) && f.BranchIs(p, ShangGuan)))
                      return true;
              return false;
          }),
    };
    return rules;
}

// Built in the same way as CharacterList. Its entry order matches the key order in ExtraBankKeys,
// with B2b between B2 and B3.
const std::vector<Rule>& FamilyList() {
    static const std::vector<Rule> rules{
        R("B1", F, [](CF f) { return f.StemIs(Y, ZhengCai) && f.StemFavourable(Y); }),
        R("B2", N, [](CF f) { return f.StemIs(M, ZhengCai) && StemSeason(f, M) < 2; }),
        // The day stem carries no ten god: the day pillar holds 正财 only in
        // its branch.
        R("B2b", F, [](CF f) { return f.BranchIs(D, ZhengCai) && f.BranchFavourable(D); }),
        R("B3", F, [](CF f) { return f.StemIs(H, ZhengCai) && f.StemFavourable(H); }),
        R("B4", U, [](CF f) { return AllStems(f, true) || AllStems(f, false); }),
        R("B5", U,
          [](CF f) {
              // An odd origin number counts as yang. B5 therefore holds when all stems are yang
              // and the number is even, or all are yin and it is odd; for example, all yang stems
              // with origin 6 holds.
              const bool yangOrigin = (Fetal(f) & 1) != 0;
              return (AllStems(f, true) && !yangOrigin) || (AllStems(f, false) && yangOrigin);
          }),
        R("B6", U, BranchesControlStems),
        R("B7", U, [](CF f) { return Nayin(f, D) == 4 && Nayin(f, H) == 4 && NayinElement(Fetal(f)) == 1; }),
        R("B8", U, [](CF f) { return Controls(Nayin(f, D), NayinElement(Fetal(f))); }),
        R("B9", N, EarthStemsThriving),
        R("B10", F,
          [](CF f) { return f.StemIs(Y, ZhengGuan) && f.StemFavourable(Y) && f.Has(Y, SpiritStar::JiangXing); }),
        R("B11", F, [](CF f) { return f.StemIs(M, ZhengGuan) && f.StemFavourable(M); }),
        R("B12", F, [](CF f) { return f.StemIs(H, ZhengGuan) && f.StemFavourable(H); }),
        R("B13", U, [](CF f) { return f.StemIs(H, JieCai) && f.StemUnfavourable(H); }),
        R("B14", U, [](CF f) { return StemOrBranchIs(f, Y, JieCai) && StemOrBranchIs(f, M, JieCai); }),
        R("B15", F, [](CF f) { return f.StemIs(Y, ZhengYin) && StemSeason(f, Y) < 2 && f.StemFavourable(Y); }),
        R("B16", U, [](CF f) { return f.BranchIs(M, ZhengYin) && f.Clash(M) >= 0; }),
        R("B17", U, [](CF f) { return f.BranchIs(D, ZhengYin) && f.IsVoid(D); }),
        R("B18", F, [](CF f) { return f.StemIs(H, ZhengYin) && f.StemFavourable(H); }),
        R("B19", U, [](CF f) { return f.StemIs(Y, PianYin) && f.StemUnfavourable(Y); }),
        R("B20", N, [](CF f) { return f.StemIs(M, PianYin) && f.StemFavourable(M); }),
        R("B21", U, [](CF f) { return f.StemIs(H, PianYin) && f.StemUnfavourable(H); }),
        R("B22", U, [](CF f) { return f.NTG(PianYin) > 3 || (f.TL(PianYin) > 1 && f.Unwanted(GYin)); }),
        R("B23", U, [](CF f) { return f.NTG(JieCai) > 3 || (f.TL(JieCai) > 1 && f.Unwanted(GBiJie)); }),
    };
    return rules;
}

}  // namespace

// Both spans view the static vectors above, so they remain valid after these calls return.
std::span<const Rule> CharacterExtraRules() { return CharacterList(); }
std::span<const Rule> FamilyExtraRules() { return FamilyList(); }

// Adds nothing of its own: the evaluation, the sentences and the trace all come from
// RuleRun::RunList.
void RunExtraRules(RuleRun& run, std::span<const Rule> rules) { run.RunList(rules); }

}  // namespace qorvel::judgement
