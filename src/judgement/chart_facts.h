#pragma once
// The chart facts that judgement rules test, in the notation of the rule
// tables: pillar p is one of Y, M, D, H; stems and branches are held modulo
// 10 and 12; counts, scores and roles read straight from ChartResults. A
// facts view is a cheap wrapper over a ChartContext: make one per section run.
// A view made with the facts of one year (LuckYearFacts) also answers Year().
//
// The topic rule tables name the chart's fields in an older spelling; they are
// these members of ChartResults:
//   StemRecords, BranchRecords        Stems, Branches
//   a branch's MainTenGod, MainGroup  TenGod, Group;  Void: IsVoid
//   Clash .. ThreePunishment          Relations[BranchRelation::Clash ..]
//                                     (SixCombo: SixCombination, HalfHarmony:
//                                     HalfCombination, ThreeMeeting: Directional)
//   StrengthGrade, StrengthDegree     StrengthLevel, StrengthClass
//   GroupStrengths, ElementStrengths  GroupScores, ElementScores
//   GroupLevels, ElementLevels,       GroupGrades, ElementGrades, TenGodGrades
//   TenGodLevels
//   ...StrengthOrder, TenGodScoreOrder  ...Ranking
//   TenGodGroupCounts                 GroupCounts
//   AllTenGodCounts, AllGroupCounts   TenGodCountsHidden, GroupCountsHidden
//   MainTenGodCounts, MainGroupCounts MainQiTenGodCounts, MainQiGroupCounts
//   PatternTenGods                    MonthPatternList
//   PillarStemNumbers, ...BranchNumbers  StemOf, BranchOf
//   LifePalacePillar, FetalOriginPillar  LifePalace, FetalOrigin
//   PolarElementCounts                PolarityCounts
//   LuckStartAge, BirthPillarYear     StartAge, PillarYear
//   ShownCount (of TShenStruct)       StemCount
// Every "mod" of a rule goes through FloorMod (platform/num_util.h): the rules
// take remainders of negative differences.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "chartdata/chart_results.h"
#include "chartdata/chart_tables.h"
#include "judgement/chart_context.h"
#include "judgement/luck_year_facts.h"
#include "platform/num_util.h"

namespace qorvel::judgement {

// Pillar places in the order the pillar passes visit them.
inline constexpr int Y = PillarPos::Year;
inline constexpr int M = PillarPos::Month;
inline constexpr int D = PillarPos::Day;
inline constexpr int H = PillarPos::Hour;
inline constexpr std::array<int, 4> kPillars{Y, M, D, H};

class ChartFacts {
public:
    explicit ChartFacts(const ChartContext& chart, const LuckYearFacts* year = nullptr)
        : chart_(chart), r_(chart_.Results), year_(year) {}

    const ChartContext& Context() const { return chart_; }
    const ChartResults& Results() const { return r_; }
    // The facts of the year the view was made for; only for such a view.
    const LuckYearFacts& Year() const { return *year_; }
    bool HasYear() const { return year_ != nullptr; }

    // ---- the person ---------------------------------------------------------
    bool Male() const { return chart_.Input.IsMale != 0; }
    bool Female() const { return chart_.Input.IsMale == 0; }

    // ---- stems of the pillars (StemRecord) -----------------------------------
    int StemTG(int p) const { return r_.Stems[Ix(p)].TenGod; }  // -1 for D
    int StemGroup(int p) const { return r_.Stems[Ix(p)].Group; }
    int StemPhase(int p) const { return r_.Stems[Ix(p)].Phase; }
    int StemComb(int p) const { return r_.Stems[Ix(p)].Combination; }
    int StemClass(int p) const { return r_.Stems[Ix(p)].FavourClass; }
    int StemElement(int p) const { return r_.Stems[Ix(p)].Element; }
    int Stem(int p) const { return r_.StemOf[Ix(p)]; }  // 0..9, 0 = 癸
    int DayStem() const { return Stem(D); }

