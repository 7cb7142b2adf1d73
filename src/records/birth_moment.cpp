/*
 * Checks whether a solar or lunar birth moment can exist. Year, hour and minute are range-tested
 * first, then one shared calendar object either validates the solar day or converts the lunar
 * date.
 */
#include "records/birth_moment.h"

#include <string>

#include "calendar/my_idate_ex.h"

namespace qorvel {

namespace {

constexpr int kFirstYear = -4713;
constexpr int kLastYear = 9999;

// The calendar of the checks, made once.
MYiDateEx& Calendar() {
    static MYiDateEx calendar;
    return calendar;
}

bool TimeExists(const TShortDate& date) {
    return date.Hour >= 0 && date.Hour <= 23 && date.Minute >= 0 && date.Minute <= 59;
}

}  // namespace

bool SolarMomentExists(const TShortDate& date) {
    if (date.Year < kFirstYear || date.Year > kLastYear || !TimeExists(date)) return false;
    return Calendar().IsValidDate(date);
}

bool BirthMomentExists(const TMlInfo& info) {
    if (!info.IsLunar) return SolarMomentExists(info.Date);
    const TShortDate& lunar = info.Date;
    if (lunar.Year < kFirstYear || lunar.Year > kLastYear || !TimeExists(lunar)) return false;
    if (lunar.Month < 1 || lunar.Month > 12 || lunar.Day < 1 || lunar.Day > 30) return false;
    TShortDate solar;
    std::string message;
    // The conversion both tests the lunar day and the leap flag and yields the solar date, whose
    // year is then held to the same range.
    if (!Calendar().LunarToSolar(lunar, solar, info.IsLeap != 0, message)) return false;
    return solar.Year >= kFirstYear && solar.Year <= kLastYear;
}

}  // namespace qorvel
