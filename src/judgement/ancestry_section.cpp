/*
 * Holds the numbered rules for the ancestry section (grandparents, inheritance, family
 * circumstances) and writes that section. Each rule has a number, a class (neutral, good or bad)
 * and a condition over ChartFacts, written with WHEN in the helper notation defined above the
 * table. Rule 56 also carries a function that builds its own sentence. WriteAncestrySection clears
 * the explanation, writes the heading, and lets a RuleRun evaluate the list in table order against
 * the facts, with kAncestryBank as its text resource. BankSectionKeys lists the bank sections the
 * other rules need, for the text-completeness registration.
 */
#include "judgement/ancestry_section.h"

#include <initializer_list>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/chart_facts.h"
#include "judgement/explain_filter.h"
#include "judgement/rule_names.h"
#include "judgement/section_frame.h"
#include "platform/num_util.h"
#include "texts/text_completeness.h"

namespace qorvel::judgement {
namespace {

using Facts = ChartFacts;
using Site = RuleSite;

// One-letter aliases keep each row of the rule table short.
constexpr RuleClass N = RuleClass::Neutral;
constexpr RuleClass G = RuleClass::Good;
constexpr RuleClass B = RuleClass::Bad;

// Ten gods and groups by their codes.
using namespace rule_names;

// The notation of the rule table: tg, grp, fc of a stem (s) or a branch (b).
int TgS(const Facts& f, int p) { return f.StemTG(p); }
int TgB(const Facts& f, int p) { return f.BranchTG(p); }
int GrpS(const Facts& f, int p) { return f.StemGroup(p); }
int GrpB(const Facts& f, int p) { return f.BranchGroup(p); }
int FcS(const Facts& f, int p) { return f.StemClass(p); }
int FcB(const Facts& f, int p) { return f.BranchClass(p); }
// Reads the Season stored for the stem of pillar p directly from the results.
int SeasonS(const Facts& f, int p) { return f.Results().Stems[static_cast<size_t>(p)].Season; }
int SL(const Facts& f) { return f.Grade(); }
int GS(const Facts& f, int g) { return f.Strength(g); }
int STC(const Facts& f, int t) { return f.NStemTG(t); }
int SGC(const Facts& f, int g) { return f.NStemGroup(g); }
int MTC(const Facts& f, int t) { return f.Results().MainQiTenGodCounts[static_cast<size_t>(t)]; }
int MGC(const Facts& f, int g) { return f.Results().MainQiGroupCounts[static_cast<size_t>(g)]; }
int TC(const Facts& f, int t) { return f.NTG(t); }
int GC(const Facts& f, int g) { return f.NGroup(g); }
bool Star(const Facts& f, int p, int star) { return f.Star(p, star); }
// Every relation code here uses -1 for "none", so Present, and Clashed through it, test for any
// relation at all.
bool Present(int code) { return code != -1; }
bool Clashed(const Facts& f, int p) { return Present(f.Clash(p)); }
// Linear membership test; for example, In(3, {1, 3}) is true.
bool In(int x, std::initializer_list<int> set) {
    for (int y : set)
        if (x == y) return true;
    return false;
}
// The useful or the favourable group; the unfavourable or the enemy group.
bool UseFav(const Facts& f, int g) { return f.Useful() == g || f.Favourable() == g; }
bool UnfEne(const Facts& f, int g) { return f.Unfavourable() == g || f.Enemy() == g; }
// The growth phase of the stem of one pillar at the branch of another. Rules 4 and 10 pair a
// pillar with itself, and rule 24 pairs the day stem with the year branch.
int PhaseAt(const Facts& f, int stemOf, int branchOf) { return GrowthPhaseOf(f.Stem(stemOf), f.Branch(branchOf)); }
// FloorMod keeps the index in 0..59, so a negative stored value still maps into the sixty-pillar
// cycle.
int Pillar(const Facts& f, int p) { return FloorMod(f.Results().Pillars[static_cast<size_t>(p)], 60); }
// FloorMod makes the order of the two pillars irrelevant: branches 0 and 6 give 6, and so do 6 and
// 0, since −6 mod 12 is 6.
bool SixApart(const Facts& f, int p, int q) { return FloorMod(f.Branch(p) - f.Branch(q), 12) == 6; }
// Unordered pair test: true for (x, y) and for (y, x).
bool PairIs(int a, int b, int x, int y) { return (a == x && b == y) || (a == y && b == x); }

// The stems and branches of the year and month pillars together.
bool YearMonthTg(const Facts& f, int t) { return In(t, {TgS(f, Y), TgB(f, Y), TgS(f, M), TgB(f, M)}); }
bool YearMonthGrp(const Facts& f, int g) { return In(g, {GrpS(f, Y), GrpB(f, Y), GrpS(f, M), GrpB(f, M)}); }
// Ten god t in the stem or the branch of pillar p.
bool PillarTg(const Facts& f, int p, int t) { return TgS(f, p) == t || TgB(f, p) == t; }

// 正官 with wealth between the year and month stems (rules 3 and 4).
bool OfficerOverWealth(const Facts& f) {
    // True in either orientation: the officer in the year stem with wealth in the month stem, or
    // the other way round.
    return (TgS(f, Y) == kOfficer && GrpS(f, M) == gWealth) || (TgS(f, M) == kOfficer && GrpS(f, Y) == gWealth);
}
// Hurting officer and rob wealth must each appear somewhere in the year or month pillar. Rule 6
// requires the negation, so rules 5 and 6 never both hold.
bool Rule5(const Facts& f) {
    return (PillarTg(f, Y, kHurting) || PillarTg(f, M, kHurting)) && (PillarTg(f, Y, kRob) || PillarTg(f, M, kRob));
}
// Shared with rule 13, which applies only when this rule does not.
bool Rule12(const Facts& f) { return TgB(f, Y) == kOwl && UseFav(f, gSeals); }
// Counts how many of the given tests are true; rules 18 and 87 compare this count with a
// threshold.
int CountOf(std::initializer_list<bool> tests) {
    int n = 0;
    for (bool t : tests) n += t ? 1 : 0;
    return n;
}
template <class Test>
bool AnyPillar(Test test) {
    for (int p : kPillars)
        if (test(p)) return true;
    return false;
}
// Counts stems only, not branches or hidden stems.
int NStemsTg(const Facts& f, int t) {
    int n = 0;
    for (int p : kPillars) n += TgS(f, p) == t ? 1 : 0;
    return n;
}
// Rule 71: one stem of the pair 食神, the other 偏印.
bool EatingAndOwl(const Facts& f, int a, int b) { return PairIs(TgS(f, a), TgS(f, b), kEating, kOwl); }
// Rule 74: the branch after the year branch for an odd year pillar, else the one before.
bool GraveBranch(const Facts& f) {
    // The year pillar index is taken from 0..59 first, so % 2 is never negative. For example,
    // pillar 1 with year branch 1 gives x = 2, and pillar 0 with year branch 0 gives FloorMod(−1,
    // 12) = 11.
    const int x = FloorMod(f.Branch(Y) + (Pillar(f, Y) % 2 == 1 ? 1 : -1), 12);
    return f.Branch(M) == x || f.Branch(D) == x || f.Branch(H) == x;
}
// Rule 92: 壬 癸 stems and 亥 子 branches, water unwanted.
bool MuchUnwantedWater(const Facts& f) {
    // Counts the four stems whose code is 0 or 9 and the branches 亥 or 子.
    int stems = 0, branches = 0;
    for (int p : kPillars) {
        stems += In(f.Stem(p), {0, 9}) ? 1 : 0;
        branches += In(f.Branch(p), {bHai, bZi}) ? 1 : 0;
    }
    const auto& re = f.Results().RoleElements;
    const bool unwanted = re[RolePos::Unfavourable] == Element::Water || re[RolePos::Enemy] == Element::Water;
    // Needs at least three in all with at least one stem and one branch: two stems and one branch
    // pass, but three stems with no branch fail. Water must also be the unfavourable or the enemy
    // element.
    return stems + branches >= 3 && stems > 0 && branches > 0 && unwanted;
}
// Rule 96: both seals among the hidden stems of the four branches.
bool BothSealsHidden(const Facts& f) {
    // Counts over the hidden ten gods of all four branches.
    int a = 0, b = 0;
    for (int p : kPillars)
        for (int16_t t : f.Results().Branches[static_cast<size_t>(p)].HiddenTenGods) {
            a += t == kSeal ? 1 : 0;
            b += t == kOwl ? 1 : 0;
        }
    // Needs more than three in all, with each kind present: three 正印 and one 偏印 pass, while four
    // 正印 alone fail.
    return a + b > 3 && a > 0 && b > 0;
}
bool WaterAndWoodUnwanted(const Facts& f) {
    const auto& re = f.Results().RoleElements;
    // True when water and wood fill the unfavourable and enemy roles in either order.
    return PairIs(re[RolePos::Unfavourable], re[RolePos::Enemy], Element::Water, Element::Wood);
}
// The stem of the fetal origin is its cycle index taken mod 10, kept in 0..9 by FloorMod.
int FetalStem(const Facts& f) { return FloorMod(f.Results().FetalOrigin, 10); }

// A rule condition over the facts f.
#define WHEN(...) [](const Facts& f, const Site&) -> bool { return (__VA_ARGS__); }

// Built once, on the first call, as a function-local static that lives to program end. The order
// of the rows is the order in which RuleRun evaluates the rules.
const std::vector<Rule>& AllRules() {
    static const std::vector<Rule> rules{
        {"1", G, WHEN(YearMonthTg(f, kOfficer) && YearMonthTg(f, kSeal) && YearMonthGrp(f, gWealth))},
        {"2", G,
         WHEN(((TgS(f, Y) == kEating && GrpS(f, M) == gWealth) || (TgS(f, M) == kEating && GrpS(f, Y) == gWealth)) &&
              STC(f, kOwl) == 0)},
        {"3", G, WHEN(GS(f, gOutput) > 39 && OfficerOverWealth(f))},
        {"4", G, WHEN(OfficerOverWealth(f) && PhaseAt(f, Y, Y) < 5 && PhaseAt(f, M, M) < 5)},
        {"5", B, WHEN(Rule5(f))},
        {"6", G, WHEN(!Rule5(f) && YearMonthGrp(f, gWealth) && YearMonthTg(f, kOfficer) && YearMonthTg(f, kSeal))},
        {"7", G, WHEN(TgS(f, Y) == kEating && FcS(f, Y) == 0 && STC(f, kOwl) == 0)},
        {"8", B, WHEN(TgS(f, Y) == kHurting && FcS(f, Y) == 1)},
        {"9", G, WHEN(TgS(f, Y) == kDirWealth && FcS(f, Y) == 0)},
        {"10", G, WHEN(PhaseAt(f, Y, Y) == 3 || (PhaseAt(f, Y, Y) == 4 && !Clashed(f, Y)))},
        {"11", G, WHEN(SL(f) <= 2 && (UseFav(f, gPeers) || UseFav(f, gSeals)))},
        {"12", G, WHEN(Rule12(f))},
        {"13", G, WHEN(!Rule12(f) && TgB(f, Y) == kHurting && UseFav(f, gOutput))},
        {"14", B, WHEN(TgS(f, Y) == kHurting && TgB(f, Y) == kHurting && FcS(f, Y) == 1)},
        {"15", N, WHEN(TgS(f, Y) == kOfficer && SGC(f, gPower) == 1 && STC(f, kHurting) == 0)},
        {"16", G, WHEN(TgS(f, Y) == kOfficer && In(TgS(f, M), {kSeal, kDirWealth}))},
        {"17", G,
         WHEN(TgS(f, Y) == kOfficer && !In(kHurting, {TgB(f, Y), TgB(f, M), TgS(f, M)}) &&
              In(GrpB(f, Y), {gPeers, gSeals}) && In(GrpB(f, M), {gPeers, gSeals}) &&
              In(GrpS(f, M), {gPeers, gSeals}) && !Clashed(f, Y) && !Star(f, Y, SpiritStar::KongWang))},
        {"18", B,
         WHEN(TgS(f, Y) == kPeer && MGC(f, gPeers) > 0 && SL(f) < 3 &&
              CountOf({GrpB(f, Y) == gPower, GrpB(f, M) == gPower, GrpS(f, M) == gPower}) >= 2)},
        {"19", B, WHEN(SL(f) > 3 && TgS(f, Y) == kPeer && TgB(f, Y) == kPeer && FcS(f, Y) != 0)},
        {"20", B, WHEN(SL(f) > 3 && FcS(f, Y) != 0 && SGC(f, gPeers) == 2 && GrpS(f, H) != gPeers)},
        {"21", G,
         WHEN(TgS(f, Y) == kPeer && GrpB(f, Y) == gWealth && GrpS(f, M) != gPower && GrpB(f, M) != gPower &&
              SGC(f, gSeals) > 0 && GS(f, gSeals) > 89)},
        {"22", B,
         WHEN(TgS(f, M) == kPeer && MGC(f, gPeers) == 1 && (GrpS(f, Y) == gPower || GrpB(f, Y) == gPower) &&
              MGC(f, gPower) >= 1)},
        {"23", B, WHEN(MTC(f, kDirWealth) == 4 && SGC(f, gWealth) == 0)},
        {"24", B, WHEN(TgS(f, Y) == kSeal && TgS(f, M) == kRob && PhaseAt(f, D, Y) >= 5 && PhaseAt(f, D, Y) <= 9)},
        {"25", B, WHEN(TgS(f, Y) == kSeven && SeasonS(f, Y) > 1 && MGC(f, gPower) == 0 && FcS(f, Y) != 0)},
        {"26", N, WHEN(TgS(f, Y) == kIndWealth && FcS(f, Y) != 1)},
        {"27", G,
         WHEN(GrpS(f, Y) == gWealth && !Present(f.StemComb(Y)) && SGC(f, gPeers) == 0 && SL(f) > 3 &&
              GC(f, gPeers) > 2)},
        {"28", G, WHEN(TgS(f, Y) == kDirWealth && FcS(f, Y) == 0)},
        {"29", G, WHEN(TgS(f, Y) == kDirWealth && In(TgS(f, M), {kDirWealth, kOfficer}))},
        {"30", G,
         WHEN(TgS(f, Y) == kDirWealth && TgB(f, Y) == kDirWealth && GC(f, gWealth) == 2 &&
              (GrpS(f, M) == gOutput || GrpB(f, M) == gOutput))},
        {"31", G,
         WHEN(TgS(f, Y) == kDirWealth && TgB(f, Y) == kDirWealth && GC(f, gWealth) == 2 &&
              (TgS(f, M) == kOfficer || TgB(f, M) == kOfficer))},
        {"32", G, WHEN(GrpS(f, M) == gWealth && GrpB(f, M) == gWealth && GC(f, gWealth) == 2)},
        {"33", B, WHEN(TgS(f, Y) == kHurting && FcS(f, Y) == 1)},
        {"34", B, WHEN(PillarTg(f, Y, kHurting) && TgB(f, M) == kHurting && GS(f, gSeals) < 90)},
        {"35", B, WHEN(PillarTg(f, Y, kHurting) && PillarTg(f, M, kHurting))},
        {"36", B, WHEN(TgS(f, M) == kEating && TgB(f, M) == kEating && GC(f, gOutput) > 2)},
        {"37", G,
         WHEN(((TgS(f, Y) == kOfficer && TgS(f, M) == kSeal) || (TgS(f, M) == kOfficer && TgS(f, Y) == kSeal)) &&
              (FcS(f, Y) == 0 || FcS(f, M) == 0))},
        {"38", G, WHEN((FcS(f, Y) == 0 && FcB(f, Y) != 1) || (FcB(f, Y) == 0 && FcS(f, Y) != 1))},
        {"39", G, WHEN(Star(f, Y, SpiritStar::LuShen) && PairIs(TgS(f, Y), TgB(f, Y), kDirWealth, kSeal))},
        {"40", G, WHEN(GS(f, gWealth) > 89 && SeasonS(f, D) < 2)},
        {"41", N, WHEN(GS(f, gWealth) > 89 && SL(f) > 3)},
        {"42", B, WHEN(Clashed(f, M))},
        {"43", B, WHEN(SixApart(f, Y, M))},
        {"44", B, WHEN(PairIs(f.Branch(D), f.Branch(H), bChen, bXu))},
        {"45", B, WHEN(AnyPillar([&](int p) {
             // Rule 45: some pillar has 七杀 as its stem, carries 羊刃 and has branch class 1.
             return TgS(f, p) == kSeven && Star(f, p, SpiritStar::YangRen) && FcB(f, p) == 1;
         }))},
        {"46", N,
         WHEN(!YearMonthGrp(f, gWealth) && !YearMonthGrp(f, gPower) &&
              In(gPower, {GrpB(f, D), GrpS(f, H), GrpB(f, H)}) && In(gWealth, {GrpB(f, D), GrpS(f, H), GrpB(f, H)}))},
        {"47", B, WHEN(TgS(f, Y) == kOwl && FcS(f, Y) == 1)},
        {"48", B, WHEN(SL(f) < 2 && Star(f, Y, SpiritStar::YangRen))},
        {"49", B, WHEN(f.Branch(Y) == f.Branch(M) && FcB(f, Y) == 1)},
        {"50", N, WHEN(f.Female() && SL(f) <= 2 && GS(f, gPower) > 89 && GS(f, gWealth) > 89)},
        {"51", B, WHEN(SL(f) > 3 && GS(f, gWealth) == 0)},
        {"52", B, WHEN(SL(f) <= 2 && GS(f, gWealth) < 40)},
        {"53", B, WHEN(PairIs(f.Branch(D), f.Branch(H), bMao, bYou))},
        {"54", N, WHEN(SixApart(f, Y, D))},
        {"55", B, WHEN(GrpB(f, Y) == gWealth && GS(f, gWealth) <= 40 && GC(f, gPeers) > 2)},
        {"56", B, WHEN((In(GrpB(f, Y), {gWealth, gOutput}) || TgB(f, Y) == kOwl) && UnfEne(f, GrpB(f, Y))),
         [](const Facts& f, const Site&, const RuleRun&) { return YearSeatSentence(TgB(f, Y)); }},
        {"57", B, WHEN(AnyPillar([&](int p) {
             // Rule 57: as rule 45, but with 偏印 as the stem and the class tested on the stem.
             return TgS(f, p) == kOwl && Star(f, p, SpiritStar::YangRen) && FcS(f, p) == 1;
         }))},
        {"58", B, WHEN(AnyPillar([&](int p) { return TgS(f, p) == kSeal && Clashed(f, p) && FcS(f, p) == 1; }))},
        {"59", B,
         WHEN(AnyPillar([&](int p) { return Star(f, p, SpiritStar::LuShen) && Clashed(f, p) && FcB(f, p) == 0; }))},
        {"60", N, WHEN(TgS(f, Y) == kHurting)},
        {"61", B, WHEN(UnfEne(f, GrpS(f, Y)) && UnfEne(f, GrpB(f, Y)))},
        {"62", B, WHEN(PairIs(TgS(f, Y), TgS(f, M), kOwl, kSeal))},
        {"63", B, WHEN(PairIs(TgS(f, Y), TgS(f, M), kOwl, kEating))},
        {"64", B, WHEN(TgS(f, Y) == kSeven && GC(f, gPeers) > 2)},
        {"65", N, WHEN(Star(f, Y, SpiritStar::YiMa))},
        {"66", B,
         WHEN(In(f.StemPhase(Y), {7, 8, 9}) && (Clashed(f, Y) || Present(f.Punish(Y)) || Present(f.TriPunish(Y))))},
        {"67", B, WHEN(AnyPillar([&](int p) {
             // Rule 67: 七杀 as the stem with the 亡神 star and branch class 1, on any pillar.
             return TgS(f, p) == kSeven && Star(f, p, SpiritStar::WangShen) && FcB(f, p) == 1;
         }))},
        {"68", B, WHEN(AnyPillar([&](int p) {
             // Rule 68: 正官 as the stem with 桃花, in a trine or half combination, and branch class
             // 1.
             return TgS(f, p) == kOfficer && Star(f, p, SpiritStar::TaoHua) &&
                    (Present(f.Trine(p)) || Present(f.Half(p))) && FcB(f, p) == 1;
         }))},
        {"69", N, WHEN(AnyPillar([&](int p) {
             // Rule 69: a pillar with 驿马 that is in no six, trine or half combination.
             return Star(f, p, SpiritStar::YiMa) && !Present(f.Six(p)) && !Present(f.Trine(p)) && !Present(f.Half(p));
         }))},
        {"70", N,
         WHEN(AnyPillar([&](int p) { return Star(f, p, SpiritStar::YiMa) && Star(f, p, SpiritStar::KongWang); }))},
        {"71", B,
         WHEN((EatingAndOwl(f, Y, M) || EatingAndOwl(f, M, H)) && In(gWealth, {GrpS(f, Y), GrpS(f, M), GrpS(f, H)}) &&
              UseFav(f, gOutput))},
        {"72", B, WHEN(SixApart(f, Y, M))},
        {"73", N, WHEN(f.Stem(Y) == f.Stem(M))},
        {"74", N, WHEN(GraveBranch(f))},
        {"75", N, WHEN(f.Branch(H) == f.Branch(Y))},
        {"76", N, WHEN(NStemsTg(f, kOwl) > 1)},
        {"77", N, WHEN(f.Branch(D) == f.Branch(Y) && TgB(f, Y) == kIndWealth)},
        {"78", B, WHEN(NStemsTg(f, kPeer) > 0 && AnyPillar([&](int p) {
                           // Rule 78 also needs at least one 比肩 stem: some pillar has
                           // tri-punishment code 2 or 3, or punishment code 1.
                           return In(f.TriPunish(p), {2, 3}) || f.Punish(p) == 1;
                       }))},
        // As it stands: the clash of the month branch alone, no punishment test.
        {"79", B,
         WHEN(PillarTg(f, M, kSeal) && PillarTg(f, Y, kDirWealth) && PillarTg(f, H, kDirWealth) && Clashed(f, M))},
        {"80", N, WHEN(TC(f, kIndWealth) > 2 && PillarTg(f, Y, kIndWealth))},
        {"81", N, WHEN(f.Male() && TgS(f, Y) == kIndWealth && TgB(f, Y) == kIndWealth)},
        {"82", G, WHEN(PillarTg(f, Y, kDirWealth))},
        {"83", G, WHEN(PillarTg(f, Y, kOfficer))},
        {"84", B, WHEN((TgS(f, Y) == kSeven && SeasonS(f, Y) > 1) || (TgB(f, Y) == kSeven && f.BranchSeason(Y) > 1))},
        {"85", B, WHEN(TgS(f, Y) == kSeven && TgB(f, Y) == kHurting)},
        {"86", B, WHEN(In(Pillar(f, Y), {39, 40}) && WaterAndWoodUnwanted(f))},
        {"87", G,
         WHEN(CountOf({Star(f, Y, SpiritStar::TianDe), Star(f, M, SpiritStar::TianDe)}) == 1 &&
              CountOf({Star(f, Y, SpiritStar::YueDe), Star(f, M, SpiritStar::YueDe)}) == 1)},
        {"88", B, WHEN(TgS(f, Y) == kHurting)},
        {"89", G,
         WHEN((In(GrpS(f, Y), {gSeals, gWealth}) || In(GrpB(f, Y), {gSeals, gWealth})) &&
              Star(f, Y, SpiritStar::JiangXing) && f.BranchSeason(Y) < 2)},
        // As it stands: no combination test on the year branch.
        {"90", N, WHEN(TgS(f, Y) == kIndWealth && Star(f, Y, SpiritStar::YiMa))},
        {"91", N, WHEN(In(f.Branch(Y), {bXu, bHai}) && GrpB(f, Y) == gSeals)},
        {"92", B, WHEN(MuchUnwantedWater(f))},
        {"93", G, WHEN(NStemsTg(f, kSeal) == 1)},
        {"94", N, WHEN(TC(f, kSeal) == 0 && TC(f, kOwl) > 0)},
        {"95", B, WHEN(TgB(f, Y) == kOwl && GrpS(f, Y) == gOutput)},
        {"96", N, WHEN(BothSealsHidden(f))},
        {"97", B, WHEN(TgS(f, Y) == kRob && FcS(f, Y) == 1)},
        {"98", B, WHEN(StemCombination(f.Stem(Y), FetalStem(f)) != -1)},
        {"99", G, WHEN(GrowthPhaseOf(FetalStem(f), f.Branch(D)) == 3 || GrowthPhaseOf(FetalStem(f), f.Branch(H)) == 3)},
        {"100", B,
         WHEN(PillarClash(Pillar(f, Y), Pillar(f, M)) || PillarClash(Pillar(f, D), Pillar(f, H)) ||
              PillarClash(Pillar(f, M), Pillar(f, D)))},
    };
    // Returned by reference, so callers, AncestryRules included, see the same static table.
    return rules;
}

#undef WHEN

// Each rule without its own sentence function expects a bank section keyed by its number in
// brackets, such as "[1]"; rule 56 builds its sentence itself and is left out.
std::vector<std::string> BankSectionKeys() {
    std::vector<std::string> keys;
    for (const Rule& rule : AllRules())
        if (!rule.sentence) keys.push_back("[" + std::string(rule.number) + "]");
    return keys;
}

}  // namespace

// Registers the ancestry bank together with the section keys its rules expect, for the
// text-completeness check.
QORVEL_TEXT_USES(kAncestryTexts, ResourceSections(std::string(kAncestryBank), BankSectionKeys()));

// The span views the static table, so it stays valid for the life of the program.
std::span<const Rule> AncestryRules() { return AllRules(); }

// FloorMod keeps the index in 0..9, so any code, −1 included (which gives 9), indexes inside the
// name table.
std::string YearSeatSentence(int tenGod) {
    return "年坐" + std::string(kTenGodNames[static_cast<size_t>(FloorMod(tenGod, 10))]) +
           "而为忌神，主不得余荫或遗产。";
}

void WriteAncestrySection(const ChartContext& chart, SectionOutput& out, std::vector<std::string>* trace) {
    // The explanation is cleared first, so it holds only what this run adds.
    out.Explain.Clear();
    WriteHeading(out.Pane, FormatHeading("%s：(测祖父辈、遗产、家境等)", SectionPos::Ancestry), clGreen);
    const ChartFacts facts(chart);
    // The facts are built from the chart once, and every rule then reads these same facts.
    RuleRun run(facts, out.Explain, TextResource::Named(kAncestryBank));
    run.RunList(AllRules());
    // The trace is copied only when the caller asks for it, after all rules have run.
    if (trace != nullptr) *trace = run.Trace();
}

}  // namespace qorvel::judgement
