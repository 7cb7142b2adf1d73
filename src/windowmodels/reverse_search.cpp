/*
 * Turns the reverse-search window's list choices into four wanted pillar numbers and looks for a
 * moment that carries them. WantedPillars derives the month and hour stems from the chosen year
 * and day stems. ReverseSearchDates then tries one year per 60-year cycle, finds the day with the
 * wanted day pillar between two jie moments and checks it with SolarYearMonthOf. ResultLine prints
 * a found moment, and ParseListDate reads such a line back, so both must use the same five units.
 */
#include "windowmodels/reverse_search.h"

#include <cstdio>

#include "calendar/my_idate_ex.h"
#include "chartdata/chart_tables.h"
#include "chartdata/five_pillars.h"
#include "chartdata/whole_minutes.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

// The pillar of a stem and a branch (numbers mod 10 and mod 12), or -1 when
// their parities differ.
int PillarOrNone(int stem, int branch) {
    // A stem and a branch pair up in the 60-cycle only when their numbers share parity, so a
    // mismatched pair has no pillar.
    if (FloorMod(stem, 2) != FloorMod(branch, 2)) return -1;
    return MYiDateEx::CycleNumber(static_cast<int16_t>(stem), static_cast<int16_t>(branch));
}

// The moment `days` whole days after `date` at `hour`:00.
bool DayAfter(MYiDateEx& calendar, TShortDate date, int days, int hour, TShortDate& out) {
    // Counting from noon keeps the Julian-day sum on the intended calendar day whatever time the
    // input carried; the hour is set only after conversion.
    date.Hour = 12;
    date.Minute = 0;
    if (!calendar.JDToDate(calendar.DateToJD(date) + days, out)) return false;
    out.Hour = static_cast<int16_t>(hour);
    out.Minute = 0;
    return true;
}

}  // namespace

bool WantedPillars(const PillarChoice& c, std::array<int, 4>& wanted, std::string* bad) {
    // List index 0..9 becomes stem number 1..9, 0 (甲 1, 癸 0); branches shift the same way mod 12.
    const int yearStem = FloorMod(c.yearStem + 1, 10);
    const int yearBranch = FloorMod(c.yearBranch + 1, 12);
    const int year = PillarOrNone(yearStem, yearBranch);
    if (year < 0) {
        if (bad) *bad = "年";
        return false;
    }
    int y = FloorMod(year, 10);
    if (y == 0) y = 10;
    const int k = y <= 5 ? y : y - 5;
    const int monthBranch = FloorMod(c.monthBranch + 1, 12);
    // For a 甲 year (k 1) and 寅 (index 2) this is (12 mod 12) + 3 = 3, 丙, giving 丙寅.
    const int monthStem = FloorMod(FloorMod(c.monthBranch + 10, 12) + FloorMod(2 * k + 1, 10), 10);
    const int dayStem = FloorMod(c.dayStem + 1, 10);
    const int dayBranch = FloorMod(c.dayBranch + 1, 12);
    const int day = PillarOrNone(dayStem, dayBranch);
    if (day < 0) {
        if (bad) *bad = "日";
        return false;
    }
    int d = FloorMod(day, 10);
    if (d == 0) d = 10;
    const int kd = d <= 5 ? d : d - 5;
    const int hourBranch = FloorMod(c.hourBranch + 1, 12);
    // For a 甲 day (kd 1) and 子 (index 0) this is 1 + 0 = 1, 甲, giving 甲子.
    const int hourStem = FloorMod(FloorMod(2 * kd - 1, 10) + c.hourBranch, 10);
    wanted = {year, PillarOrNone(monthStem, monthBranch), day, PillarOrNone(hourStem, hourBranch)};
    return true;
}

