#pragma once
// The commanding stem of the month (人元司令): each month branch is ruled in
// turn by a few stems, each for a fixed number of days counted from the jie
// that opens the month.
#include <cstdint>
#include <string>

namespace qorvel::judgement {

// The days a birth counts for the commander: the days since the jie, at most 29
// (a solar month can run past the thirty days of a row).
int CommanderDays(int32_t minutesSinceJie);

// The stem (0 = 癸 .. 9 = 壬) commanding month branch m (0 = 亥) on day
// `days` after the jie: the entry after the leading entries whose running sum
// of days is at most `days`.
int CommanderStem(int m, int days);

// The commander line of the element-balance section, from the whole minutes
// between the jie and the birth (a negative count is read as 0):
// "\r\n  月建司令之气采用丙火（寅月-戊7丙7甲16，生日离节入10日5时）\r\n".
std::string MonthCommanderText(int m, int32_t minutesSinceJie);

}  // namespace qorvel::judgement
