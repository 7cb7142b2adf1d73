/*
 * Builds the text items of the flow-year pickers and maps chart pillars back to item indexes. Year
 * items need only arithmetic on the pillar number. Month and day items ask MYiDateEx for jie
 * moments, Julian days, day pillars and lunar dates. The dayCycle of a day list is the value that
 * FlowHourItems and FlowDayIndexOfPillar take to line their hours and pillars up with its items.
 */
#include "windowmodels/flow_year_lists.h"

#include <cstdio>
#include <cstdlib>

#include "calendar/my_idate_ex.h"
#include "chartdata/chart_tables.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

std::string CycleName(int n) { return std::string(StemName(n)) + std::string(BranchName(n)); }

// Stem number 1 (甲) .. 10 (癸) of a pillar or stem number.
int StemOneToTen(int n) {
    // Folds any pillar number into 1..10, a remainder of 0 becoming 10: 20 gives 10, and -3 gives
    // 7.
    const int c = FloorMod(n, 10);
    return c == 0 ? 10 : c;
}

std::string Format(const char* pattern, int a, int b, int c, int d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c, d);
    return buffer;
}

std::string LunarMonthText(int month, bool leap) {
    std::string text = leap ? "闰" : "";
    text += month == 1 ? std::string("正") : MYiDateEx::ChineseNumeral(static_cast<int16_t>(month));
    return text + "月";
}

std::string LunarDayText(int day) {
    return (day <= 10 ? std::string("初") : std::string()) + MYiDateEx::ChineseNumeral(static_cast<int16_t>(day));
}

// The jie of a Gregorian month taken at the given time of its day.
bool JieDay(MYiDateEx& calendar, int year, int month, int hour, int minute, TShortDate& jie, double& jd) {
    // The jie keeps its date, but its clock time is replaced, so the Julian day falls at the given
    // hour and minute of that date.
    if (!calendar.SolarTermMoment(static_cast<int16_t>(year), static_cast<int16_t>(month), 1, jie)) return false;
    TShortDate at = jie;
    at.Hour = static_cast<int16_t>(hour);
    at.Minute = static_cast<int16_t>(minute);
    jd = calendar.DateToJD(at);
    return true;
}

}  // namespace

std::vector<std::string> FlowYearItems(int pillarYear, int startAge) {
    std::vector<std::string> items;
    int y = pillarYear;
    int n = FloorMod(y + 6897, 60);
    // Luck 0 covers the years before the start age. With start age 3, ages 1-2 show 0, ages 3-12
    // show 1 and so on, and the list ends after age 102 once luck passes 10. With start age 1 the
    // count begins at 1 and ends after age 100.
    int luck = startAge == 1 ? 1 : 0;
    int age = 1;
    while (luck <= 10) {
        items.push_back(CycleName(n) + Format("年(%d岁 %d年 %d运)", age, DisplayYear(y), luck, 0));
        ++y;
        // The step comes after the item, so the age at which (age - startAge + 1) is a multiple of
        // ten is the last one of its pillar.
        if (FloorMod(age - startAge + 1, 10) == 0) ++luck;
        n = (n + 1) % 60;
        ++age;
    }
    return items;
}

std::vector<std::string> FlowMonthItems(MYiDateEx& calendar, int year) {
    std::vector<std::string> items;
    const int c = StemOneToTen(FloorMod(year + 6897, 60));
    // The first month's stem follows the year stem c: c = 1 and c = 6 both give 3, and c = 5 and c
    // = 10 both give 1.
    int stem = c <= 5 ? FloorMod(2 * c + 1, 10) : FloorMod(2 * c - 9, 10);
    int branch = 3;
    int y = year;
    // Each item runs from the jie of Gregorian month m to that of the next month, so the twelfth
    // item ends in February of the following year.
    int m = 2;
    for (int i = 0; i < 12; ++i) {
        TShortDate from, to;
        calendar.SolarTermMoment(static_cast<int16_t>(y), static_cast<int16_t>(m), 1, from);
        if (++m > 12) {
            ++y;
            m = 1;
        }
        calendar.SolarTermMoment(static_cast<int16_t>(y), static_cast<int16_t>(m), 1, to);
        items.push_back(std::string(StemName(stem)) + std::string(BranchName(branch)) + "月" +
                        Format("(%d-%d %d:%d---", from.Month, from.Day, from.Hour, from.Minute) +
                        Format("%d-%d %d:%d)", to.Month, to.Day, to.Hour, to.Minute));
        stem = (stem + 1) % 10;
        branch = (branch + 1) % 12;
    }
    return items;
}

