#pragma once
// The perpetual calendar's month page as data: the cells of one Gregorian
// month with their day, lunar date and solar term, the term list of the
// month, and the pillars and eras of the shown moment. The window paints the
// page and hit-tests clicks on it; tests read it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/my_idate_ex.h"
#include "calendar/short_date.h"
#include "chartdata/chart_tables.h"

namespace qorvel {

inline constexpr int kCalendarMinYear = -4713;  // display numbering (no year 0)
inline constexpr int kCalendarMaxYear = 9999;
inline constexpr int kMonthGridColumns = 7;
inline constexpr int kMonthGridRows = 7;  // the weekday header and six weeks
// The point size of a lunar date longer than five characters.
inline constexpr int kMonthCellSmallSize = 8;

// A year in display numbering (…, -2, -1, 1, 2, …) and astronomical numbering
// (…, -1, 0, 1, …); DisplayYear (chartdata/chart_tables.h) goes back.
inline int AstronomicalYear(int displayYear) { return displayYear < 0 ? displayYear + 1 : displayYear; }
// A display year the calendar shows: not 0, within -4713..9999.
inline bool IsCalendarYear(int displayYear) {
    return displayYear != 0 && displayYear >= kCalendarMinYear && displayYear <= kCalendarMaxYear;
}

enum class CellColour { Blue, Red };

// One day cell of the grid (row 1..6, column 0..6 from Monday).
struct MonthCell {
    int Row = 0;
    int Column = 0;
    int Day = 0;        // the day of the month it shows
    std::string Upper;  // "5", "2月", "4 立春"
    std::string Lower;  // the lunar date: "初五", "闰正月十一"
    CellColour Colour = CellColour::Blue;
    int UpperSize = 0;  // font sizes in points
    int LowerSize = 0;
    bool Selected = false;  // the day of the day list
};

struct MonthPage {
    TShortDate Shown;                      // astronomical year
    int DaysInMonth = 0;                   // cells of the month (21 for October 1582)
    int FirstColumn = 0;                   // grid column of the first of the month
    std::array<TTermRow, 3> MonthTerms{};  // a slot left over has day -100
    std::string TermText;                  // "立春:4日16时27分\r\n\r\n…"
    std::vector<MonthCell> Cells;
};

// Why a page could not be made.
enum class MonthPageError { None, Year, Day };

// Lays out the month of `shown` (year astronomical; month, day, hour, minute
// as chosen) with the year's terms `yearTerms` (TermsOfYear, with its end row).
// baseSize is the window's font size. Fails for a year outside the calendar
// and for a day that does not exist (1582-10-05 … 14, 31 in a 30-day month).
MonthPageError BuildMonthPage(MYiDateEx& calendar, const TShortDate& shown, const std::vector<TTermRow>& yearTerms,
                              int baseSize, MonthPage& page);

// The lunar date of a cell: "闰" for a leap month, the month ("正月",
// "十一月"), then the day with "初" up to the tenth.
std::string LunarDayText(const TShortDate& lunar, bool leap);

// The day index (day - 1, as the day list holds it) of a click at (x, y) on
// a grid of the given size, or -1 outside the month's cells.
int DayIndexAt(const MonthPage& page, int x, int y, int width, int height);

// The texts of the shown moment: "%d年%d月" (display year), the eras of the
// year counted from 立春 with its animal, and its four pillars.
struct CalendarMomentTexts {
    std::string Label;
    std::string Eras;
    std::string Pillars;
};
CalendarMomentTexts MomentTexts(MYiDateEx& calendar, const TShortDate& shown);

// The day count between two clicked Julian days as the calendar shows it:
// rounded to whole days, 0.1 towards the sign, then truncated.
int DayDifference(double lastJD, double currentJD);

}  // namespace qorvel
