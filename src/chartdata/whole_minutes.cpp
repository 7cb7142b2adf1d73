/*
 * Rounds a Julian-day span to whole minutes, then floors that count to whole hours or days.
 */
#include "chartdata/whole_minutes.h"

#include <cmath>

namespace qorvel {

namespace {

// Rounds the quotient down rather than toward zero: FloorDiv(-61, 60) gives -2, where plain
// division gives -1.
int32_t FloorDiv(int32_t a, int32_t b) {
    const int32_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

int32_t WholeMinutesBetween(double fromJd, double toJd) {
    return static_cast<int32_t>(std::llround((toJd - fromJd) * 1440.0));
}

int32_t WholeHoursBetween(double fromJd, double toJd) { return FloorDiv(WholeMinutesBetween(fromJd, toJd), 60); }

int32_t WholeDaysBetween(double fromJd, double toJd) { return FloorDiv(WholeMinutesBetween(fromJd, toJd), 1440); }

}  // namespace qorvel
