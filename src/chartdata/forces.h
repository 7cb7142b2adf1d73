#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "chartdata/chart_results.h"

namespace qorvel {

// Element forces, day-master strength and the relations of the four pillars,
// computed on a ChartResults alone. The chart engine runs them on its own
// chart (CVornEx::ScoreElements and its neighbours); the case search runs them
// on its candidate charts without an engine.
namespace forces {

// ---- element force scores ---------------------------------------------------

// Season coefficient of stem x in a month whose main-qi stem is m: indexed by
// the ten god m bears to x (single precision).
float SeasonCoefficient(int x, int m);

// A whole weight times a single-precision coefficient: the product is taken in
// double and truncated toward zero, so 30 x 0.9 gives 26.
inline int WeightedScore(int weight, float coefficient) {
    return static_cast<int>(static_cast<double>(coefficient) * weight);
}

// The whole weights of the force scores: a stem, the frames by kind and the
// step of the day master's seasonal support per growth phase.
inline constexpr int kStemWeight = 36;
inline constexpr int kSeasonPhaseStep = 18;
inline constexpr int kHarmonyBase = 81;
inline constexpr int kMeetingBase = 120;
inline constexpr int kFourTombsBase = 150;
inline constexpr int kHalfFrameBase = 45;

// Weight of hidden stem k of branch b (0 for an absent place).
int HiddenStemWeight(int b, int k);

// Frame coefficient of an element in a month whose main-qi stem is m: that
// of the element's yang stem, at most 1.0.
float FrameCoefficient(int element, int m);

// +1 for the growth phases that support the day master at a branch (长生
// 冠带 临官 帝旺), -1 for those that weaken it (衰 病 死 绝), else 0.
int SeasonPhaseSign(int phase);

// Counts stems, branches and hidden stems by element-polarity and ten god,
// scores every stem and hidden stem by its season coefficient, adds the frame
// or half-frame bonus and the day master's seasonal support. Reads Pillars;
// clears and rewrites the count and score fields it fills.
void ScoreElements(ChartResults& r);

// ---- day-master strength, pattern and useful elements ----------------------

// What the rating needs besides the chart.
struct RatingOptions {
    bool freshInput = true;         // false after the user's useful-element choice
    uint8_t congGe = 0;             // allow the follow classes 从旺 and 从弱
    uint8_t biange = 1;             // a special pattern decides the roles
    uint8_t userStrengthClass = 0;  // the user's class, used when not fresh
};

// Strength level and class of a day-master total d.
struct Strength {
    uint8_t level;
    uint8_t cls;
};
Strength StrengthOf(int d, bool congGe, int dayStemSeason);

// The whole rating: totals, ten-god scores, month patterns, special pattern,
// grades, day-master total, strength, roles and rankings.
void RateDayMaster(ChartResults& r, const RatingOptions& o);

// Grade -2..2 (3 outside every band) of the element, group, polarity and
// ten-god scores.
void GradeScores(ChartResults& r);
// Grade of one value against the bounds t[0..5].
int GradeOf(int x, const std::array<int, 6>& bounds);

// Completes the four roles after the useful one from StrengthClass and
// RoleGroups[0] (rows of the role table; the follow classes pick their row).
void CompleteRoles(ChartResults& r);

// Special pattern number 0..16 or -1; for a pattern its five role elements go
// into elements, for -1 nothing is written.
int FindSpecialPattern(const ChartResults& r, std::array<uint8_t, 5>& elements);

// The four rankings, weakest first, by the selection sort that keeps the first
// of equal minima at each step (not a stable order).
void RankScores(ChartResults& r);
// One ranking: the indexes of scores ordered by that selection sort.
template <size_t N>
std::array<uint8_t, N> SelectionRanking(const std::array<int16_t, N>& scores) {
    std::array<int16_t, N> s = scores;
    std::array<uint8_t, N> ix{};
    for (size_t i = 0; i < N; ++i) ix[i] = static_cast<uint8_t>(i);
    for (size_t j = 0; j + 1 < N; ++j) {
        size_t best = j;
        for (size_t k = j; k < N; ++k)
            if (s[k] < s[best]) best = k;
        std::swap(s[j], s[best]);
        std::swap(ix[j], ix[best]);
    }
    return ix;
}

// ---- stem combinations and branch relations ---------------------------------

// Stores the stem five-combination codes and the eight branch relation codes
// of the four pillars (every place -1 first).
void MarkRelations(ChartResults& r);

// Relation counts, stem and branch numbers, void branches and their flags, and
// the hidden groups of the tomb branches; after MarkRelations.
void SummariseRelations(ChartResults& r);

// ---- favour classes -------------------------------------------------------------

// The favour class of a ten-god group against the roles: 0 for the useful or
// favourable group, 1 for the unfavourable or enemy group, else 2 (the day
// stem's group -1 gives 2).
int FavourClassOf(int group, const ChartResults& r);

// Sets the FavourClass of the four stem and four branch records (a branch by
// its main-qi group); after the rating.
void SetFavourClasses(ChartResults& r);

}  // namespace forces

}  // namespace qorvel
