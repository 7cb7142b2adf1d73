#pragma once
// Birth moments that carry four given pillars: the year pillar, the month
// branch, the day pillar and the hour branch (the month and hour stems follow
// from the year and day stems), searched forward in steps of 60 years.
#include <array>
#include <string>
#include <string_view>

#include "calendar/short_date.h"

namespace qorvel {

class MYiDateEx;

// The list indexes of the reverse-search window: stems 甲 … 癸 as 0..9,
// branches 子 … 亥 as 0..11, -1 for a list without selection.
struct PillarChoice {
    int yearStem = -1, yearBranch = -1;
    int monthBranch = -1;
    int dayStem = -1, dayBranch = -1;
    int hourBranch = -1;
};

// The four wanted pillar numbers (0 = 癸亥 … 59), or false with the pillar that
// cannot exist ("年" or "日": a stem and a branch of different parity) in *bad.
bool WantedPillars(const PillarChoice& choice, std::array<int, 4>& wanted, std::string* bad);

// One search step from the astronomical year `startYear` up to 9999: the
// first moment (minute 0) whose pillars are the wanted ones, with the jie
// moments and the year change at 立春 as every cast reads them. False when no
// year up to 9999 holds one (a later moment is never offered).
bool ReverseSearchDates(MYiDateEx& calendar, const std::array<int, 4>& wanted, int startYear, TShortDate& found);

// "%d年 %d月 %d日 %d时 %d分" with the year in display numbering.
std::string ResultLine(const TShortDate& date);

// A result line back into a moment (year astronomical); false when one of the
// five units is missing.
bool ParseListDate(std::string_view line, TShortDate& date);

}  // namespace qorvel
