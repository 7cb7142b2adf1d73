#pragma once
// The chart facts that judgement rules test, in the notation of the rule
// tables: pillar p is one of Y, M, D, H; stems and branches are held modulo
// 10 and 12; counts, scores and roles read straight from ChartResults. A
// facts view is a cheap wrapper over a ChartContext: make one per section run.
#include <array>
#include <cstdint>

#include "chartdata/chart_results.h"
#include "judgement/chart_context.h"

namespace qorvel::judgement {

// Pillar places in the order the pillar passes visit them.
inline constexpr int Y = PillarPos::Year;
inline constexpr int M = PillarPos::Month;
inline constexpr int D = PillarPos::Day;
inline constexpr int H = PillarPos::Hour;
inline constexpr std::array<int, 4> kPillars{Y, M, D, H};

class ChartFacts {
public:
    explicit ChartFacts(const ChartContext& chart) : chart_(chart), r_(chart_.Results) {}

    const ChartContext& Context() const { return chart_; }
    const ChartResults& Results() const { return r_; }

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
};

}  // namespace qorvel::judgement
