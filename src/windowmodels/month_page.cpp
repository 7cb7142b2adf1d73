/*
 * Builds the month page of the calendar window: the grid cells of one solar month with lunar day
 * names and solar terms, the terms' text, and the hit test from a click position back to a day.
 * BuildMonthPage checks the shown date, picks this month's terms out of the year's list, then lays
 * the days out row by row from the first day's weekday. October 1582 has its ten missing days
 * 5..14 skipped both when cells are numbered and when clicks are mapped back. MomentTexts and
 * DayDifference serve the same window's labels and day counting.
 */
#include "windowmodels/month_page.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "calendar/era_names.h"
#include "calendar/term_names.h"
#include "chartdata/chart_tables.h"
#include "chartdata/five_pillars.h"
#include "platform/encoding.h"

namespace qorvel {

namespace {

// Marks an empty term slot; no real day of the month can equal it.
constexpr int kNoTermDay = -100;
constexpr std::array<std::string_view, 12> kAnimals{"猪", "鼠", "牛", "虎", "兔", "龙",
                                                    "蛇", "马", "羊", "猴", "鸡", "狗"};

bool IsOctober1582(const TShortDate& d) { return d.Year == 1582 && d.Month == 10; }

// Days of a month (21 for October 1582), from the Julian days of its first
// and of the next month's first.
int MonthLength(MYiDateEx& calendar, int year, int month) {
    const double first = MYiDateEx::CalendarToJD(year, month, 1.5);
    const double next = MYiDateEx::CalendarToJD(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1.5);
    (void)calendar;
    // Noon-based Julian days differ by whole days, and rounding absorbs floating error. For
    // example, February 2024 gives 29.
    return static_cast<int>(std::lround(next - first));
}

std::string Format(const char* format, int a, int b = 0, int c = 0) {
    char buffer[64];
    // Callers pass as many %d as they use; the extra arguments are ignored. Longer output is cut
    // at 63 bytes.
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

}  // namespace

std::string LunarDayText(const TShortDate& lunar, bool leap) {
    std::string text = leap ? "闰" : "";
    text += lunar.Month == 1 ? std::string("正月") : MYiDateEx::ChineseNumeral(lunar.Month) + "月";
    if (lunar.Day <= 10) text += "初";
    text += MYiDateEx::ChineseNumeral(lunar.Day);
    return text;
}

MonthPageError BuildMonthPage(MYiDateEx& calendar, const TShortDate& shown, const std::vector<TTermRow>& yearTerms,
                              int baseSize, MonthPage& page) {
    if (!IsCalendarYear(DisplayYear(shown.Year))) return MonthPageError::Year;
    // A month out of 1..12 is reported as a Day error.
    if (shown.Month < 1 || shown.Month > 12) return MonthPageError::Day;
    const bool october1582 = IsOctober1582(shown);
    if (october1582 && shown.Day >= 5 && shown.Day <= 14) return MonthPageError::Day;
    const int length = MonthLength(calendar, shown.Year, shown.Month);
    // October 1582 is numbered up to 31, although it has only 21 days.
    const int lastDay = october1582 ? length + 10 : length;
    if (shown.Day < 1 || shown.Day > lastDay) return MonthPageError::Day;

    // The page is built in a local copy and moved in only at the end, so any error return leaves
    // the caller's page untouched.
    MonthPage out;
    out.Shown = shown;
    out.DaysInMonth = length;
    // The month's terms, up to the end row (at most 30 rows are read).
    for (TTermRow& slot : out.MonthTerms) slot.Date.Day = kNoTermDay;
    size_t slot = 0;
    for (size_t i = 0; i < yearTerms.size() && i < 30; ++i) {
        const TTermRow& row = yearTerms[i];
        if (row.Date.Year == kTermListEnd) break;
        // Rows of other months are skipped. So are terms beyond the slots MonthTerms holds.
        if (row.Date.Month != shown.Month || slot >= out.MonthTerms.size()) continue;
        out.MonthTerms[slot++] = row;
        out.TermText += std::string(kSolarTermNames[static_cast<size_t>(row.TermNumber % 24)]) + ":" +
                        Format("%d日%d时%d分\r\n\r\n", row.Date.Day, row.Date.Hour, row.Date.Minute);
    }
    const TShortDate first{shown.Year, shown.Month, 1, 12, 0};
    // This shifts the weekday number one place back, modulo 7: 1 gives column 0 and 0 gives column
    // 6.
    out.FirstColumn = (calendar.WeekdayOf(first) + 6) % 7;

    // Day cells start at row 1; DayIndexAt subtracts one row of columns to match.
    int row = 1;
    int column = out.FirstColumn;
    for (int j = 1; j <= length; ++j) {
        MonthCell cell;
        cell.Row = row;
        cell.Column = column;
        // In October 1582 the fifth cell shows 15, and the 21st shows 31.
        cell.Day = (october1582 && j >= 5) ? j + 10 : j;
        cell.Upper = cell.Day == 1 ? Format("%d月", shown.Month) : Format("%d", cell.Day);
        const TTermRow* term = nullptr;
        for (const TTermRow& t : out.MonthTerms)
            if (t.Date.Day == cell.Day) term = &t;
        if (term != nullptr) {
            cell.Colour = CellColour::Red;
            cell.UpperSize = baseSize + 1;
            cell.Upper += " " + std::string(kSolarTermNames[static_cast<size_t>(term->TermNumber % 24)]);
        } else {
            cell.UpperSize = baseSize + 5;
        }
        TShortDate lunar{};
        // The lunar date is taken at noon of the cell's day. The return value tells whether its
        // month is a leap month.
        const bool leap =
            calendar.SolarToLunar(TShortDate{shown.Year, shown.Month, static_cast<int16_t>(cell.Day), 12, 0}, lunar);
        cell.Lower = LunarDayText(lunar, leap);
        // A long name, such as a leap month with its 闰 prefix, gets the smaller font.
        cell.LowerSize = GbkWidth(cell.Lower) > 10 ? kMonthCellSmallSize : baseSize;
        cell.Selected = cell.Day == shown.Day;
        out.Cells.push_back(std::move(cell));
        if (++column >= kMonthGridColumns) {
            column = 0;
            ++row;
        }
    }
    page = std::move(out);
    return MonthPageError::None;
}

int DayIndexAt(const MonthPage& page, int x, int y, int width, int height) {
    const int cellWidth = width / kMonthGridColumns;
    const int cellHeight = height / kMonthGridRows;
    if (cellWidth <= 0 || cellHeight <= 0 || x < 0 || y < 0) return -1;
    // The result counts cells from the first day row, so a click in the top row gives a negative
    // value and -1.
    const int k = (y / cellHeight) * kMonthGridColumns + x / cellWidth - kMonthGridColumns;
    if (k < page.FirstColumn || k >= page.FirstColumn + page.DaysInMonth) return -1;
    int index = k - page.FirstColumn;
    // 0-based index 4 is the cell showing 15, so it maps to 14, the index of day 15.
    if (IsOctober1582(page.Shown) && index > 3) index += 10;
    return index;
}

CalendarMomentTexts MomentTexts(MYiDateEx& calendar, const TShortDate& shown) {
    CalendarMomentTexts texts;
    texts.Label = Format("%d年%d月", DisplayYear(shown.Year), shown.Month);
    FivePillars pillars;
    FivePillarsOfDate(calendar, 0, shown, pillars);
    texts.Eras = EraNamesOfYear(pillars.PillarYear) + "  【" +
                 std::string(kAnimals[static_cast<size_t>(FloorMod(pillars.YearPillar, 12))]) + "年】";
    const auto pillar = [](int p, const char* unit) {
        return std::string(StemName(p)) + std::string(BranchName(p)) + unit;
    };
    texts.Pillars = pillar(pillars.YearPillar, "年\r\n") + pillar(pillars.MonthPillar, "月\r\n") +
                    pillar(pillars.DayPillar, "日\r\n") + pillar(pillars.HourPillar, "时");
    return texts;
}

int DayDifference(double lastJD, double currentJD) {
    const double d = currentJD - lastJD;
    // The 0.1 nudge away from zero absorbs floating error before truncating. For example, 2.9999
    // gives 3, -2.9999 gives -3 and 0.5 gives 0.
    return static_cast<int>(d >= 0 ? d + 0.1 : d - 0.1);
}

}  // namespace qorvel