    // ---- branches of the pillars (BranchRecord) -------------------------------
    int BranchTG(int p) const { return r_.Branches[Ix(p)].TenGod; }
    int BranchGroup(int p) const { return r_.Branches[Ix(p)].Group; }
    int BranchClass(int p) const { return r_.Branches[Ix(p)].FavourClass; }
    int BranchSeason(int p) const { return r_.Branches[Ix(p)].Season; }
    int BranchElement(int p) const { return r_.Branches[Ix(p)].Element; }
    int Branch(int p) const { return r_.BranchOf[Ix(p)]; }  // 0..11, 0 = 亥
    bool IsVoid(int p) const { return r_.Branches[Ix(p)].IsVoid != 0; }
    int Relation(int p, int place) const { return r_.Branches[Ix(p)].Relations[static_cast<size_t>(place)]; }
    int Clash(int p) const { return Relation(p, BranchRelation::Clash); }
    int Punish(int p) const { return Relation(p, BranchRelation::Punishment); }
    int Harm(int p) const { return Relation(p, BranchRelation::Harm); }
    int Six(int p) const { return Relation(p, BranchRelation::SixCombination); }
    int Trine(int p) const { return Relation(p, BranchRelation::ThreeHarmony); }
    int Half(int p) const { return Relation(p, BranchRelation::HalfCombination); }
    int Assembly(int p) const { return Relation(p, BranchRelation::Directional); }
    int TriPunish(int p) const { return Relation(p, BranchRelation::ThreePunishment); }

    // ---- spirit stars ----------------------------------------------------------
    bool Star(int p, int star) const { return r_.StarFlags[Ix(p)][static_cast<size_t>(star)] != 0; }
    bool AnyStar(int star) const {
        for (int p : kPillars)
            if (Star(p, star)) return true;
        return false;
    }
    // The chart's 三奇 (天上, 地下, 人中 or none); it has no star flag.
    ThreeWonders Wonders() const { return chart_.Facts.Wonders; }

    // ---- counts ------------------------------------------------------------------
    int NStemTG(int g) const { return r_.StemTenGodCounts[Ix10(g)]; }
    int NStemGroup(int k) const { return r_.StemGroupCounts[Ix5(k)]; }
    int NTG(int g) const { return r_.TenGodCounts[Ix10(g)]; }
    int NTGh(int g) const { return r_.TenGodCountsHidden[Ix10(g)]; }
    int NGroup(int k) const { return r_.GroupCounts[Ix5(k)]; }
    int NElem(int e) const { return r_.ElementCounts[Ix5(e)]; }
    // Number of the four branches equal to branch b (0..11).
    int NBranch(int b) const {
        int n = 0;
        for (int p : kPillars) n += Branch(p) == b ? 1 : 0;
        return n;
    }
    // Number of the four stems equal to stem s (0..9).
    int NStem(int s) const {
        int n = 0;
        for (int p : kPillars) n += Stem(p) == s ? 1 : 0;
        return n;
    }

    // ---- scores, strength and roles --------------------------------------------
    int ScoreTG(int g) const { return r_.TenGodScores[Ix10(g)]; }
    int ScoreElem(int e) const { return r_.ElementScores[Ix5(e)]; }
    int Strength(int k) const { return r_.GroupScores[Ix5(k)]; }
    int Yin() const { return r_.YinTotal; }
    int Yang() const { return r_.YangTotal; }
    int Grade() const { return r_.StrengthLevel; }   // 0 weakest .. 6 strongest
    int Degree() const { return r_.StrengthClass; }  // 从旺 太弱 偏弱 平和 偏旺 太旺 从弱
    int Useful() const { return r_.RoleGroups[RolePos::Useful]; }
    int Favourable() const { return r_.RoleGroups[RolePos::Favourable]; }
    int Unfavourable() const { return r_.RoleGroups[RolePos::Unfavourable]; }
    int Enemy() const { return r_.RoleGroups[RolePos::Enemy]; }
    int ElemRank(int i) const { return r_.ElementRanking[Ix5(i)]; }  // weakest first
    int GroupRank(int i) const { return r_.GroupRanking[Ix5(i)]; }   // weakest first
    bool HasMonthPattern(int code) const {
        for (int16_t c : r_.MonthPatternList) {
            if (c < 0) break;
            if (c == code) return true;
        }
        return false;
    }

