#pragma once
// The shares of the five ten-god groups and of the day master, for the natal
// chart and for any year of life.
#include <array>
#include <string>

#include "chartdata/chart_results.h"

namespace qorvel {

// Shares 0..4: each ten-god group (比劫 食伤 财 官杀 印) over the sum of the
// five group scores; share 5: the day master's total over that sum plus the
// seasonal score. A share over a zero sum is 0.
struct StrengthShares {
    std::array<float, 6> Shares{};
};

namespace forces {

// The chart's shares from its rated scores; returns the group sum plus the
// seasonal score.
int NatalElementShares(const ChartResults& r, StrengthShares& shares);

// The six pillars of the year of nominal age a: the chart's four, the annual
// pillar and, before the luck start, the minor-luck pillar, else the luck
// pillar of that age.
std::array<int, 6> YearPillars(const ChartResults& r, int age);

// The force scores computed again over six pillars (the natal month's
// main-qi stem sets every coefficient), with every branch combination among
// them counted, and the shares they give.
void YearElementShares(const ChartResults& r, const std::array<int, 6>& pillars, StrengthShares& shares);

// The change from natal to year in the order 财 官 印 食伤 比劫 日元: the long
// form "财星：+1.2％，…。" of the luck section or the short form "财+1.2，…"
// of the board.
std::string StrengthChangeText(const StrengthShares& year, const StrengthShares& natal, bool longForm);

}  // namespace forces

}  // namespace qorvel
