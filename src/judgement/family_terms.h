#pragma once
// The terms the family and children section's rule tables are written in,
// over the chart facts: the ten gods, groups, stems and branches by name, the
// pillar number and its polarity, the stem's season and growth phase, hidden
// groups, the element relations of stems and branches, the counts the pillar
// passes take, and the rule blocks (plain lists, pillar passes, stem-pair
// passes) that make up the section's tables in running order.
#include <array>
#include <initializer_list>
#include <vector>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/chart_facts.h"
#include "judgement/rule_list.h"
#include "judgement/rule_names.h"
#include "platform/num_util.h"

namespace qorvel::judgement::family {

using Facts = ChartFacts;
using Site = RuleSite;

// Ten gods, groups, stems (癸 = 0) and branches (亥 = 0).
using namespace rule_names;

inline constexpr RuleClass N = RuleClass::Neutral;
inline constexpr RuleClass F = RuleClass::Good;
inline constexpr RuleClass U = RuleClass::Bad;

// How the rules of one block are tested.
enum class Pass { List, Pillars, StemPairs };

struct Block {
    Pass pass;
    std::vector<Rule> rules;
};

// ---- the pillars -------------------------------------------------------------
// Pillar number 0..59 (甲子 = 1, 癸亥 = 0); odd is yang.
inline int Pillar(const Facts& f, int p) { return FloorMod(f.Results().Pillars[static_cast<size_t>(p)], 60); }
inline bool YangPillar(const Facts& f, int p) { return Pillar(f, p) % 2 == 1; }
inline bool AllYang(const Facts& f) {
    for (int p : kPillars)
        if (!YangPillar(f, p)) return false;
    return true;
}
inline bool AllYin(const Facts& f) {
    for (int p : kPillars)
        if (YangPillar(f, p)) return false;
    return true;
}

// ---- stems and branches of the pillars ----------------------------------------
inline int Tg(const Facts& f, int p) { return f.StemTG(p); }  // -1 for D
inline int Grp(const Facts& f, int p) { return f.StemGroup(p); }
inline int Phase(const Facts& f, int p) { return f.StemPhase(p); }
inline int Season(const Facts& f, int p) { return f.Results().Stems[static_cast<size_t>(p)].Season; }
inline int Fc(const Facts& f, int p) { return f.StemClass(p); }
inline int Btg(const Facts& f, int p) { return f.BranchTG(p); }
inline int Bgrp(const Facts& f, int p) { return f.BranchGroup(p); }
inline int Bfc(const Facts& f, int p) { return f.BranchClass(p); }
inline int Nayin(const Facts& f, int p) { return f.Results().NayinElements[static_cast<size_t>(p)]; }
// One of the three hidden stems of branch p belongs to group k.
inline bool HiddenHas(const Facts& f, int p, int k) {
    for (int16_t g : f.Results().Branches[static_cast<size_t>(p)].HiddenGroups)
        if (g == k) return true;
    return false;
}
inline bool In(int x, std::initializer_list<int> set) {
    for (int y : set)
        if (x == y) return true;
    return false;
}
inline bool HasStem(const Facts& f, int s) { return f.NStem(s) > 0; }
inline bool HasBranch(const Facts& f, int b) { return f.NBranch(b) > 0; }
inline bool HasPillar(const Facts& f, int pillar) {
    for (int p : kPillars)
        if (Pillar(f, p) == pillar) return true;
    return false;
}
// How many of the four stems are one of the given stems.
inline int NStemsAmong(const Facts& f, std::initializer_list<int> stems) {
    int n = 0;
    for (int p : kPillars) n += In(f.Stem(p), stems) ? 1 : 0;
    return n;
}
inline bool DayOrHourBranch(const Facts& f, int b) { return f.Branch(D) == b || f.Branch(H) == b; }
// The year branch repeated on the month, day or hour (伏吟 of the year branch).
inline bool YearBranchRepeated(const Facts& f) {
    return f.Branch(Y) == f.Branch(M) || f.Branch(Y) == f.Branch(D) || f.Branch(Y) == f.Branch(H);
}
// Branch relations: present means a code other than -1.
inline bool Has(int code) { return code != -1; }
// No combination, clash or three-punishment fills the pillar's branch (the
// punishment and the harm are not looked at).
inline bool Unfilled(const Facts& f, int p) {
    return !Has(f.Half(p)) && !Has(f.Trine(p)) && !Has(f.Assembly(p)) && !Has(f.Clash(p)) && !Has(f.TriPunish(p)) &&
           !Has(f.Six(p));
}
// Branch p and branch q stand six apart.
inline bool Clashes(const Facts& f, int p, int q) { return FloorMod(f.Branch(p) - f.Branch(q), 12) == 6; }
// {a, b} equals {x, y} as an unordered pair.
inline bool PairIs(int a, int b, int x, int y) { return (a == x && b == y) || (a == y && b == x); }

// ---- elements, growth phases -------------------------------------------------------
// Element codes 0 水 1 木 2 火 3 土 4 金 of a stem (癸 = 0) and a branch (亥 = 0).
inline int StemEl(int s) { return ((FloorMod(s, 10) + 1) / 2) % 5; }
inline int BranchEl(int b) {
    static constexpr std::array<int, 12> kElements{0, 0, 3, 1, 1, 3, 2, 2, 3, 4, 4, 3};
    return kElements[static_cast<size_t>(FloorMod(b, 12))];
}
inline int StemElOf(const Facts& f, int p) { return StemEl(f.Stem(p)); }
inline int BranchElOf(const Facts& f, int p) { return BranchEl(f.Branch(p)); }
// Element a generates, or controls, element b.
inline bool Gen(int a, int b) { return FloorMod(a - b, 5) == 4; }
inline bool Ctl(int a, int b) { return FloorMod(a - b, 5) == 3; }
inline int Ph(int stem, int branch) { return GrowthPhaseOf(stem, branch); }
inline bool Growing(int phase) { return phase < 5; }

// ---- counts, scores and roles -------------------------------------------------------
inline int T(const Facts& f, int g) { return f.NTG(g); }
inline int G(const Facts& f, int k) { return f.NGroup(k); }
inline int ST(const Facts& f, int g) { return f.NStemTG(g); }
inline int SG(const Facts& f, int k) { return f.NStemGroup(k); }
inline int MG(const Facts& f, int k) { return f.Results().MainQiGroupCounts[static_cast<size_t>(FloorMod(k, 5))]; }
inline int TS(const Facts& f, int g) { return f.ScoreTG(g); }
inline int GS(const Facts& f, int k) { return f.Strength(k); }
inline int L(const Facts& f) { return f.Grade(); }
inline bool UseFav(const Facts& f, int k) { return f.Useful() == k || f.Favourable() == k; }
inline bool UnfEne(const Facts& f, int k) { return f.Unfavourable() == k || f.Enemy() == k; }

template <class Test>
bool AnyPillar(Test test) {
    for (int p : kPillars)
        if (test(p)) return true;
    return false;
}
template <class Test>
int CountPillars(Test test) {
    int n = 0;
    for (int p : kPillars) n += test(p) ? 1 : 0;
    return n;
}
// The stems whose ten god is g, or whose group is k (the day stem never counts).
inline int NStemsTg(const Facts& f, int g) {
    return CountPillars([&](int p) { return Tg(f, p) == g; });
}
inline int NStemsGrp(const Facts& f, int k) {
    return CountPillars([&](int p) { return Grp(f, p) == k; });
}
// The output-star pillars (grp 食伤) that carry star X.
inline int NOutputWith(const Facts& f, int star) {
    return CountPillars([&](int p) { return Grp(f, p) == gOutput && f.Star(p, star); });
}

// A rule sentence that is another rule's bank text.
inline Rule::Composer SameAs(std::string_view number) {
    return [number](const Facts&, const Site&, const RuleRun& run) { return run.BankText(number); };
}

// The section's tables in running order; each appends its blocks.
void AddParentRules(std::vector<Block>& blocks);     // rules 4 to 90
void AddSiblingRules(std::vector<Block>& blocks);    // rules 91 to 143
void AddChildRules(std::vector<Block>& blocks);      // rules 144 to 258
void AddHouseholdRules(std::vector<Block>& blocks);  // rules 259 to 304
void AddClosingRules(std::vector<Block>& blocks);    // rules 305 to 384

}  // namespace qorvel::judgement::family

// A rule condition over the facts f at the site s; p is the pillar of a
// pillar pass, a and b the stems of a stem pair.
#define FAMILY_WHEN(...)                                                                           \
    [](const ::qorvel::judgement::ChartFacts& f, const ::qorvel::judgement::RuleSite& s) -> bool { \
        [[maybe_unused]] const int p = s.pillar;                                                   \
        [[maybe_unused]] const int a = s.first;                                                    \
        [[maybe_unused]] const int b = s.second;                                                   \
        return (__VA_ARGS__);                                                                      \
    }