bool FlowDayItems(MYiDateEx& calendar, int year, int monthIndex, FlowDayList& out) {
    int y = year;
    // Index 0 is February; index 11 runs past December into January of the next year.
    int m = monthIndex + 2;
    if (m > 12) {
        ++y;
        m = 1;
    }
    TShortDate start, next;
    double js = 0, je = 0;
    // The list starts at 12:30 of the first jie day and ends at 13:30 of the next one. Because the
    // loop steps whole days from the start and stops below the end, the next jie day is the last
    // item.
    if (!JieDay(calendar, y, m, 12, 30, start, js)) return false;
    const int ny = m == 12 ? y + 1 : y;
    const int nm = m == 12 ? 1 : m + 1;
    if (!JieDay(calendar, ny, nm, 13, 30, next, je)) return false;

    FlowDayList list;
    list.monthStart = start;
    list.dayCycle = calendar.DayCycleNumber(start);
    int k = list.dayCycle;
    for (double x = js; x < je; x += 1.0) {
        TShortDate date;
        if (!calendar.JDToDate(x, date)) return false;
        TShortDate lunar{};
        const bool leap = calendar.SolarToLunar(date, lunar);
        list.items.push_back(CycleName(k) + Format("日(%d-%d ", date.Month, date.Day, 0, 0) +
                             LunarMonthText(lunar.Month, leap) + LunarDayText(lunar.Day) + ")");
        k = (k + 1) % 60;
    }
    out = std::move(list);
    return true;
}

std::vector<std::string> FlowHourItems(int dayIndex, int dayCycle) {
    const int c = StemOneToTen(FloorMod(dayIndex + dayCycle, 60));
    // Day stems c and c + 5 share one run of hour stems: c = 1 starts at 1, and c = 5 at 9.
    const int c1 = c <= 5 ? c : c - 5;
    int stem = FloorMod(2 * c1 - 1, 10);
    int branch = 1;
    std::vector<std::string> items;
    for (int i = 0; i < 12; ++i) {
        // Hours start at 23, so the last item reads 21 to 23.
        const int from = (23 + 2 * i) % 24;
        items.push_back(std::string(StemName(stem)) + std::string(BranchName(branch)) +
                        Format("时(%d点---%d点)", from, (from + 2) % 24, 0, 0));
        stem = (stem + 1) % 10;
        branch = (branch + 1) % 12;
    }
    return items;
}

// A month pillar whose branch remainder is 3 maps to item 0, and remainder 2 maps to item 11.
int FlowMonthIndexOfPillar(int monthPillar) { return (FloorMod(monthPillar, 12) + 9) % 12; }

int FlowHourIndexOfPillar(int hourPillar) { return (FloorMod(hourPillar, 12) + 11) % 12; }

int FlowDayIndexOfPillar(int dayPillar, int dayCycle, int count) {
    // Offset from the list's first day: dayCycle 58 and dayPillar 2 give 4. An offset beyond the
    // list is clamped to its last item.
    const int index = FloorMod(dayPillar - dayCycle + 60, 60);
    return index < count ? index : count - 1;
}

std::vector<std::string> FlowChartYearItems(int firstYear) {
    std::vector<std::string> items;
    for (int i = 0; i < 150; ++i) items.push_back(std::to_string(firstYear + i) + "年");
    return items;
}

bool FlowChartYearOfItem(const std::string& text, int& year) {
    const size_t end = text.find("年");
    if (end == std::string::npos) return false;
    size_t a = 0, b = end;
    while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
    const std::string number = text.substr(a, b - a);
    char* stop = nullptr;
    const long value = number.empty() ? 0 : std::strtol(number.c_str(), &stop, 10);
    // An empty, non-numeric or out-of-int16 number still returns true, with 1900: "abc年" gives
    // 1900, and " 2024 年" gives 2024.
    year = (number.empty() || *stop != '\0' || value < -32768 || value > 32767) ? 1900 : static_cast<int>(value);
    return true;
}

std::vector<std::string> FlowChartHourItems() {
    std::vector<std::string> items;
    for (int h = 0; h < 24; ++h)
        items.push_back(std::to_string(h) + "时" + std::string(BranchName((h + 1) / 2 % 12 + 1)));
    return items;
}

}  // namespace qorvel
