#include "chartdata/five_pillars.h"

#include "calendar/my_idate_ex.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

constexpr int16_t kBranchYin = 3;  // 寅, the month that 立春 opens

// The year counted from 立春, which begins at the shown minute of 立春.
int PillarYearAt(MYiDateEx& calendar, const TShortDate& moment, const TShortDate& lichun) {
    return calendar.DateToJD(moment) < calendar.DateToJD(lichun) ? moment.Year - 1 : moment.Year;
}

}  // namespace

void SolarYearMonthOf(MYiDateEx& calendar, const TShortDate& moment, SolarYearMonth& out) {
    TShortDate lichun;
    calendar.SolarTermMoment(moment.Year, 2, 1, lichun);
    out.PillarYear = static_cast<int16_t>(PillarYearAt(calendar, moment, lichun));
    out.YearPillar = static_cast<int16_t>(FloorMod(out.PillarYear + 6897, 60));

    if (moment == lichun) {
        // The shown minute of 立春: the 寅 month, whatever the seconds of the exact moment.
        out.MonthBranch = kBranchYin;
        out.Terms[0] = lichun;
        calendar.SolarTermMoment(moment.Year, 2, 0, out.Terms[1]);  // 雨水
        calendar.SolarTermMoment(moment.Year, 3, 1, out.Terms[2]);  // 惊蛰
    } else {
        out.MonthBranch = static_cast<int16_t>(calendar.MonthTermsOf(moment, out.Terms));
    }
    out.MonthPillar = static_cast<int16_t>(MonthPillarOfBranch(out.YearPillar, out.MonthBranch));
}

int PillarYearOf(MYiDateEx& calendar, const TShortDate& moment) {
    TShortDate lichun;
    calendar.SolarTermMoment(moment.Year, 2, 1, lichun);
    return PillarYearAt(calendar, moment, lichun);
}

int MonthPillarOfBranch(int yearPillar, int monthBranch) {
    const int k = FloorMod(monthBranch - kBranchYin, 12);  // months since 寅
    int y = FloorMod(yearPillar, 10);
    if (y == 0) y = 10;
    const int first = ((y < 6 ? y : y - 5) * 2 + 1) % 10;  // stem of the 寅 month
    return MYiDateEx::CycleNumber(static_cast<int16_t>((first + k) % 10), static_cast<int16_t>((k + 3) % 12));
}

void DayAndHourPillarsOf(MYiDateEx& calendar, int zishi, const TShortDate& date, FivePillars& out) {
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

void FivePillarsOfDate(MYiDateEx& calendar, int zishi, const TShortDate& date, FivePillars& out) {
    SolarYearMonth ym;
    SolarYearMonthOf(calendar, date, ym);
    out.PillarYear = ym.PillarYear;
    out.YearPillar = ym.YearPillar;
    out.MonthPillar = ym.MonthPillar;
    DayAndHourPillarsOf(calendar, zishi, date, out);
}

}  // namespace qorvel
