#pragma once
#include <array>

#include "calendar/short_date.h"

namespace qorvel {

// The year, month, day and hour pillars (0..59, 0 = 癸亥) of a Beijing-time
// moment as scripts compute them: the year and month from 立春 and the jie,
// the day advanced at 23 o'clock, the hour stem from that day. Four zeros for
// a year outside 101..2999.
std::array<int, 4> FourPillarsOfMoment(const TShortDate& moment);

}  // namespace qorvel
