#pragma once
// The flow-year lists of the board page (years with their luck pillar, the
// twelve months of a year with their jie moments, the days of a month with
// their lunar dates, the twelve double hours of a day) and the year list of
// the flow-chart page.
#include <string>
#include <vector>

#include "calendar/short_date.h"

namespace qorvel {

class MYiDateEx;

// "甲子年(1岁 1984年 0运)" for every age from 1 to the last year of the tenth
// luck pillar. pillarYear: the year of birth counted from 立春; startAge: the
// luck start age in whole years.
std::vector<std::string> FlowYearItems(int pillarYear, int startAge);

// The twelve months of pillar year `year`, 寅 first: "丙寅月(2-4 10:27---3-5 4:22)",
// each from its jie to the next one.
std::vector<std::string> FlowMonthItems(MYiDateEx& calendar, int year);

// The day list of month `monthIndex` (0 = 寅) of pillar year `year`.
struct FlowDayList {
    std::vector<std::string> items;  // "甲子日(3-5 二月初五)", from the jie day through the next jie day
    TShortDate monthStart;           // the jie that opens the month (year, month, day used)
    int dayCycle = 0;                // day number 0..59 of the first item (1 = 甲子, 0 = 癸亥)
};
// False, with `out` unchanged, when a jie lies beyond the calendar's years.
bool FlowDayItems(MYiDateEx& calendar, int year, int monthIndex, FlowDayList& out);

// The twelve double hours of day `dayIndex` of a day list starting on day
// number dayCycle: "甲子时(23点---1点)" first.
std::vector<std::string> FlowHourItems(int dayIndex, int dayCycle);

// The list indexes of a moment's pillars (pillar numbers, 1 = 甲子 .. 0 = 癸亥).
int FlowMonthIndexOfPillar(int monthPillar);
int FlowHourIndexOfPillar(int hourPillar);
// The day item of a day pillar in a list of `count` days starting on dayCycle,
// at most the last item.
int FlowDayIndexOfPillar(int dayPillar, int dayCycle, int count);

// The flow-chart page: "%d年" for the 150 years from firstYear (astronomical count).
std::vector<std::string> FlowChartYearItems(int firstYear);
// The number before "年" in a year item (blanks trimmed), 1900 when there is
// none; false when the text holds no "年".
bool FlowChartYearOfItem(const std::string& text, int& year);
// The flow-chart page's hour items: "0时子" .. "23时子".
std::vector<std::string> FlowChartHourItems();

}  // namespace qorvel
