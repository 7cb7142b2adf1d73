#pragma once
// Names of the calendar that the chart texts and pictures share: the
// weekdays, the rules naming the 盲派 luck change, and the lunar month and
// day as written in a date (the solar terms are in calendar/term_names.h).
#include <array>
#include <string>
#include <string_view>

namespace qorvel {

// Weekdays from Sunday, as written after "星期".
inline constexpr std::array<std::string_view, 7> kWeekdayNames{"日", "一", "二", "三", "四", "五", "六"};
// How the 盲派 change date is named, by the year pillar's nayin element.
inline constexpr std::array<std::string_view, 5> kBlindLuckRuleNames{
    "(冬至前三天亥时)", "(大寒当日寅时)", "(清明前三天午时)", "(芒种后九天辰时)", "(处暑当日申时)"};

// "正月", "十一月", with "闰" before a leap month.
std::string LunarMonthText(int month, bool leap);
// "初一" .. "初十", then the numeral.
std::string LunarDayText(int day);

}  // namespace qorvel