    // ---- the shared vocabulary of the topic tables ------------------------------
    // stem p is X / of group G; branch p is X / of group G (its main qi).
    bool StemIs(int p, int x) const { return StemTG(p) == x; }
    bool StemIsGroup(int p, int g) const { return StemGroup(p) == g; }
    bool BranchIs(int p, int x) const { return BranchTG(p) == x; }
    bool BranchIsGroup(int p, int g) const { return BranchGroup(p) == g; }
    // Favourable / unfavourable by FavourClass (0 / 1).
    bool StemFavourable(int p) const { return StemClass(p) == 0; }
    bool StemUnfavourable(int p) const { return StemClass(p) == 1; }
    bool BranchFavourable(int p) const { return BranchClass(p) == 0; }
    bool BranchUnfavourable(int p) const { return BranchClass(p) == 1; }
    // p has star S.
    bool Has(int p, int star) const { return Star(p, star); }
    // Branch p has the relation of a slot (BranchRelation::Clash ..).
    bool HasRelation(int p, int place) const { return Relation(p, place) >= 0; }
    // G wanted: the useful or the favourable group; unwanted: the unfavourable
    // or the enemy group. The same tests on branch p's main-qi group.
    bool Wanted(int g) const { return g == Useful() || g == Favourable(); }
    bool Unwanted(int g) const { return g == Unfavourable() || g == Enemy(); }
    bool BranchWanted(int p) const { return Wanted(BranchGroup(p)); }
    bool BranchUnwanted(int p) const { return Unwanted(BranchGroup(p)); }
    // Counts: n(X), ng(G), nga(G); TC, GC, SC, SG as the tables write them.
    int NGroupAll(int k) const { return r_.GroupCountsHidden[Ix5(k)]; }
    int NTGAll(int g) const { return r_.TenGodCountsHidden[Ix10(g)]; }
    int TC(int x) const { return NTG(x); }
    int GC(int g) const { return NGroup(g); }
    int SC(int x) const { return NStemTG(x); }
    int SG(int g) const { return NStemGroup(g); }
    // Scores and levels: TS, GS, GL (-2..2), TL (-2..2), ES.
    int TS(int x) const { return ScoreTG(x); }
    int GS(int g) const { return Strength(g); }
    int GL(int g) const { return r_.GroupGrades[Ix5(g)]; }
    int TL(int x) const { return r_.TenGodGrades[Ix10(x)]; }
    int ES(int e) const { return ScoreElem(e); }
    // el(s): element of stem s; rel(e): the group whose element e is to the day
    // master (0 比劫 .. 4 印星).
    static int El(int s) { return qorvel::StemElement(s); }
    int DayElement() const { return El(DayStem()); }
    int Rel(int e) const { return FloorMod(e - DayElement(), 5); }
    // Branch p unbound: no three-harmony, half, meeting, clash, three-punishment
    // or six-combination (punishment and harm are not looked at); unrescued:
    // none of these but the meeting; fully unrescued: none of the six.
    bool Unrescued(int p) const {
        return Trine(p) < 0 && Clash(p) < 0 && Half(p) < 0 && Six(p) < 0 && TriPunish(p) < 0;
    }
    bool FullyUnrescued(int p) const { return Unrescued(p) && Assembly(p) < 0; }
    bool Unbound(int p) const { return FullyUnrescued(p); }
    // Branch numbers for product-and-sum tests: 子 1 .. 戌 11, 亥 12.
    static int Branch12(int b) { return b == 0 ? 12 : FloorMod(b, 12); }
    int BranchProduct(std::initializer_list<int> pillars = {Y, M, D, H}) const {
        int v = 1;
        for (int p : pillars) v *= Branch12(Branch(p));
        return v;
    }
    int BranchSum(std::initializer_list<int> pillars = {Y, M, D, H}) const {
        int v = 0;
        for (int p : pillars) v += Branch12(Branch(p));
        return v;
    }
    bool BranchesProductSum(int product, int sum, std::initializer_list<int> pillars = {Y, M, D, H}) const {
        return BranchProduct(pillars) == product && BranchSum(pillars) == sum;
    }

    // ---- relation totals ----------------------------------------------------------
    int NPunish() const { return r_.RelationCounts[0]; }
    int NClash() const { return r_.RelationCounts[1]; }
    int NHarm() const { return r_.RelationCounts[2]; }
    int NComb() const { return r_.RelationCounts[3]; }
    int NAssembly() const { return r_.RelationCounts[4]; }

private:
    static size_t Ix(int p) { return static_cast<size_t>(p & 3); }
    static size_t Ix10(int g) { return static_cast<size_t>(((g % 10) + 10) % 10); }
    static size_t Ix5(int k) { return static_cast<size_t>(((k % 5) + 5) % 5); }

    ChartContext chart_;  // a view of references: cheap to hold by value
    const ChartResults& r_;
    const LuckYearFacts* year_ = nullptr;
};

}  // namespace qorvel::judgement
