#pragma once
// The closing block of a reading: the closing remark, then, when the settings
// ask for it and the file exists, each line of dat/EndInfo.txt.
#include <string>

#include "chartdata/chart_settings.h"

namespace qorvel::judgement {

// The block's text, every line ending in "\r\n". The file is GBK; its lines
// are plain outside text and stay exactly as they are.
std::string ClosingBlockText(const ChartSettings& settings, const std::string& endInfoPath);

// The legend of the sentence marks, written when the marks are on.
inline constexpr std::string_view kMarkLegend = "【提示：●=中性断语，★=吉利断语，☆=不利断语】\r\n";

}  // namespace qorvel::judgement
