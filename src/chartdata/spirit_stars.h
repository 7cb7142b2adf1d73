#pragma once
// The spirit stars of a pillar against a natal chart, in the two forms the
// engine uses: the text form of the chart details (the names of the stars a
// natal pillar carries, with the pillar-index limits of the details), and the
// flag form of the annual report (one flag per star for any pillar, with the
// role of the element that carries it).
#include <array>
#include <cstdint>
#include <string>

#include "chartdata/chart_results.h"
#include "chartdata/chart_tables.h"

namespace qorvel::stars {

static_assert(SpiritStar::Count == kSpiritStarCount);

// One counter or flag per spirit star.
using StarCounts = std::array<uint8_t, kSpiritStarCount>;

// The natal keys the star rules read.
struct StarChart {
    int DayStem = 0;                   // 0..9
    int DayBranch = 0;                 // 0..11
    int DayPillar = 0;                 // 0..59
    int MonthBranch = 0;               // 0..11
    int YearBranch = 0;                // 0..11
    int YearNayin = 0;                 // nayin element of the year pillar
    bool YangMaleOrYinFemale = false;  // a yang year (odd pillar) for a man, a yin year for a woman
    int YangRen = 0;                   // the setting yangren: 0 or another value
};

// The keys of a chart of the given year, month, day and hour pillars.
StarChart StarChartOf(const std::array<int16_t, 4>& pillars, bool isMale, int yangren);

// What carries a star a pillar has met: its stem, its branch or the whole
// pillar; None when the star is not met.
enum class Carrier : uint8_t { None, Stem, Branch, Pillar };

// The rule of one star for pillar p, the trine-group stars taken from the day
// branch. 三奇, 德秀 and 拱禄 are stars of the whole chart: None here.
Carrier StarCarrier(int star, const StarChart& chart, int p);

// The trine-group star that branch x is for the reference branch's trine,
// or -1.
int GroupStar(int referenceBranch, int x);

// The 羊刃 branch of a day stem under the setting yangren.
int YangRenBranch(int dayStem, int yangren);

// Text form for natal pillar p at index k (0 year, 1 month, 2 day, 3 hour):
// each star's name and a space, in the fixed order, the index limits
// applied; counts[star] grows by one for each star named.
std::string PillarSpiritStars(const StarChart& chart, int p, int k, StarCounts& counts);

// Flag form for any pillar p: every rule without the index limits, the group
// stars from the day branch only, the seven whole-pillar stars included. For
// each star met flags[star] grows by one and roles[star] is the role of the
// element that carries it. The caller clears both.
void PillarStarFlags(const StarChart& chart, const std::array<uint8_t, 5>& roleElements, int p, StarCounts& flags,
                     StarCounts& roles);

// Role 0..4 (用 喜 忌 仇 闲) of an element taken from value: kind 0 a stem
// number, any other kind a branch or pillar number (the branch, value mod 12).
// The first role whose element matches; 0 when none does.
int ElementRoleOf(const std::array<uint8_t, 5>& roleElements, int value, int kind);

}  // namespace qorvel::stars
