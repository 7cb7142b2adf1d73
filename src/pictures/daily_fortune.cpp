/*
 * Computes the numbers of the daily fortune picture by calendar calls. Each day is taken at 12:01;
 * its month pillar comes from the chart pillar helper and its day pillar from the calendar's day
 * cycle. Both pillars are scored against the five role elements through the role weights, and
 * DailyCurve averages the two scores per day. DaysFromBirth and MonthAccepted decide whether a
 * month is drawn at all.
 */
#include "pictures/daily_fortune.h"

#include <cmath>

#include "calendar/my_idate_ex.h"
#include "chartdata/chart_tables.h"
#include "chartdata/five_pillars.h"
#include "chartdata/whole_minutes.h"

namespace qorvel::daily {

TShortDate NoonDate(int year, int month, int day) {
    return TShortDate{static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day), 12, 1};
}

int DaysInMonth(MYiDateEx& calendar, int year, int month) {
    const int nextYear = month == 12 ? year + 1 : year;
    const int nextMonth = month == 12 ? 1 : month + 1;
    // Both ends are at the same clock time, so the difference is a whole count of days and no hour
    // is lost to it.
    return WholeDaysBetween(calendar.DateToJD(NoonDate(year, month, 1)),
                            calendar.DateToJD(NoonDate(nextYear, nextMonth, 1)));
}

int MonthPillarOfDay(MYiDateEx& calendar, int year, int month, int day) {
    SolarYearMonth ym;
    SolarYearMonthOf(calendar, NoonDate(year, month, day), ym);
    return ym.MonthPillar;
}

int RoleOfStem(const RoleElements& roles, int stem) {
    const int element = StemElement(stem);
    for (int i = 0; i < 5; ++i)
        if (roles[size_t(i)] == element) return i;
    return 0;
}

int PillarScore(const RoleElements& roles, int pillar) {
    const float w1 = kRoleWeights[size_t(RoleOfStem(roles, PillarStem(pillar)))];
    const float w2 = kRoleWeights[size_t(RoleOfStem(roles, MainQiStem(PillarBranch(pillar))))];
    // Worked example: a useful stem (0.95) over an enemy main stem (−0.5) gives 0.3325 − 0.325 =
    // 0.0075; ×50 = 0.375 truncates to 0, so the score is 50.
    const float weighted = 0.35f * w1 + 0.65f * w2;
    const float scaled = 50.0f * weighted;
    return static_cast<int>(scaled) + 50;
}

void DailyCurve(MYiDateEx& calendar, const RoleElements& roles, int year, int month, std::vector<uint8_t>& out) {
    const int days = DaysInMonth(calendar, year, month);
    out.assign(size_t(days > 0 ? days : 0), 0);
    // c holds the day pillar of the 1st and is then stepped by one per day, wrapping at 60. The
    // month pillar is still looked up for every day, since a term can change it within the month.
    int c = calendar.DayCycleNumber(NoonDate(year, month, 1));
    for (int j = 1; j <= days; ++j) {
        const int score = PillarScore(roles, MonthPillarOfDay(calendar, year, month, j)) + PillarScore(roles, c);
        out[size_t(j - 1)] = static_cast<uint8_t>(score / 2);
        c = (c + 1) % 60;
    }
}

int DaysFromBirth(MYiDateEx& calendar, const TShortDate& birth, int year, int month) {
    return WholeDaysBetween(calendar.DateToJD(NoonDate(birth.Year, birth.Month, birth.Day)),
                            calendar.DateToJD(NoonDate(year, month, 1)));
}

bool MonthAccepted(int daysFromBirth, int year, int month, std::string* error) {
    const char* why = nullptr;
    if (daysFromBirth < 0)
        why = "the month begins before the birth date";
    else if (daysFromBirth > kMaxDaysFromBirth)
        why = "the month begins more than 54790 days after the birth date";
    else if (year == 1582 && month == 10)
        why = "October 1582 is not drawn";
    if (why && error) *error = why;
    return why == nullptr;
}

double Biorhythm(int t, int period) { return std::sin(2 * kPi * t / period) * 50 + 50; }

}  // namespace qorvel::daily
