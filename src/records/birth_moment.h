#pragma once
#include "calendar/short_date.h"
#include "chartdata/ml_info.h"

namespace qorvel {

// Whether a birth moment can exist, for cases that come in from outside (a
// birthday file, a database file imported or restored): a real day of the
// calendar in the years the program converts (-4713 to 9999), an hour of 0 to
// 23 and a minute of 0 to 59. A lunar date must be a day of its lunar month
// (a leap month only where the year has one) with a solar day in those years.
bool SolarMomentExists(const TShortDate& date);
bool BirthMomentExists(const TMlInfo& info);

}  // namespace qorvel
