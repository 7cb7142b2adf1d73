#pragma once
#include <cstdint>

#include "calendar/short_date.h"

namespace qorvel {

class MYiDateEx;

// The sexagenary pillars of one moment (numbers 0..59, 0 = 癸亥) and the year
// counted from 立春 (astronomical count).
struct FivePillars {
    int16_t YearPillar = 0;
    int16_t MonthPillar = 0;
    int16_t DayPillar = 0;
    int16_t HourPillar = 0;
    int16_t QuarterPillar = 0;  // ten-minute quarter inside the double hour
    int16_t PillarYear = 0;

    friend bool operator==(const FivePillars&, const FivePillars&) = default;
};

// Pillars of a Beijing-time moment. zishi is the 23-o'clock rule of the chart
// settings (0, 1: the day changes at 23:00; 1 and 2 also shift the 子 hour).
void FivePillarsOfDate(MYiDateEx& calendar, int zishi, const TShortDate& date, FivePillars& out);

}  // namespace qorvel
