#pragma once
#include <array>
#include <string_view>

namespace qorvel {

// The 24 solar terms by term number, 0 = 小寒 … 23 = 冬至.
inline constexpr std::array<std::string_view, 24> kSolarTermNames{
    "小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
    "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};

}  // namespace qorvel
