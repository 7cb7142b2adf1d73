#include "chartdata/five_pillars.h"

#include <array>

#include "calendar/my_idate_ex.h"
#include "platform/num_util.h"

namespace qorvel {

void FivePillarsOfDate(MYiDateEx& calendar, int zishi, const TShortDate& date, FivePillars& out) {
    // Year: the pillar year begins at the minute of 立春.
    const double jd = calendar.DateToJD(date);
    TShortDate lichun;
    calendar.SolarTermMoment(date.Year, 2, 1, lichun);
    const double lichunJd = calendar.DateToJD(lichun);
    out.PillarYear = static_cast<int16_t>(jd < lichunJd ? date.Year - 1 : date.Year);
    out.YearPillar = static_cast<int16_t>(FloorMod(out.PillarYear + 6897, 60));

    // Month: a moment on the very minute of a jie already counts in the new month.
    TShortDate shifted;
    calendar.JDToDate(jd + 59.0 / 86400.0, shifted);
    std::array<TShortDate, 3> terms;
    const int monthBranch = calendar.MonthTermsOf(shifted, terms);
    int s = out.YearPillar % 10;
    if (s == 0) s = 10;
    if (s > 5) s -= 5;
    const int base = (2 * s + 1) % 10;
    int k = monthBranch - 3;
    if (k < 0) k += 12;
    out.MonthPillar = MYiDateEx::CycleNumber(static_cast<int16_t>((k + base) % 10), static_cast<int16_t>((k + 3) % 12));

    // Day: the day changes at 23:00 under zishi 0 and 1.
    int day = calendar.DayCycleNumber(date);
    if (date.Hour == 23 && (zishi == 0 || zishi == 1)) day = (day + 1) % 60;
    out.DayPillar = static_cast<int16_t>(day);

    // Double hour.
    int ds = day % 10;
    if (ds == 0) ds = 5;
    int h = date.Hour;
    if (h % 2 == 1) h = (h + 1) % 24;
    int hour = MYiDateEx::CycleNumber(static_cast<int16_t>(FloorMod(2 * ds + h / 2 - 1, 10)),
                                      static_cast<int16_t>((h / 2 + 1) % 12));
    if (date.Hour == 23) {
        if (zishi == 1)
            hour = (hour + 48) % 60;
        else if (zishi == 2)
            hour = (hour + 12) % 60;
    }
    out.HourPillar = static_cast<int16_t>(hour);

    // Quarter: ten-minute steps counted from the odd hour that opens the double hour.
    const int q = ((date.Hour * 60 + date.Minute + 1380) % 1440) / 10 % 12;
    const int branch = q + 1;
    int hs = hour % 10;
    if (hs == 0) hs = 5;
    out.QuarterPillar = static_cast<int16_t>(FloorMod(
        MYiDateEx::CycleNumber(static_cast<int16_t>((branch + 2 * hs - 2) % 10), static_cast<int16_t>(branch)), 60));
}

}  // namespace qorvel
