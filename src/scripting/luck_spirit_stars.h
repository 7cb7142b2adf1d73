#pragma once
// The spirit stars that a luck or annual pillar brings to a chart, as scripts
// read them: each star's name and one blank, in a fixed order of sixteen
// rules.
#include <array>
#include <string>
#include <string_view>

#include "scripting/script_chart_data.h"

namespace qorvel {

// The four stars of the day branch's trine that rule 13 names (at most one of them).
inline constexpr std::array<std::string_view, 4> kScriptStarTable{"驿马", "华盖", "桃花", "灾煞"};

// The GBK star text of pillar p (0..59) against the chart in data; empty when it brings no star.
void LuckSpiritStars(const ScriptChartData& data, int p, std::string& gbk);

// The same text in UTF-8.
std::string LuckSpiritStarsUtf8(const ScriptChartData& data, int p);

}  // namespace qorvel
