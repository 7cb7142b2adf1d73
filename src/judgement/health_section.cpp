/*
 * Builds the health section's rule table and runs it over one chart. MakeBlocks groups the
 * numbered rules into blocks, and each block runs through one RuleRun pass: once for the whole
 * chart, once per pillar, or once per stem pair. WriteHealthSection writes the heading, runs the
 * blocks in order through one RuleRun over a ChartFacts view, then adds rule 199 with the critical
 * ages and hands back the trace when asked. Most rules only test the chart and take their sentence
 * from the health bank by number; a few compose their own, and SameAs borrows another rule's bank
 * text. HealthRules gives the same rules, plus 199, as one flat list.
 */
#include "judgement/health_section.h"

#include <array>
#include <initializer_list>

#include "chartdata/chart_settings.h"
#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/explain_filter.h"
#include "judgement/rule_names.h"
#include "judgement/section_frame.h"
#include "platform/num_util.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel::judgement {
namespace {

using Facts = ChartFacts;
using Site = RuleSite;

// Element codes, ten gods, groups, stems (癸 = 0) and branches (亥 = 0).
using namespace rule_names;

// StemTGAmongYMH scans only these places, so rules built on it never look at the stem of pillar D.
constexpr std::array<int, 3> kStemPlaces{Y, M, H};  // the stems that carry a ten god

// These short readers keep each rule predicate on one line: e is an element code, g a ten-god
// code, k a group code, and each forwards to a single ChartFacts query.
int S(const Facts& f, int e) { return f.ScoreElem(e); }
int C(const Facts& f, int e) { return f.NElem(e); }
// Reads the hidden-stem element count straight from the results array, so e must be a valid
// element index.
int CH(const Facts& f, int e) { return f.Results().ElementCountsHidden[static_cast<size_t>(e)]; }
int T(const Facts& f, int g) { return f.NTG(g); }
int G(const Facts& f, int k) { return f.NGroup(k); }
int TS(const Facts& f, int g) { return f.ScoreTG(g); }
int GS(const Facts& f, int k) { return f.Strength(k); }
int L(const Facts& f) { return f.Grade(); }
// Maps consecutive stems onto one element and folds the last into the first: s = 0 gives 0, s = 1
// and 2 give 1, s = 3 gives 2, and s = 9 gives 10 / 2 = 5, which % 5 turns back into 0.
int StemElementOf(int s) { return ((FloorMod(s, 10) + 1) / 2) % 5; }
// The polarity score of stem s: its element × 2, plus 1 for a yang stem.
int PS(const Facts& f, int s) {
    // For example 丁 (stem 4, since 癸 = 0) has element (4 + 1) / 2 = 2 and parity 0, so PS reads
    // PolarityScores[4]. The ten stems cover indices 0 to 9.
    const int index = StemElementOf(s) * 2 + (FloorMod(s, 10) % 2);
    return f.Results().PolarityScores[static_cast<size_t>(index)];
}
int RoleElement(const Facts& f, int role) { return f.Results().RoleElements[static_cast<size_t>(role)]; }
// Compares an element code with the elements stored for the useful and favourable roles. The Group
// variants below compare group codes with Useful() and the others instead.
bool UseOrFavElem(const Facts& f, int e) {
    return RoleElement(f, RolePos::Useful) == e || RoleElement(f, RolePos::Favourable) == e;
}
bool UnfOrEneElem(const Facts& f, int e) {
    return RoleElement(f, RolePos::Unfavourable) == e || RoleElement(f, RolePos::Enemy) == e;
}
// Group codes, unlike element codes, come from the facts' own role accessors rather than
// RoleElements.
bool UseOrFavGroup(const Facts& f, int k) { return f.Useful() == k || f.Favourable() == k; }
bool UnfOrEneGroup(const Facts& f, int k) { return f.Unfavourable() == k || f.Enemy() == k; }

// Folds the stored cycle number into 0..59 so HasPillar, NPillar and DayOrHour can compare it with
// plain constants.
int Pillar(const Facts& f, int p) { return FloorMod(f.Results().Pillars[static_cast<size_t>(p)], 60); }
int Nayin(const Facts& f, int p) { return f.Results().NayinElements[static_cast<size_t>(p)]; }
int StemSeason(const Facts& f, int p) { return f.Results().Stems[static_cast<size_t>(p)].Season; }
bool Blade(const Facts& f, int p) { return f.Star(p, SpiritStar::YangRen); }
// Counts the pillars that carry the YangRen star. Rules 37 and 146 need 3 or more, 47 needs 2
// (women only) and 181 needs 4.
int NBlades(const Facts& f) {
    int n = 0;
    for (int p : kPillars) n += Blade(f, p) ? 1 : 0;
    return n;
}
// Either the TianDe or the YueDe star on the pillar counts.
bool Virtue(const Facts& f, int p) { return f.Star(p, SpiritStar::TianDe) || f.Star(p, SpiritStar::YueDe); }

bool HasStem(const Facts& f, int s) { return f.NStem(s) > 0; }
bool HasBranch(const Facts& f, int b) { return f.NBranch(b) > 0; }
// True when the branch of pillar M equals any listed branch; an empty list gives false.
bool MonthIn(const Facts& f, std::initializer_list<int> branches) {
    for (int b : branches)
        if (f.Branch(M) == b) return true;
    return false;
}
// Rules 14, 15, 101, 116, 119, 137, 138, 154 and 167 share this month test.
bool Winter(const Facts& f) { return MonthIn(f, {bHai, bZi, bChou}); }
// HasPillar asks whether any pillar holds the 0..59 number, and NPillar how many do. Rule 164
// needs a repeat, so it uses the count.
bool HasPillar(const Facts& f, int pillar) {
    for (int p : kPillars)
        if (Pillar(f, p) == pillar) return true;
    return false;
}
int NPillar(const Facts& f, int pillar) {
    int n = 0;
    for (int p : kPillars) n += Pillar(f, p) == pillar ? 1 : 0;
    return n;
}
// True when pillar D or pillar H carries the given 0..59 number; pillars Y and M are not looked
// at.
bool DayOrHour(const Facts& f, int pillar) { return Pillar(f, D) == pillar || Pillar(f, H) == pillar; }
// Checks only the three places in kStemPlaces, while BranchTGAmongAll checks the branch of every
// pillar.
bool StemTGAmongYMH(const Facts& f, int g) {
    for (int p : kStemPlaces)
        if (f.StemTG(p) == g) return true;
    return false;
}
// Used by rule 65, which needs both the officer and the seven god somewhere among the branches.
bool BranchTGAmongAll(const Facts& f, int g) {
    for (int p : kPillars)
        if (f.BranchTG(p) == g) return true;
    return false;
}
// Looks at stem elements only; branch elements are read through BranchElement elsewhere.
bool AnyStemElement(const Facts& f, int e) {
    for (int p : kPillars)
        if (f.StemElement(p) == e) return true;
    return false;
}
// The test reads the facts itself; they are passed so these read as the other helpers.
template <class Test>
bool AnyPillar(const Facts&, Test test) {
    // Stops at the first pillar that passes. CountPillars below visits every pillar, so a pillar
    // matching on both stem and branch still counts once.
    for (int p : kPillars)
        if (test(p)) return true;
    return false;
}
template <class Test>
int CountPillars(const Facts&, Test test) {
    // Rules 40, 41, 48, 92, 94 and 95 compare this count with a threshold of 2 or 3.
    int n = 0;
    for (int p : kPillars) n += test(p) ? 1 : 0;
    return n;
}
// The branch numbers with 亥 as 12: their product and sum.
int BranchProduct12(const Facts& f) {
    // 亥 is branch 0, which would zero the product and drop out of the sum, so it counts as 12. For
    // example, branches 亥, 1, 2, 3 give product 12 × 1 × 2 × 3 = 72.
    int n = 1;
    for (int p : kPillars) n *= f.Branch(p) == bHai ? 12 : f.Branch(p);
    return n;
}
// The same four branches give sum 12 + 1 + 2 + 3 = 18. Rules 55 and 60 test product and sum
// together.
int BranchSum12(const Facts& f) {
    int n = 0;
    for (int p : kPillars) n += f.Branch(p) == bHai ? 12 : f.Branch(p);
    return n;
}
// {a, b} equals {x, y} as an unordered pair.
bool PairIs(int a, int b, int x, int y) { return (a == x && b == y) || (a == y && b == x); }

// Branches all metal or water, both present.
bool MetalAndWaterBranches(const Facts& f) {
    // Returns false as soon as a branch is neither metal nor water, and then needs at least one of
    // each, so four metal branches alone give false.
    bool metal = false, water = false;
    for (int p : kPillars) {
        const int e = f.BranchElement(p);
        if (e != kMetal && e != kWater) return false;
        (e == kMetal ? metal : water) = true;
    }
    return metal && water;
}
bool FireBranchesOfMonthDayHour(const Facts& f) {
    // The branches of M, D and H must all be fire; the branch of pillar Y is free.
    return f.BranchElement(M) == kFire && f.BranchElement(D) == kFire && f.BranchElement(H) == kFire;
}
// The stem of M, D or H controls the year stem, and the year branch is punished.
bool YearStemControlledAndPunished(const Facts& f) {
    // Adding 3 modulo 5 gives the controlling element in the code order water, wood, fire, earth,
    // metal (the order of the k155 labels). Element 0 gives 3 and element 1 gives 4. Rule 155 uses
    // the same offset.
    const int controller = (f.StemElement(Y) + 3) % 5;
    const bool controlled =
        f.StemElement(M) == controller || f.StemElement(D) == controller || f.StemElement(H) == controller;
    // Any punishment code other than -1 on pillar Y counts, plain or triple.
    return controlled && (f.Punish(Y) != -1 || f.TriPunish(Y) != -1);
}
// Each of kOfficer and kSeven must sit on at least one stem of Y, M or H. Rules 64 and 87 both
// call this.
bool OfficerAndSevenInStems(const Facts& f) { return StemTGAmongYMH(f, kOfficer) && StemTGAmongYMH(f, kSeven); }
bool AmongStrongest3(const Facts& f, int e) {
    // ElemRank(4) is the strongest element (rule 188) and ElemRank(0) the weakest (rule 2), so
    // ranks 2 to 4 are the three strongest.
    for (int i = 2; i < 5; ++i)
        if (f.ElemRank(i) == e) return true;
    return false;
}
// Eight characters: stems by element and season, branches by element and season.
template <class Test>
bool AnyCharacter(const Facts& f, Test test) {
    // Tests each pillar's stem, then its branch, each as an (element, season) pair, and returns at
    // the first pair that passes.
    for (int p : kPillars)
        if (test(f.StemElement(p), StemSeason(f, p)) || test(f.BranchElement(p), f.BranchSeason(p))) return true;
    return false;
}

// Rules 49 and 50: one stem of the pair 食神, the other 偏印.
bool EatingAndOwlPair(const Facts& f, const Site& s) {
    // The pair's order does not matter, so the rule fires whichever of the two stems holds 食神.
    return PairIs(f.StemTG(s.first), f.StemTG(s.second), kEating, kOwl);
}
bool BladeRob(const Facts& f, const Site& s) { return Blade(f, s.pillar) && f.StemTG(s.pillar) == kRob; }

// Returns a composer that ignores the chart and yields another rule's bank text, so two rule
// numbers share one sentence yet stay separate in the trace. The view is captured as it is, so its
// characters must outlive the rule; each call below passes a literal.
Rule::Composer SameAs(std::string_view number) {
    return [number](const Facts&, const Site&, const RuleRun& run) { return run.BankText(number); };
}

// Chooses the RuleRun method for a block in WriteHealthSection. List rules ignore the site,
// Pillars rules read s.pillar, and StemPairs rules read s.first and s.second.
enum class Pass { List, Pillars, StemPairs };

// A run of consecutive rules that share one pass. Blocks run in vector order, and that order fixes
// the order of sentences and trace entries.
struct Block {
    Pass pass;
    std::vector<Rule> rules;
};

// Short class tags for the rule tables: N is neutral, F good, U bad.
constexpr RuleClass N = RuleClass::Neutral;
constexpr RuleClass F = RuleClass::Good;
constexpr RuleClass U = RuleClass::Bad;

// Rules are listed in number order. Each entry holds the number, the class, the test and, where
// given, a composer that makes the sentence itself. The generated families 126, 155 and 188 are
// appended to blocks.back(), so they run at the end of the block just built and before the next
// one.
std::vector<Block> MakeBlocks() {
    std::vector<Block> blocks;
    // ---- constitution, elements, ten gods and stars -------------------------------
    blocks.push_back(
        {Pass::List,
         {
             {"1a", N, [](const Facts& f, const Site&) { return L(f) >= 5; }},
             {"1b", N, [](const Facts& f, const Site&) { return L(f) >= 2 && L(f) <= 4; }},
             {"1c", N, [](const Facts& f, const Site&) { return L(f) <= 1; }},
             {"2", N, nullptr,
              [](const Facts& f, const Site&, const RuleRun&) {
                  // ElemRank(0) is the weakest element. Water's code is 0, so it maps to 5 and
                  // lands on the last text of the run from HealthWeakWood to HealthWeakWater; wood
                  // (1) reads HealthWeakWood itself.
                  const int weakest = f.ElemRank(0);
                  const int k = weakest == kWater ? 5 : weakest;
                  return "你八字中" + LoadStr(text_id::HealthWeakWood - 1 + k);
              }},
             {"3", N, [](const Facts& f, const Site&) { return f.ElemRank(4) == (f.ElemRank(3) + 1) % 5; },
              [](const Facts& f, const Site&, const RuleRun&) {
                  // The test fires when the strongest element comes right after the second
                  // strongest in code order, e.g. second strongest water (0) and strongest wood
                  // (1). The text is then chosen by the second strongest, from
                  // HealthStrongWaterWood (0) to HealthStrongMetalWater (4).
                  return LoadStr(text_id::HealthStrongWaterWood + f.ElemRank(3));
              }},
             {"4", F, [](const Facts& f, const Site&) { return T(f, kPeer) >= 3 && UseOrFavGroup(f, gPeers); }},
             {"5", U,
              [](const Facts& f, const Site&) { return S(f, kFire) >= 150 && S(f, kMetal) < 40 && C(f, kMetal) >= 1; }},
             {"6", U,
              [](const Facts& f, const Site&) { return S(f, kWood) >= 150 && S(f, kEarth) < 40 && C(f, kEarth) >= 1; }},
             {"7", U,
              [](const Facts& f, const Site&) { return S(f, kMetal) >= 150 && S(f, kWood) < 40 && C(f, kWood) >= 1; }},
             {"8", U,
              [](const Facts& f, const Site&) { return S(f, kWater) >= 150 && S(f, kFire) < 40 && C(f, kFire) >= 1; }},
             {"9", F, [](const Facts& f, const Site&) { return f.StemPhase(D) == 0; }},
             {"10", F,
              [](const Facts& f, const Site&) {
                  // Rules 10 to 14 pair the nayin element of pillar Y with a set of month
                  // branches. 11 and 12 share 巳, 午, 未, and 14 uses Winter.
                  return Nayin(f, Y) == kWood && MonthIn(f, {bYin, bMao, bChen});
              }},
             {"11", F,
              [](const Facts& f, const Site&) {
                  return Nayin(f, Y) == kFire && MonthIn(f, {bSi, bWu, bWei});
              }},
             {"12", F,
              [](const Facts& f, const Site&) {
                  return Nayin(f, Y) == kEarth && MonthIn(f, {bSi, bWu, bWei});
              }},
             {"13", F,
              [](const Facts& f, const Site&) {
                  return Nayin(f, Y) == kMetal && MonthIn(f, {bShen, bYou, bXu});
              }},
             {"14", F, [](const Facts& f, const Site&) { return Nayin(f, Y) == kWater && Winter(f); }},
             {"15", U, [](const Facts& f, const Site&) { return Winter(f) && S(f, kFire) < 10; }},
             {"16", U,
              [](const Facts& f, const Site&) {
                  // JinShen on either pillar D or pillar H is enough, together with at least one
                  // water character.
                  return (f.Star(D, SpiritStar::JinShen) || f.Star(H, SpiritStar::JinShen)) && C(f, kWater) >= 1;
              }},
         }});
    blocks.push_back(
        {Pass::Pillars,
         {
             {"17", F,
              [](const Facts& f, const Site& s) {
                  // This runs once per pillar, so it can fire at several pillars of one chart.
                  // Rule 19 repeats the test for women only.
                  return Virtue(f, s.pillar) && UseOrFavGroup(f, f.StemGroup(s.pillar));
              }},
             {"18", U, [](const Facts& f, const Site& s) { return f.StemTG(s.pillar) == kSeal && Blade(f, s.pillar); }},
             {"19", F,
              [](const Facts& f, const Site& s) {
                  return f.Female() && Virtue(f, s.pillar) && UseOrFavGroup(f, f.StemGroup(s.pillar));
              }},
         }});
    blocks.push_back(
        {Pass::List,
         {
             {"20", U,
              [](const Facts& f, const Site&) {
                  // The Owl must show on a stem of Y, M or H, and its count over the whole chart
                  // must reach 3.
                  return StemTGAmongYMH(f, kOwl) && T(f, kOwl) >= 3 && UnfOrEneGroup(f, gSeals);
              }},
             {"21", F, [](const Facts& f, const Site&) { return f.StemTG(M) == kSeal && f.StemClass(M) != 1; }},
         }});
    blocks.push_back({Pass::Pillars,
                      {
                          {"22", U,
                           [](const Facts& f, const Site& s) {
                               // Rule 18's test, plus a branch class other than 0 on the same
                               // pillar.
                               return f.StemTG(s.pillar) == kSeal && Blade(f, s.pillar) && f.BranchClass(s.pillar) != 0;
                           }},
                      }});
    blocks.push_back(
        {Pass::List,
         {
             {"23", U, [](const Facts& f, const Site&) { return S(f, kMetal) < 40 && S(f, kWater) < 40; }},
             {"24", F,
              [](const Facts& f, const Site&) {
                  // The stems of all three places outside D must be in the seals group, and the
                  // stem class of H must not be 1.
                  return f.StemGroup(Y) == gSeals && f.StemGroup(M) == gSeals && f.StemGroup(H) == gSeals &&
                         f.StemClass(H) != 1;
              }},
             {"25", U,
              [](const Facts& f, const Site&) {
                  // The peer can sit on the stem or the branch of M. Pillar D needs the blade, a
                  // clash and a punishment of either kind.
                  return (f.StemTG(M) == kPeer || f.BranchTG(M) == kPeer) && Blade(f, D) && f.Clash(D) != -1 &&
                         (f.TriPunish(D) != -1 || f.Punish(D) != -1);
              }},
             {"26", U,
              [](const Facts& f, const Site&) {
                  // Both the stem and the branch of pillar Y must carry the hurting god, and Y's
                  // stem class must not be 0.
                  return f.StemTG(Y) == kHurting && f.BranchTG(Y) == kHurting && f.StemClass(Y) != 0;
              }},
             {"27", U,
              [](const Facts& f, const Site&) {
                  // Needs a 庚 stem and both 寅 and 卯 branches anywhere in the chart.
                  return HasStem(f, sGeng) && HasBranch(f, bYin) && HasBranch(f, bMao);
              }},
             {"28", U, [](const Facts& f, const Site&) { return HasBranch(f, bSi) && HasBranch(f, bShen); }},
             {"29", U,
              [](const Facts& f, const Site&) {
                  return HasStem(f, sGeng) && HasStem(f, sXin) && HasBranch(f, bShen) && HasBranch(f, bYou);
              }},
             {"30", U,
              [](const Facts& f, const Site&) {
                  // Adds and multiplies the raw stem numbers of every pillar. Any 癸 stem (0) makes
                  // the product 0, so such charts never match.
                  int sum = 0, product = 1;
                  for (int p : kPillars) {
                      sum += f.Stem(p);
                      product *= f.Stem(p);
                  }
                  return sum == 22 && product == 672;
              }},
             {"31", U,
              [](const Facts& f, const Site&) {
                  // A sum of 9 with a product of 20 fixes one unordered pair of branch numbers, so
                  // the test holds whichever of D and H carries which.
                  const int a = f.Branch(D), b = f.Branch(H);
                  return a + b == 9 && a * b == 20;
              }},
             {"32", U, [](const Facts& f, const Site&) { return T(f, kOwl) >= 3; }},
             {"33", U,
              [](const Facts& f, const Site&) {
                  return HasStem(f, sWu) && HasStem(f, sJi) && HasBranch(f, bYin) && HasBranch(f, bMao);
              }},
             {"34", U,
              [](const Facts& f, const Site&) {
                  // Gathers the ten gods of D's branch and of H's stem and branch; both the
                  // officer and the seven must occur among them.
                  const std::array<int, 3> gods{f.BranchTG(D), f.StemTG(H), f.BranchTG(H)};
                  bool officer = false, seven = false;
                  for (int g : gods) {
                      officer = officer || g == kOfficer;
                      seven = seven || g == kSeven;
                  }
                  return officer && seven && UnfOrEneGroup(f, gPower);
              }},
             {"35", U,
              [](const Facts& f, const Site&) { return L(f) <= 1 && GS(f, gOutput) >= 90 && G(f, gOutput) >= 3; }},
             {"36", U, [](const Facts& f, const Site&) { return C(f, kFire) >= 3 && UnfOrEneElem(f, kFire); }},
             {"37", U, [](const Facts& f, const Site&) { return NBlades(f) >= 3; }},
             {"38", U, [](const Facts& f, const Site&) { return T(f, kHurting) >= 3 && UnfOrEneGroup(f, gOutput); }},
         }});
    blocks.push_back({Pass::Pillars,
                      {
                          {"39", U, [](const Facts& f, const Site& s) { return f.Female() && f.Clash(s.pillar) == 4; }},
                      }});
    blocks.push_back(
        {Pass::List,
         {
             {"40", U,
              [](const Facts& f, const Site&) {
                  // Counts the pillars whose branch is 亥 or 子.
                  return CountPillars(f, [&](int p) { return f.Branch(p) == bHai || f.Branch(p) == bZi; }) >= 2;
              }},
             {"41", U,
              [](const Facts& f, const Site&) {
                  // A pillar counts with plain punishment code 1 or with any triple punishment.
                  return CountPillars(f, [&](int p) { return f.Punish(p) == 1 || f.TriPunish(p) != -1; }) >= 3;
              }},
             {"42", U,
              [](const Facts& f, const Site&) { return L(f) >= 4 && GS(f, gWealth) >= 90 && GS(f, gPower) >= 90; }},
             {"43", U, [](const Facts& f, const Site&) { return f.BranchTG(D) == kOwl || TS(f, kOwl) >= 90; }},
             {"44", U,
              [](const Facts& f, const Site&) {
                  return (f.DayStem() == sGeng || f.DayStem() == sXin) && S(f, kWater) >= 150;
              }},
             {"45", U,
              [](const Facts& f, const Site&) {
                  // A 甲 day master with four or more fire characters, and fire in an unfavourable
                  // or enemy role.
                  return f.DayStem() == sJia && C(f, kFire) >= 4 && UnfOrEneElem(f, kFire);
              }},
             {"46", U,
              [](const Facts& f, const Site&) {
                  return (HasStem(f, sBing) || HasStem(f, sDing)) && S(f, kFire) >= 150 && UnfOrEneElem(f, kFire);
              }},
             {"47", U, [](const Facts& f, const Site&) { return f.Female() && NBlades(f) >= 2; }},
             {"48", U,
              [](const Facts& f, const Site&) {
                  // Needs at least three pillars with a 丁 stem or a 午 branch (a pillar with both
                  // counts once), plus a 未 branch somewhere.
                  return CountPillars(f, [&](int p) { return f.Stem(p) == sDing || f.Branch(p) == bWu; }) >= 3 &&
                         HasBranch(f, bWei);
              }},
         }});
    // Each rule runs once for every stem pair the pass offers. 50 is 49 for women only, and 51
    // needs both stems Owl with an Owl score of at least 90.
    blocks.push_back({Pass::StemPairs,
                      {
                          {"49", U, EatingAndOwlPair},
                          {"50", U, [](const Facts& f, const Site& s) { return EatingAndOwlPair(f, s) && f.Female(); }},
                          {"51", U,
                           [](const Facts& f, const Site& s) {
                               return f.StemTG(s.first) == kOwl && f.StemTG(s.second) == kOwl && TS(f, kOwl) >= 90;
                           }},
                      }});
    // Per-pillar tests on the stem god of a blade pillar: 52 wants seven, 53 rob, and 54 rob with
    // no wealth-group character anywhere.
    blocks.push_back(
        {Pass::Pillars,
         {
             {"52", U,
              [](const Facts& f, const Site& s) { return Blade(f, s.pillar) && f.StemTG(s.pillar) == kSeven; }},
             {"53", U, BladeRob},
             {"54", U, [](const Facts& f, const Site& s) { return BladeRob(f, s) && G(f, gWealth) == 0; }},
         }});
    // Rules 55 and 60 test the branch product and sum with 亥 counted as 12.
    blocks.push_back(
        {Pass::List,
         {
             {"55", U, [](const Facts& f, const Site&) { return BranchProduct12(f) == 504 && BranchSum12(f) == 26; }},
             {"56", U,
              [](const Facts& f, const Site&) { return f.Female() && f.StemTG(Y) == kHurting && f.StemClass(Y) == 1; }},
             {"57", U,
              [](const Facts& f, const Site&) {
                  // A pillar is hooked with GouSha or JiaoSha and branch class 1; only D and H are
                  // tried.
                  const auto hooked = [&](int p) {
                      return (f.Star(p, SpiritStar::GouSha) || f.Star(p, SpiritStar::JiaoSha)) && f.BranchClass(p) == 1;
                  };
                  return f.Female() && (hooked(D) || hooked(H));
              }},
             {"58", U,
              [](const Facts& f, const Site&) {
                  return StemTGAmongYMH(f, kSeven) && TS(f, kSeven) < 30 && GS(f, gOutput) >= 150;
              }},
             {"59", U,
              [](const Facts& f, const Site&) { return AnyPillar(f, [&](int p) { return f.TriPunish(p) != -1; }); }},
             {"60", U, [](const Facts& f, const Site&) { return BranchProduct12(f) == 880 && BranchSum12(f) == 26; }},
             {"61", U,
              [](const Facts& f, const Site&) {
                  // As in rule 31, a sum of 12 with a product of 27 fixes one unordered pair, here
                  // for pillars Y and M.
                  const int a = f.Branch(Y), b = f.Branch(M);
                  return a + b == 12 && a * b == 27;
              }},
             {"62", U, [](const Facts& f, const Site&) { return f.Clash(D) == 4; }},
             {"63", U, [](const Facts& f, const Site&) { return f.BranchTG(D) == kHurting && f.BranchClass(D) == 1; }},
             // ---- scars, women, limbs and body ------------------------------------------
             {"64", U, [](const Facts& f, const Site&) { return OfficerAndSevenInStems(f); }},
             {"65", U,
              [](const Facts& f, const Site&) { return BranchTGAmongAll(f, kOfficer) && BranchTGAmongAll(f, kSeven); }},
             {"66", U,
              [](const Facts& f, const Site&) {
                  // The year branch mod 4 picks the entry. A year branch of 5 gives 5 % 4 = 1, so
                  // the hour branch must be 丑; branches 1, 5 and 9 share that entry.
                  static constexpr std::array<int, 4> kSet{bZi, bChou, bWu, bWei};
                  return f.Branch(H) == kSet[static_cast<size_t>(f.Branch(Y) % 4)];
              }},
             {"67", U, [](const Facts& f, const Site&) { return f.Female() && Blade(f, D); }},
             {"68", U, [](const Facts& f, const Site&) { return f.Female() && Blade(f, H); }},
             {"69", U, [](const Facts& f, const Site&) { return f.Female() && f.Branch(H) == (f.Branch(D) + 6) % 12; }},
             {"70", U, [](const Facts& f, const Site&) { return HasBranch(f, bShen) && HasBranch(f, bSi); }},
             {"71", U, [](const Facts& f, const Site&) { return HasBranch(f, bChen) && HasBranch(f, bMao); }},
             {"72", U,
              [](const Facts& f, const Site&) { return AnyPillar(f, [&](int p) { return f.TriPunish(p) == 2; }); }},
             {"73", U, [](const Facts& f, const Site&) { return HasPillar(f, 16) && HasPillar(f, 46); }},
             {"74", U, [](const Facts& f, const Site&) { return HasPillar(f, 33) && HasPillar(f, 27); }},
             {"75", U, [](const Facts& f, const Site&) { return HasStem(f, sGui) && HasStem(f, sDing); }},
             {"76", U,
              [](const Facts& f, const Site&) { return AnyPillar(f, [&](int p) { return f.TriPunish(p) >= 2; }); }},
             {"77", U,
              [](const Facts& f, const Site&) {
                  return (f.Stem(Y) == sBing || f.Stem(Y) == sDing) && (f.DayStem() == sRen || f.DayStem() == sGui);
              }},
             {"78", U,
              [](const Facts& f, const Site&) { return AnyPillar(f, [&](int p) { return f.Clash(p) == 1; }); }},
             {"79", U, [](const Facts& f, const Site&) { return f.Female() && f.StemTG(H) == kOwl && Blade(f, H); }},
             {"80", U,
              [](const Facts& f, const Site&) {
                  // Two neighbouring pillars are at war when their stems are one fire and one
                  // metal, in either order. Only Y–M, M–D and D–H are checked.
                  const auto war = [&](int a, int b) {
                      return PairIs(f.StemElement(a), f.StemElement(b), kFire, kMetal);
                  };
                  // Also needs the M, D and H branches all fire, and no water stem on any pillar.
                  return FireBranchesOfMonthDayHour(f) && (war(Y, M) || war(M, D) || war(D, H)) &&
                         !AnyStemElement(f, kWater);
              }},
             {"81", U,
              [](const Facts& f, const Site&) {
                  // Only pillars Y, M and D are scanned for plain punishment 1 and for a wood
                  // stem.
                  const std::array<int, 3> places{Y, M, D};
                  bool punished = false, wood = false;
                  for (int p : places) {
                      punished = punished || f.Punish(p) == 1;
                      wood = wood || f.StemElement(p) == kWood;
                  }
                  // Needs water at 150 or more, one of those punishments, and no wood stem among
                  // the three.
                  return S(f, kWater) >= 150 && punished && !wood;
              }},
             {"82", U, [](const Facts& f, const Site&) { return MetalAndWaterBranches(f); }},
             {"83", U, [](const Facts& f, const Site&) { return S(f, kEarth) >= 300; }},
             {"84", U, [](const Facts& f, const Site&) { return f.BranchGroup(D) == gOutput && f.Clash(D) != -1; }},
             {"85", U, [](const Facts& f, const Site&) { return G(f, gWealth) == 0; }},
             {"86", U,
              [](const Facts& f, const Site&) { return f.Female() && UseOrFavElem(f, kWater) && S(f, kWater) <= 30; }},
             {"87", U, [](const Facts& f, const Site&) { return OfficerAndSevenInStems(f); }},
             {"88", U,
              [](const Facts& f, const Site&) {
                  // Stem route: a hurting god together with an officer or a seven among the stems
                  // of Y, M and H.
                  const bool stems =
                      StemTGAmongYMH(f, kHurting) && (StemTGAmongYMH(f, kOfficer) || StemTGAmongYMH(f, kSeven));
                  // Branch route: a power-group branch that is clashed or has triple punishment
                  // code 2 or more.
                  return stems || AnyPillar(f, [&](int p) {
                             return f.BranchGroup(p) == gPower && (f.Clash(p) != -1 || f.TriPunish(p) >= 2);
                         });
              }},
             {"89", U,
              [](const Facts& f, const Site&) {
                  return HasStem(f, sGeng) && HasBranch(f, bYin) && HasBranch(f, bMao);
              }},
             {"90", U,
              [](const Facts& f, const Site&) {
                  return HasStem(f, sGeng) && HasStem(f, sXin) && HasBranch(f, bShen) && HasBranch(f, bYou);
              }},
             {"91", U,
              [](const Facts& f, const Site&) {
                  // There are three routes: metal and fire stems together, water over fire by more
                  // than 200, or earth over water by more than 200.
                  return ((HasStem(f, sGeng) || HasStem(f, sXin)) && (HasStem(f, sBing) || HasStem(f, sDing))) ||
                         S(f, kWater) - S(f, kFire) > 200 || S(f, kEarth) - S(f, kWater) > 200;
              }},
             {"92", U,
              [](const Facts& f, const Site&) {
                  // A 巳 or 午 month alone fires this rule.
                  return CountPillars(f, [&](int p) { return f.BranchElement(p) == kEarth; }) >= 3 ||
                         (f.StemElement(D) == kEarth && C(f, kFire) >= 3 && S(f, kFire) >= 200 && S(f, kWater) < 50) ||
                         MonthIn(f, {bSi, bWu});
              }},
             {"93", U,
              [](const Facts& f, const Site&) {
                  // Any one of four routes fires it; the first is simply the output group holding
                  // the useful or favourable role.
                  return UseOrFavGroup(f, gOutput) || TS(f, kEating) > 150 ||
                         (f.StemComb(D) != -1 && TS(f, kSeal) > 150) || (f.DayStem() == sGui && L(f) >= 4);
              }},
             {"94", U,
              [](const Facts& f, const Site&) {
                  // Counts pillars by nayin element and fires on two water or two fire.
                  return CountPillars(f, [&](int p) { return Nayin(f, p) == kWater; }) >= 2 ||
                         CountPillars(f, [&](int p) { return Nayin(f, p) == kFire; }) >= 2;
              }},
             {"95", U,
              [](const Facts& f, const Site&) {
                  return CountPillars(f, [&](int p) { return Nayin(f, p) == kEarth; }) >= 2 ||
                         CountPillars(f, [&](int p) { return Nayin(f, p) == kMetal; }) >= 2;
              }},
             {"96", U,
              [](const Facts& f, const Site&) {
                  // Three routes: strong seals alone, strong power with a grade of 2 or less, or
                  // strong peers with output under 50.
                  return GS(f, gSeals) >= 250 || (L(f) <= 2 && GS(f, gPower) >= 250) ||
                         (GS(f, gPeers) >= 250 && GS(f, gOutput) < 50);
              }},
             {"97", U,
              [](const Facts& f, const Site&) {
                  // Five independent routes; any one of them fires rule 97, whose bank text rule
                  // 98 also uses.
                  const int day = Pillar(f, D);
                  const bool drinkingDay = day == 15 || day == 45 || day == 1 || day == 31;
                  const bool rooster = HasBranch(f, bYou) && (HasBranch(f, bHai) || HasBranch(f, bZi));
                  const bool peach = AnyPillar(f, [&](int p) {
                      return f.Star(p, SpiritStar::TaoHua) && (f.Six(p) != -1 || f.Trine(p) != -1 || f.Half(p) != -1);
                  });
                  // GrowthPhaseOf gives the day stem's phase at the month branch, and phase 1
                  // counts.
                  const bool bath = GrowthPhaseOf(f.DayStem(), f.Branch(M)) == 1;
                  // Water must be useful or favourable and show either on a stem or through a 未 or
                  // 戌 branch.
                  const bool water =
                      UseOrFavElem(f, kWater) && (AnyStemElement(f, kWater) || HasBranch(f, bWei) || HasBranch(f, bXu));
                  return drinkingDay || rooster || peach || bath || water;
              }},
             {"98", U, [](const Facts& f, const Site&) { return f.Star(D, SpiritStar::LuShen); }, SameAs("97")},
             {"99", U,
              [](const Facts& f, const Site&) {
                  return (S(f, kWood) >= 150 && S(f, kWater) < 30) || (S(f, kWater) >= 150 && S(f, kMetal) < 30);
              }},
             // ---- women only ----------------------------------------------------------------
             {"100", U, [](const Facts& f, const Site&) { return f.Female() && S(f, kFire) < 40; }},
             {"101", U,
              [](const Facts& f, const Site&) {
                  // A woman with a water day stem in a winter month whose peers group is
                  // unfavourable or enemy.
                  return f.Female() && f.StemElement(D) == kWater && Winter(f) && UnfOrEneGroup(f, gPeers);
              }},
             {"102", U,
              [](const Facts& f, const Site&) { return f.Female() && PS(f, sGui) < 30 && PS(f, sDing) < 30; }},
             {"103", U,
              [](const Facts& f, const Site&) { return f.Female() && PS(f, sGui) < 30 && PS(f, sDing) > 120; }},
             {"104", U, [](const Facts& f, const Site&) { return f.Female() && GS(f, gWealth) < 40; }},
             {"105", U, [](const Facts& f, const Site&) { return f.Female() && (f.Harm(D) == 1 || f.Harm(H) == 1); }},
             // ---- stones, stomach, skin and 伤官 -----------------------------------------
             {"106", U, [](const Facts& f, const Site&) { return !HasStem(f, sXin) && HasBranch(f, bChou); }},
             {"107", U,
              [](const Facts& f, const Site&) {
                  // One 午 branch in season 0 or 1 and one 甲 stem in season 2 or more, each on any
                  // pillar.
                  return AnyPillar(f, [&](int p) { return f.Branch(p) == bWu && f.BranchSeason(p) <= 1; }) &&
                         AnyPillar(f, [&](int p) { return f.Stem(p) == sJia && StemSeason(f, p) >= 2; });
              }},
             {"108", U, [](const Facts& f, const Site&) { return PS(f, sRen) < 20 && S(f, kMetal) >= 150; }},
             {"109", U, [](const Facts& f, const Site&) { return PS(f, sGui) < 20 && S(f, kMetal) >= 150; }},
             {"110", U, [](const Facts& f, const Site&) { return L(f) <= 2 && GS(f, gOutput) >= 150; }},
             {"111", U,
              [](const Facts& f, const Site&) { return f.StemGroup(M) == gPower || f.BranchGroup(M) == gPower; }},
             {"112", U,
              [](const Facts& f, const Site&) { return AnyPillar(f, [&](int p) { return f.Clash(p) == 5; }); }},
             {"113", U, [](const Facts& f, const Site&) { return S(f, kWood) >= 150 && S(f, kEarth) < 30; }},
             {"114", U, [](const Facts& f, const Site&) { return S(f, kWood) >= 150 && S(f, kWater) >= 150; }},
             {"115", U, [](const Facts& f, const Site&) { return C(f, kMetal) >= 3 && C(f, kEarth) <= 1; }},
             {"116", U, [](const Facts& f, const Site&) { return C(f, kWater) >= 3 && Winter(f); }},
             {"117", U,
              [](const Facts& f, const Site&) { return S(f, kEarth) < 50 && S(f, kFire) < 50 && C(f, kWater) >= 3; }},
             {"118", U, [](const Facts& f, const Site&) { return Pillar(f, Y) == 13 && DayOrHour(f, 8); }},
             {"119", U, [](const Facts& f, const Site&) { return S(f, kWood) >= 180 && Winter(f); }},
             {"120", U,
              [](const Facts& f, const Site&) {
                  return S(f, kMetal) >= 150 && S(f, kWood) >= 150 && S(f, kFire) <= 30 && S(f, kEarth) <= 30;
              }},
             {"121", U,
              [](const Facts& f, const Site&) {
                  // A season of 0 or 1 counts as strong. The last two calls hold whenever at least
                  // one character is not a strong fire one (or, for the last, not a strong earth
                  // one).
                  const auto strong = [](int season) { return season <= 1; };
                  return AnyCharacter(f, [&](int e, int s) { return e == kMetal && strong(s); }) &&
                         AnyCharacter(f, [&](int e, int s) { return e == kWood && strong(s); }) &&
                         AnyCharacter(f, [&](int e, int s) { return !(e == kFire && strong(s)); }) &&
                         AnyCharacter(f, [&](int e, int s) { return !(e == kEarth && strong(s)); });
              }},
             {"122", U, [](const Facts& f, const Site&) { return S(f, kFire) >= 150 && S(f, kEarth) <= 50; }},
             {"123", U,
              [](const Facts& f, const Site&) {
                  // A 己 stem with stem-combination code 1 on any pillar, and earth in the useful
                  // or favourable role.
                  return AnyPillar(f, [&](int p) { return f.Stem(p) == sJi && f.StemComb(p) == 1; }) &&
                         UseOrFavElem(f, kEarth);
              }},
             {"124", U,
              [](const Facts& f, const Site&) {
                  return S(f, kFire) >= 150 && S(f, kWood) <= 50 && MonthIn(f, {bSi, bWu});
              }},
             {"125", U, [](const Facts& f, const Site&) { return S(f, kFire) >= 150 && S(f, kEarth) <= 50; }},
         }});
    // Rule 126: one sentence by the 伤官 stem, men only.
    static constexpr std::array<std::string_view, 10> k126{"126癸", "126甲", "126乙", "126丙", "126丁",
                                                           "126戊", "126己", "126庚", "126辛", "126壬"};
    // There is one rule per stem, named by the k126 labels, whose order follows the stem numbers
    // (癸 = 0). Each lambda captures its stem, and HurtingOfficerStem gives a single stem, so at
    // most one of the ten fires for a man.
    for (int stem = 0; stem < 10; ++stem)
        blocks.back().rules.push_back({k126[static_cast<size_t>(stem)], N, [stem](const Facts& f, const Site&) {
                                           return f.Male() && HurtingOfficerStem(f.DayStem()) == stem;
                                       }});
    // Rule 127 has no gender test; it fires whenever the element of that same stem is earth.
    blocks.back().rules.push_back({"127", N, [](const Facts& f, const Site&) {
                                       return StemElementOf(HurtingOfficerStem(f.DayStem())) == kEarth;
                                   }});
    // Rules 128 to 133 mostly pair a very strong element (a score of 180 or more, or three earth
    // characters) with fire or earth that is weak.
    blocks.push_back(
        {Pass::List,
         {
             // ---- organs and injuries -------------------------------------------------------
             {"128", U, [](const Facts& f, const Site&) { return S(f, kWater) >= 180 && S(f, kFire) < 40; }},
             {"129", U, [](const Facts& f, const Site&) { return S(f, kEarth) >= 180 && S(f, kFire) < 40; }},
             {"130", U, [](const Facts& f, const Site&) { return S(f, kWood) >= 180 && S(f, kFire) < 40; }},
             {"131", U, [](const Facts& f, const Site&) { return S(f, kFire) >= 180 && S(f, kEarth) < 20; }},
             {"132", U, [](const Facts& f, const Site&) { return S(f, kWater) >= 180 || S(f, kFire) >= 180; }},
             {"133", U, [](const Facts& f, const Site&) { return C(f, kEarth) >= 3 && S(f, kFire) < 40; }},
             {"134", U, [](const Facts& f, const Site&) { return Pillar(f, D) == 7 && Pillar(f, H) == 18; }},
             {"135", U, [](const Facts& f, const Site&) { return DayOrHour(f, 27) || DayOrHour(f, 28); }},
             {"136", U, [](const Facts& f, const Site&) { return DayOrHour(f, 22); }},
             {"137", U, [](const Facts& f, const Site&) { return f.DayStem() == sBing && L(f) <= 1 && Winter(f); }},
             {"138", U, [](const Facts& f, const Site&) { return f.DayStem() == sGeng && L(f) <= 2 && Winter(f); }},
             {"139", U,
              [](const Facts& f, const Site&) {
                  return S(f, kMetal) >= 150 && S(f, kFire) >= 150 && MonthIn(f, {bSi, bWu, bWei});
              }},
             {"140", U,
              [](const Facts& f, const Site&) { return S(f, kWood) >= 250 || (S(f, kWood) > 0 && S(f, kWood) < 30); }},
             {"141", U, [](const Facts& f, const Site&) { return DayOrHour(f, 21) || DayOrHour(f, 22); }},
             {"142", U, [](const Facts& f, const Site&) { return DayOrHour(f, 28) || DayOrHour(f, 16); }},
             {"143", U,
              [](const Facts& f, const Site&) {
                  // Trine(p) is compared with an element code: a fire trine on any pillar, plus a
                  // 庚 stem.
                  return AnyPillar(f, [&](int p) { return f.Trine(p) == kFire; }) && HasStem(f, sGeng);
              }},
             {"144", U,
              [](const Facts& f, const Site&) {
                  return f.StemElement(D) == kWood && (HasStem(f, sGeng) || HasStem(f, sXin));
              }},
             {"145", U, [](const Facts& f, const Site&) { return L(f) <= 2 && GS(f, gOutput) >= 100; }},
             {"146", U, [](const Facts& f, const Site&) { return NBlades(f) >= 3; }},
             {"147", U, [](const Facts& f, const Site&) { return YearStemControlledAndPunished(f); }},
             {"148", U,
              [](const Facts& f, const Site&) { return T(f, kSeven) == 1 && G(f, gWealth) >= 3 && C(f, kFire) == 2; }},
             {"149", U,
              [](const Facts& f, const Site&) {
                  // The seven god on M's stem, D's branch or H's stem, with power strength of at
                  // least 120.
                  return (f.StemTG(M) == kSeven || f.BranchTG(D) == kSeven || f.StemTG(H) == kSeven) &&
                         GS(f, gPower) >= 120;
              }},
             {"150", U,
              [](const Facts& f, const Site&) { return NBlades(f) >= 1 && T(f, kSeven) >= 1 && T(f, kHurting) >= 1; }},
             {"151", U,
              [](const Facts& f, const Site&) { return StemTGAmongYMH(f, kHurting) && GS(f, gOutput) > 150; }},
             {"152", U,
              [](const Facts& f, const Site&) {
                  return G(f, gSeals) == 0 && StemTGAmongYMH(f, kHurting) && StemTGAmongYMH(f, kSeven);
              }},
             {"153", U, [](const Facts& f, const Site&) { return C(f, kFire) >= 4; }},
             {"154", U, [](const Facts& f, const Site&) { return f.DayStem() == sGeng && Winter(f); }},
         }});
    // Rule 155: the element that controls the day master is too strong; one
    // sentence by the day master's element.
    static constexpr std::array<std::string_view, 5> k155{"155水", "155木", "155火", "155土", "155金"};
    // Element e's controller is (e + 3) % 5, as in YearStemControlledAndPunished. A wood day
    // master (1) fires 155木 when metal (4) scores 180 or more. The day element is one value, so at
    // most one of the five fires.
    for (int e = 0; e < 5; ++e)
        blocks.back().rules.push_back({k155[static_cast<size_t>(e)], U, [e](const Facts& f, const Site&) {
                                           return f.StemElement(D) == e && S(f, (e + 3) % 5) >= 180;
                                       }});
    blocks.push_back(
        {Pass::List,
         {
             {"156", U,
              [](const Facts& f, const Site&) {
                  // A woman with some clashed pillar whose branch god is hurting.
                  return f.Female() &&
                         AnyPillar(f, [&](int p) { return f.Clash(p) != -1 && f.BranchTG(p) == kHurting; });
              }},
             {"157", U,
              [](const Facts& f, const Site&) {
                  return f.Male() && (HasStem(f, sGeng) || HasStem(f, sXin)) && C(f, kWater) <= 1 && C(f, kWood) <= 1;
              }},
             // ---- the second list ---------------------------------------------------------
             {"158", U, [](const Facts& f, const Site&) { return HasBranch(f, bZi) && HasBranch(f, bWu); },
              SameAs("78")},
             {"159", U,
              [](const Facts& f, const Site&) {
                  // CH counts metal among hidden stems, unlike C.
                  return f.StemElement(D) == kWater && S(f, kWater) >= 80 && S(f, kMetal) >= 80 && CH(f, kMetal) >= 3;
              }},
             {"160", U, [](const Facts& f, const Site&) { return f.Female() && f.StemTG(H) == kOwl && Blade(f, H); }},
             {"161", U,
              [](const Facts& f, const Site&) {
                  return f.DayStem() == sDing && f.Branch(M) == bWu && C(f, kWater) == 0;
              }},
             {"162", N,
              [](const Facts& f, const Site&) {
                  // Rule 162 is neutral although the rules around it are bad.
                  return MonthIn(f, {bSi, bWu, bWei}) && C(f, kEarth) >= 3 && C(f, kWater) <= 1 && CH(f, kFire) <= 2;
              }},
             {"163", U,
              [](const Facts& f, const Site&) {
                  return AnyPillar(f, [&](int p) {
                      // Fires when any pillar's plain punishment code is one of the four listed.
                      const int code = f.Punish(p);
                      return code == 0 || code == 5 || code == 7 || code == 10;
                  });
              }},
             {"164", U,
              [](const Facts& f, const Site&) {
                  // A clash code 5 anywhere, or cycle number 53 or 23 on two or more pillars.
                  return AnyPillar(f, [&](int p) { return f.Clash(p) == 5; }) || NPillar(f, 53) >= 2 ||
                         NPillar(f, 23) >= 2;
              }},
             {"165", U,
              [](const Facts& f, const Site&) {
                  // Uses the same fire-branch test as rule 80, but asks for any metal character
                  // instead of warring stems.
                  return !AnyStemElement(f, kWater) && FireBranchesOfMonthDayHour(f) && C(f, kMetal) >= 1;
              }},
             {"166", U,
              [](const Facts& f, const Site&) {
                  return S(f, kWater) >= 80 && AnyPillar(f, [&](int p) { return f.Punish(p) == 1; }) &&
                         !AnyStemElement(f, kWood);
              }},
             {"167", U, [](const Facts& f, const Site&) { return MetalAndWaterBranches(f) && Winter(f); }},
             {"168", U, [](const Facts& f, const Site&) { return S(f, kEarth) >= 150 && C(f, kEarth) >= 3; }},
             {"169", U, [](const Facts& f, const Site&) { return f.BranchGroup(D) == gOutput && f.Clash(D) != -1; }},
             {"170", U, [](const Facts& f, const Site&) { return G(f, gWealth) == 0; }, SameAs("85")},
             {"171", U, [](const Facts& f, const Site&) { return Blade(f, H); }},
             {"172", F,
              [](const Facts& f, const Site&) {
                  // Both virtue stars must appear somewhere in the chart, not necessarily on one
                  // pillar.
                  return f.Female() && f.AnyStar(SpiritStar::TianDe) && f.AnyStar(SpiritStar::YueDe);
              }},
             {"173", U,
              [](const Facts& f, const Site&) {
                  return f.Stem(Y) == sBing && (f.StemElement(D) == kWater || f.StemElement(H) == kWater) &&
                         S(f, kWater) >= 100 && S(f, kFire) < 30;
              }},
             {"174", U,
              [](const Facts& f, const Site&) {
                  return f.StemElement(Y) == kWood && (f.StemElement(D) == kMetal || f.StemElement(H) == kMetal) &&
                         S(f, kMetal) >= 80;
              }},
             {"175", U, [](const Facts& f, const Site&) { return YearStemControlledAndPunished(f); }},
         }});
    blocks.push_back({Pass::Pillars,
                      {
                          {"176", U,
                           [](const Facts& f, const Site& s) {
                               // Compares each blade pillar's branch with the month branch through
                               // BranchClash rather than the stored Clash; for pillar M itself the
                               // branch is compared with itself.
                               return Blade(f, s.pillar) && BranchClash(f.Branch(s.pillar), f.Branch(M)) != -1;
                           }},
                      }});
    blocks.push_back(
        {Pass::List,
         {
             {"177", U, [](const Facts& f, const Site&) { return HasPillar(f, 16) || HasPillar(f, 46); }},
             {"178", U,
              [](const Facts& f, const Site&) {
                  return (f.Branch(Y) == bShen || f.Branch(M) == bShen) && DayOrHour(f, 27);
              }},
             {"179", U, [](const Facts& f, const Site&) { return f.Stem(Y) == sJia && f.StemTG(Y) == kHurting; }},
             {"180", U, [](const Facts& f, const Site&) { return f.Stem(Y) == sBing && f.StemTG(Y) == kHurting; }},
             {"181", U, [](const Facts& f, const Site&) { return NBlades(f) == 4; }},
             {"182", U,
              [](const Facts& f, const Site&) {
                  return f.StemTG(M) == kHurting && f.StemClass(M) == 1 && GS(f, gOutput) > 80 &&
                         S(f, kFire) < S(f, kWater);
              }},
             {"183", U,
              [](const Facts& f, const Site&) {
                  // Stem route: a seven on M's stem with hurting on the stems of both Y and H.
                  const bool stems = f.StemTG(M) == kSeven && f.StemTG(Y) == kHurting && f.StemTG(H) == kHurting;
                  const auto flanked = [&](int p) {
                      // Branch route: a seven on pillar p's branch with hurting on the branches of
                      // p − 1 and p + 1; it is called for M and D.
                      return f.BranchTG(p) == kSeven && f.BranchTG(p - 1) == kHurting && f.BranchTG(p + 1) == kHurting;
                  };
                  return (stems || flanked(M) || flanked(D)) && UnfOrEneGroup(f, gOutput);
              }},
             {"184", U,
              [](const Facts& f, const Site&) {
                  // The two gods can be either way round, on the stems or on the branches of M and
                  // H.
                  return (PairIs(f.StemTG(M), f.StemTG(H), kHurting, kSeven) ||
                          PairIs(f.BranchTG(M), f.BranchTG(H), kHurting, kSeven)) &&
                         (UnfOrEneGroup(f, gOutput) || UnfOrEneGroup(f, gPower));
              }},
             {"185", U,
              [](const Facts& f, const Site&) {
                  return (PairIs(f.StemTG(M), f.StemTG(H), kOwl, kEating) ||
                          PairIs(f.BranchTG(M), f.BranchTG(H), kOwl, kEating)) &&
                         (UnfOrEneGroup(f, gOutput) || UnfOrEneGroup(f, gSeals));
              }},
             {"186", U,
              [](const Facts& f, const Site&) { return AmongStrongest3(f, kWood) && AmongStrongest3(f, kEarth); }},
             {"187", U,
              [](const Facts& f, const Site&) { return AmongStrongest3(f, kWood) && AmongStrongest3(f, kMetal); }},
         }});
    // Rule 188: the strongest element drains or controls the day master; one
    // sentence by that element.
    static constexpr std::array<std::string_view, 5> k188{"188水", "188木", "188火", "188土", "188金"};
    // d is how far e lies after the day element in code order, kept in 0..4 by FloorMod, and 1 or
    // 3 fires. With a water day master (0), strongest wood (1) gives d = 1 and strongest earth (3)
    // gives d = 3, while fire gives 2 and does not fire.
    for (int e = 0; e < 5; ++e)
        blocks.back().rules.push_back({k188[static_cast<size_t>(e)], U, [e](const Facts& f, const Site&) {
                                           const int d = FloorMod(e - f.StemElement(D), 5);
                                           return f.ElemRank(4) == e && (d == 1 || d == 3);
                                       }});
    blocks.push_back(
        {Pass::List,
         {
             {"189", U, [](const Facts& f, const Site&) { return Pillar(f, Y) == 45 && DayOrHour(f, 22); }},
             {"190", U, [](const Facts& f, const Site&) { return Pillar(f, Y) == 5 && DayOrHour(f, 10); }},
             {"191", U, [](const Facts& f, const Site&) { return Pillar(f, D) == 7 && Pillar(f, H) == 18; }},
             {"192", U, [](const Facts& f, const Site&) { return Pillar(f, D) == 22 && Pillar(f, H) == 21; }},
             {"193", U,
              [](const Facts& f, const Site&) {
                  // later asks whether nayin element e appears on M, D or H.
                  const auto later = [&](int e) { return Nayin(f, M) == e || Nayin(f, D) == e || Nayin(f, H) == e; };
                  const bool nayin =
                      (Nayin(f, Y) == kEarth && later(kWater)) || (Nayin(f, Y) == kWater && later(kEarth));
                  return nayin && (f.BranchElement(D) == kWood || f.BranchElement(H) == kWood);
              }},
             {"194", U, [](const Facts& f, const Site&) { return HasStem(f, sDing) && HasStem(f, sGui); }},
             {"195", U, [](const Facts& f, const Site&) { return S(f, kWater) >= 100 && C(f, kEarth) <= 1; }},
             {"196", U,
              [](const Facts& f, const Site&) {
                  return HasBranch(f, bChou) && HasBranch(f, bChen) && C(f, kWater) >= 3 && S(f, kWater) >= 80;
              }},
             {"197", U, [](const Facts& f, const Site&) { return S(f, kWater) < 30 && S(f, kMetal) >= 80; }},
             {"198", U, [](const Facts& f, const Site&) { return S(f, kWood) < 15 || S(f, kWood) >= 110; }},
         }});
    return blocks;
}

// Built once on first use and shared by every later call.
const std::vector<Block>& Blocks() {
    static const std::vector<Block> blocks = MakeBlocks();
    return blocks;
}

const std::vector<Rule>& AllRules() {
    // Flattens the blocks in run order and adds 199 last. Rule 199 sits outside every block
    // because WriteHealthSection adds its sentence itself, and its composer here yields an empty
    // string.
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> all;
        for (const Block& block : Blocks()) all.insert(all.end(), block.rules.begin(), block.rules.end());
        all.push_back({"199", U, nullptr, [](const Facts&, const Site&, const RuleRun&) { return std::string(); }});
        return all;
    }();
    return rules;
}

