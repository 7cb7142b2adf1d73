/*
 * Computes a moment's four pillars. The year and month come from SolarYearMonthOf, the day's cycle
 * number moves on one at 23 o'clock, and the hour comes from the day stem.
 */
#include "scripting/four_pillars_of_moment.h"

#include "calendar/my_idate_ex.h"
#include "chartdata/five_pillars.h"
#include "chartdata/stem_branch.h"

namespace qorvel {

std::array<int, 4> FourPillarsOfMoment(const TShortDate& moment) {
    if (moment.Year < 101 || moment.Year > 2999) return {0, 0, 0, 0};
    MYiDateEx calendar;
    SolarYearMonth ym;
    SolarYearMonthOf(calendar, moment, ym);
    int day = calendar.DayCycleNumber(moment);
    if (moment.Hour == 23) day = (day + 1) % 60;
    const int branch = HourBranchOf(moment.Hour);
    const int dayStem = day % 10 == 0 ? 5 : day % 10;
    // Day stem 1 with branch 1 (子) gives stem 1. A day stem of 10 maps to 5, which gives the same
    // hour stems.
    const int stem = FloorMod(2 * dayStem + FloorMod(branch - 1, 12) - 1, 10);
    const int hour = MYiDateEx::CycleNumber(static_cast<int16_t>(stem), static_cast<int16_t>(branch));
    return {ym.YearPillar, ym.MonthPillar, day, hour};
}

}  // namespace qorvel
