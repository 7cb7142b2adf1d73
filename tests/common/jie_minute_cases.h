#pragma once
// Moments around the shown minute of a jie, with the year and month pillars
// every place that computes the pillars of a moment must give them. The shown
// minute is the jie's moment rounded to the minute; the exact moments are:
//   立春 1904-02-05 13:24:11 (shown 13:24)   立春 2024-02-04 16:26:52 (shown 16:27)
//   惊蛰 2024-03-05 10:22:30 (shown 10:22)   立夏 1934-05-06 13:30:46 (shown 13:31)
#include <array>
#include <string>

#include "calendar/short_date.h"

namespace qorvel::testcases {

struct JieMinuteCase {
    TShortDate moment;
    const char* yearPillar;
    const char* monthPillar;
    const char* what;
};

// Within the shown minute of 立春 the moment is in the new year and its 寅
// month, whether the exact second has passed or not; any other jie opens its
// month at the exact moment, so its shown minute may still be the old month.
inline constexpr std::array<JieMinuteCase, 9> kJieMinuteCases{{
    {{1904, 2, 5, 13, 23}, "癸卯", "乙丑", "the minute before the shown minute of 立春"},
    {{1904, 2, 5, 13, 24}, "甲辰", "丙寅", "the shown minute of 立春, before its exact second"},
    {{1904, 2, 5, 13, 25}, "甲辰", "丙寅", "the minute after 立春"},
    {{2024, 2, 4, 16, 26}, "癸卯", "乙丑", "the minute before 立春's shown minute, seconds before its exact moment"},
    {{2024, 2, 4, 16, 27}, "甲辰", "丙寅", "the shown minute of 立春, after its exact second"},
    {{2024, 3, 5, 10, 22}, "甲辰", "丙寅", "the shown minute of 惊蛰, before its exact moment"},
    {{2024, 3, 5, 10, 23}, "甲辰", "丁卯", "the minute after 惊蛰"},
    {{1934, 5, 6, 13, 30}, "甲戌", "戊辰", "the minute before 立夏's shown minute, before its exact moment"},
    {{1934, 5, 6, 13, 31}, "甲戌", "己巳", "the shown minute of 立夏, after its exact second"},
}};

inline std::string DateText(const TShortDate& d) {
    return std::to_string(d.Year) + "-" + std::to_string(d.Month) + "-" + std::to_string(d.Day) + " " +
           std::to_string(d.Hour) + ":" + std::to_string(d.Minute);
}

}  // namespace qorvel::testcases
