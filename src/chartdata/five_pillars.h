#pragma once
#include <array>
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

// The solar year and month of a Beijing-time moment (a whole minute).
struct SolarYearMonth {
    int16_t PillarYear = 0;   // year counted from 立春
    int16_t YearPillar = 0;   // (PillarYear + 6897) mod 60
    int16_t MonthBranch = 0;  // 1 = 子 .. 11 = 戌, 0 = 亥
    int16_t MonthPillar = 0;  // the branch with the month stem of the year pillar
    // The jie that opened the month, its mid-term and the next jie, each rounded to the minute.
    std::array<TShortDate, 3> Terms{};

    friend bool operator==(const SolarYearMonth&, const SolarYearMonth&) = default;
};

// The year and month of a moment. The year changes at the shown (rounded)
// minute of 立春; within that minute the moment also belongs to the new year's
// 寅 month, opened by 立春, even when the exact moment of 立春 lies a few seconds
// later. Every other jie opens its month at its exact moment.
void SolarYearMonthOf(MYiDateEx& calendar, const TShortDate& moment, SolarYearMonth& out);

// The year counted from 立春 of a moment (the rule above).
int PillarYearOf(MYiDateEx& calendar, const TShortDate& moment);

// The month pillar of a month branch (1 = 子 .. 0 = 亥) in a year of the given
// year pillar: the 寅 month of a 甲 or 己 year is 丙寅, and so on.
int MonthPillarOfBranch(int yearPillar, int monthBranch);

// The day, double-hour and quarter pillars of a date as it stands (the other
// fields of out are left as they are). zishi is the 23-o'clock rule of the
// chart settings (0, 1: the day changes at 23:00; 1 and 2 also shift the 子 hour).
void DayAndHourPillarsOf(MYiDateEx& calendar, int zishi, const TShortDate& date, FivePillars& out);

// Pillars of a Beijing-time moment: the year and month as SolarYearMonthOf
// gives them, the day and hour as DayAndHourPillarsOf.
void FivePillarsOfDate(MYiDateEx& calendar, int zishi, const TShortDate& date, FivePillars& out);

}  // namespace qorvel
