#pragma once

namespace qorvel {

// The texts the main window shows.

// The window caption before any cast.
inline constexpr const char* kProgramTitle = "Qorvel 7.6";

// The name cleaner's message, shown when a typed name had to be changed.
inline constexpr const char* kNameCleanedMessage =
    "姓名中包含：\"、*、<、>、?、\\、/、|、'、：等字符。已经处理为合适的文本！";

// The year check's message and caption.
inline constexpr const char* kYearErrorMessage =
    "年份必须在-4713到9999年之间，并且没有公元0年\r\n注意：公元前用负数，比如公元前120年，就输入-120";
inline constexpr const char* kYearErrorCaption = "年份错误";

// The remark box's text while it holds no remark.
inline constexpr const char* kRemarkPrompt = "输入自己的评语：";

// What a picture shows while no chart is cast.
inline constexpr const char* kNoEightChart = "请先排一个正确的八字盘！";

// The chart pane's text while a chart is cast.
inline constexpr const char* kCastingText = "排八字运算中..............";

}  // namespace qorvel