// Each rule with no sentence of its own gets the bank key of its number in brackets, e.g. [17].
std::vector<std::string> BankSectionKeys() {
    std::vector<std::string> keys;
    for (const Rule& rule : AllRules())
        if (!rule.sentence) keys.push_back("[" + std::string(rule.number) + "]");
    return keys;
}

}  // namespace

// Declares the texts this section reads: the two string-id runs that rules 2 and 3 index into, and
// the bank sections named by BankSectionKeys.
QORVEL_TEXT_USES(kHealthTexts, StringIds(text_id::HealthWeakWood, text_id::HealthWeakWater),
                 StringIds(text_id::HealthStrongWaterWood, text_id::HealthStrongMetalWater),
                 ResourceSections(std::string(kHealthBank), BankSectionKeys()));

// The span views the static vector from AllRules, so it stays valid after the call. It fits
// FiringCensus's constructor.
std::span<const Rule> HealthRules() { return AllRules(); }

int HurtingOfficerStem(int dayStem) {
    // Odd stems step 3 forward and even stems step 1, modulo 10: stem 1 (甲) gives 4, stem 4 (丁)
    // gives 5, and stem 9 gives 12 % 10 = 2.
    const int s = FloorMod(dayStem, 10);
    return s % 2 == 1 ? (s + 3) % 10 : (s + 1) % 10;
}