bool ReverseSearchDates(MYiDateEx& calendar, const std::array<int, 4>& wanted, int startYear, TShortDate& found) {
    // a counts the years from startYear to the first year whose value (year + 6897) mod 60 equals
    // the wanted year pillar; wanted 10 at start value 40 gives -30, then 30.
    int a = wanted[0] - FloorMod(startYear + 6897, 60);
    if (a < 0) a += 60;
    const int branch = FloorMod(wanted[1], 12);
    // m is the calendar month whose jie opens the wanted month branch: 寅 (3) gives 2, 丑 (2) gives
    // 1, 子 (1) gives 0 and so 12.
    int m = branch - 1;
    if (m < 1) m += 12;
    const int h = FloorMod(FloorMod(wanted[3], 12) - 1, 12);  // 子 0 … 亥 11
    // Candidates stay within the calendar's years: a moment after 9999 could not be cast.
    for (int y = startYear + a; y <= 9999; y += 60) {
        // A January jie (m 1) is taken from year y + 1, and after a December jie (m 12) the next
        // jie lies in January of the following year.
        const int jieYear = m == 1 ? y + 1 : y;
        const int nextYear = m == 12 ? jieYear + 1 : jieYear;
        const int nextMonth = m == 12 ? 1 : m + 1;
        TShortDate t0, t1;
        if (!calendar.SolarTermMoment(static_cast<int16_t>(jieYear), static_cast<int16_t>(m), 1, t0) ||
            !calendar.SolarTermMoment(static_cast<int16_t>(nextYear), static_cast<int16_t>(nextMonth), 1, t1))
            continue;
        TShortDate jieDay = t0, nextDay = t1;
        jieDay.Hour = nextDay.Hour = 12;
        jieDay.Minute = nextDay.Minute = 0;
        const int n = WholeDaysBetween(calendar.DateToJD(jieDay), calendar.DateToJD(nextDay));
        const int d0 = calendar.DayCycleNumber(jieDay);
        // k is the offset from the jie day to the next day carrying the wanted day pillar; beyond
        // the next jie's day it lies outside the month.
        const int k = FloorMod(wanted[2] - d0, 60);
        if (k > n) continue;
        TShortDate g;
        if (!DayAfter(calendar, jieDay, k, 2 * h, g)) continue;
        // In the month: the pillars of the moment as a cast reads them.
        SolarYearMonth ym;
        SolarYearMonthOf(calendar, g, ym);
        // A candidate on a jie day may still fall before the jie moment, so the pillars are read
        // again and the year is skipped on a mismatch.
        if (ym.YearPillar != wanted[0] || ym.MonthBranch != branch) continue;
        found = g;
        return true;
    }
    return false;
}

std::string ResultLine(const TShortDate& d) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%d年 %d月 %d日 %d时 %d分", DisplayYear(d.Year), d.Month, d.Day, d.Hour,
                  d.Minute);
    return buffer;
}

bool ParseListDate(std::string_view line, TShortDate& date) {
    // The leading blank makes rfind always find a blank before the first number.
    const std::string text = " " + std::string(line);
    static const char* const kUnits[5] = {"年", "月", "日", "时", "分"};
    int values[5] = {};
    for (int i = 0; i < 5; ++i) {
        const size_t at = text.find(kUnits[i]);
        if (at == std::string::npos || at < 1) return false;
        const size_t blank = text.rfind(' ', at - 1);
        const std::string number = text.substr(blank + 1, at - blank - 1);
        int value = 0;
        if (!number.empty()) {
            char* end = nullptr;
            const long v = std::strtol(number.c_str(), &end, 10);
            // A number that does not parse whole, or lies outside ±99999, is read as 0 instead of
            // refusing the line.
            if (end != nullptr && *end == '\0' && v >= -99999 && v <= 99999) value = static_cast<int>(v);
        }
        values[i] = value;
    }
    // Display years skip 0, so display -1 becomes astronomical 0.
    if (values[0] < 0) values[0] += 1;
    date = TShortDate{static_cast<int16_t>(values[0]), static_cast<int16_t>(values[1]), static_cast<int16_t>(values[2]),
                      static_cast<int16_t>(values[3]), static_cast<int16_t>(values[4])};
    return true;
}

}  // namespace qorvel
