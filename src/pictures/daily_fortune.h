#pragma once
// The numbers behind the daily-curve picture of the fortune-curve window: the
// days of a month, the month pillar of each day, the score of a pillar against
// the chart's five roles, the daily fortune of a month, the biorhythms and the
// months the picture accepts. Every date is taken at 12:01 of its day.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/short_date.h"

namespace qorvel {

class MYiDateEx;

namespace daily {

// Role weights by role index: useful, favourable, unfavourable, enemy, idle.
inline constexpr std::array<float, 5> kRoleWeights{0.95f, 0.5f, -0.95f, -0.5f, 0.0f};
// The last day after the birth date on which a drawn month may begin (about 150 years).
inline constexpr int kMaxDaysFromBirth = 54790;
// π of the biorhythms.
inline constexpr double kPi = 3.14159265;

using RoleElements = std::array<uint8_t, 5>;  // the element of each role (0 水 .. 4 金)

// A date of the calendar at 12:01 (year counted astronomically).
TShortDate NoonDate(int year, int month, int day);

// Whole days in the month: from its 1st to the 1st of the next one.
int DaysInMonth(MYiDateEx& calendar, int year, int month);

// The month pillar (0..59, 0 = 癸亥) in which the day lies, through the one
// pillar helper of the charts (a day of 立春 belongs to the new year's 寅 month
// from the shown minute of 立春 on).
int MonthPillarOfDay(MYiDateEx& calendar, int year, int month, int day);

// The first role whose element is the element of stem s; 0 when none is.
int RoleOfStem(const RoleElements& roles, int stem);

// The score of a pillar: its stem weighs 0.35, the main stem of its branch
// 0.65; 50 + the weighted role weights × 50 truncated toward zero in single
// precision, so 3..97.
int PillarScore(const RoleElements& roles, int pillar);

// The daily fortune of every day of the month: the mean (rounded down) of the
// scores of the day's month pillar and of its day pillar.
void DailyCurve(MYiDateEx& calendar, const RoleElements& roles, int year, int month, std::vector<uint8_t>& out);

// Whole days from the birth date (its day; the hour plays no part) to the 1st
// of the month.
int DaysFromBirth(MYiDateEx& calendar, const TShortDate& birth, int year, int month);

// True when the picture draws the month whose 1st lies daysFromBirth days
// after the birth date: not before it, at most kMaxDaysFromBirth after it and
// never October 1582 (the calendar reform's month). False with a message for
// developers otherwise.
bool MonthAccepted(int daysFromBirth, int year, int month, std::string* error);

// A biorhythm of the given period on day t after the birth: sin(2πt/period) × 50 + 50.
double Biorhythm(int t, int period);

}  // namespace daily
}  // namespace qorvel
