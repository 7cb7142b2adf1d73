#pragma once
// The two element reports of the other-methods box: the element score report
// (seasonal coefficients and hidden-stem weights) and the element value report
// (stem and hidden-stem values by month, the same-kind balance and the
// yin-yang climate characters). Both weigh the four pillars by their own
// tables, independent of the force scores of a cast.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "chartdata/chart_results.h"

namespace qorvel::judgement {

// The report of the element scores of four pillars (year, month, day, hour).
// The score fields of values are written; the others keep what they hold.
std::string ElementScoreReport(const std::array<int16_t, 4>& pillars, std::string_view name,
                               ElementReportValues& values);

// The report of the element values, their balance and the yin-yang value.
// The value fields of values are written; YinYangIndex only when the value
// falls in a row of the table.
std::string ElementBalanceReport(const std::array<int16_t, 4>& pillars, std::string_view name,
                                 ElementReportValues& values);

// The chart's yin-yang value in tenths (the seasonal factor 1.2 applied).
int YinYangTenths(const std::array<int16_t, 4>& pillars);

// The row r (0..10) of the yin-yang table with bound[r + 1] <= U < bound[r],
// U given in tenths; -1 when U >= 7 or U < -7.
int YinYangRow(int tenths);

// The characters of row r (0..11) of the yin-yang table, joined by "、".
std::string YinYangRowText(int row);

}  // namespace qorvel::judgement
