#pragma once
#include <cstdint>

namespace qorvel {

// Whole units between two moments given as Julian days that each stand on a
// whole minute (both carry the same extra second of MYiDateEx::DateToJD). The
// difference of two such days times 1440 lands a hair above or below the whole
// number, so it is first rounded to the nearest minute; hours and days are then
// whole divisions of those minutes (rounded down, also for a negative span).
int32_t WholeMinutesBetween(double fromJd, double toJd);
int32_t WholeHoursBetween(double fromJd, double toJd);
int32_t WholeDaysBetween(double fromJd, double toJd);

}  // namespace qorvel
