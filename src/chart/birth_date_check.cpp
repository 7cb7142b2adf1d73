// Birth-date check and conversion: the entered moment becomes the standard
// time moment, the calculation date of the chosen time base and the lunar date.
#include <array>

#include "chart/vorn_ex.h"

namespace qorvel {

namespace {

const char* const kLunarOutOfRange = "时间越界，年份在-4713到9999之间";
const char* const kNoSuchDate = "不存在这个日期";
const char* const kCalcOutOfRange = "公、农历正常转换年份在-4713到9999之间";
const char* const kNoSuchHour = "不存在这个时间，小时在0到23之间";
const char* const kNoSuchMinute = "不存在这个时间，分钟在0到59之间";

// Daylight-saving periods of 1986..1991 (start and end month/day); the clock
// changed at 02:00.
struct DaylightPeriod {
    int startMonth, startDay, endMonth, endDay;
};
constexpr std::array<DaylightPeriod, 6> kDaylightPeriods{{
    {5, 4, 9, 14},   // 1986
    {4, 12, 9, 13},  // 1987
    {4, 10, 9, 11},  // 1988
    {4, 16, 9, 17},  // 1989
    {4, 15, 9, 16},  // 1990
    {4, 14, 9, 15},  // 1991
}};

bool YearInRange(int year) { return year >= -4713 && year <= 9999; }

}  // namespace

bool CVornEx::RemoveDaylightSaving(TShortDate& d) {
    if (d.Year < 1986 || d.Year > 1991 || d.Month < 4 || d.Month > 9) return false;
    const DaylightPeriod& p = kDaylightPeriods[static_cast<size_t>(d.Year - 1986)];
    bool inside = false;
    if (d.Month > p.startMonth && d.Month < p.endMonth)
        inside = true;
    else if (d.Month == p.startMonth && (d.Day > p.startDay || (d.Day == p.startDay && d.Hour > 2)))
        inside = true;
    else if (d.Month == p.endMonth && (d.Day < p.endDay || (d.Day == p.endDay && d.Hour < 2)))
        inside = true;
    if (!inside) return false;
    // Two extra seconds keep the rounding on the right minute.
    Calendar.JDToDate(Calendar.DateToJD(d) - 1.0 / 24.0 + 2.0 / 86400.0, d);
    return true;
}

bool CVornEx::ConvertBirthDate(const TMlInfo& input, BirthDates& out, std::string& error) {
    error.clear();
    // The time of day first: an hour of 24 or a minute of 60 would pass
    // through the conversions as the next day or hour.
    if (input.Date.Hour < 0 || input.Date.Hour > 23) {
        error = kNoSuchHour;
        return false;
    }
    if (input.Date.Minute < 0 || input.Date.Minute > 59) {
        error = kNoSuchMinute;
        return false;
    }
    TShortDate calc;
    if (input.IsLunar) {
        if (!Calendar.LunarToSolar(input.Date, calc, input.IsLeap != 0, error)) return false;
        if (!YearInRange(calc.Year)) {
            error = kLunarOutOfRange;
            return false;
        }
    } else {
        if (!Calendar.IsValidDate(input.Date)) {
            error = kNoSuchDate;
            return false;
        }
        calc = input.Date;
    }
    out.InputDate = calc;

    out.DaylightRemoved = 0;
    if (Settings.bDaylight) out.DaylightRemoved = RemoveDaylightSaving(calc) ? 1 : 0;

    out.StandardDate = calc;
    out.BirthJD = Calendar.DateToJD(calc);

    if (Settings.idate == 1 || Settings.idate == 2)
        out.EquationSeconds = Calendar.ToTrueSolarTime(input.Longitude, calc, Settings.idate);
    out.CalcDate = calc;

    TShortDate t = calc;
    if (t.Hour == 23 && (Settings.zishi == 0 || Settings.zishi == 1)) Calendar.NextDay(t);
    if (!YearInRange(t.Year)) {
        error = kCalcOutOfRange;
        return false;
    }
    out.IsLeap = Calendar.SolarToLunarWithMonthLength(t, out.LunarDate, out.LunarMonthDays) ? 1 : 0;
    return true;
}

bool CVornEx::CheckBirthDate() {
    ErrorText.clear();
    BirthDates dates;
    dates.EquationSeconds = EquationSeconds;  // kept when the time base is standard time
    std::string error;
    if (!ConvertBirthDate(Input, dates, error)) {
        ErrorText = error;
        return false;
    }
    CalcDate = dates.CalcDate;
    InputDate = dates.InputDate;
    StandardDate = dates.StandardDate;
    DaylightRemoved = dates.DaylightRemoved;
    BirthJD = dates.BirthJD;
    EquationSeconds = dates.EquationSeconds;
    LunarDate = dates.LunarDate;
    LunarMonthDays = dates.LunarMonthDays;
    Input.IsLeap = dates.IsLeap;
    return true;
}

}  // namespace qorvel