std::string CriticalAgeSentence(std::span<const int16_t> ages) {
    // No ages give no sentence. Otherwise ages 18 and 36, for example, give 一生中的重要关口年龄：18、36。
    if (ages.empty()) return {};
    std::string text = "一生中的重要关口年龄：";
    for (size_t i = 0; i < ages.size(); ++i) {
        if (i > 0) text += "、";
        text += std::to_string(ages[i]);
    }
    return text + "。";
}

void WriteHealthSection(const ChartContext& chart, std::span<const int16_t> criticalAges, SectionOutput& out,
                        std::vector<std::string>* trace) {
    // Explain is cleared first so that it collects only this section's run.
    out.Explain.Clear();
    WriteHeading(out.Pane, FormatHeading("%s：(测身体素质、易患疾病、肢体损伤等)", SectionPos::Health), clGreen);
    // One facts view and one run serve every block, so the trace gathers the whole section in
    // block order.
    const ChartFacts facts(chart);
    RuleRun run(facts, out.Explain, TextResource::Named(kHealthBank));
    for (const Block& block : Blocks()) {
        switch (block.pass) {
            case Pass::List: run.RunList(block.rules); break;
            case Pass::Pillars: run.RunPillarPass(block.rules); break;
            case Pass::StemPairs: run.RunStemPairPass(block.rules); break;
        }
    }
    // Rule 199 is added after every block, carrying the critical-age sentence.
    run.Add("199", RuleClass::Bad, CriticalAgeSentence(criticalAges));
    // Copied only when the caller passes a place for it.
    if (trace != nullptr) *trace = run.Trace();
}

}  // namespace qorvel::judgement
