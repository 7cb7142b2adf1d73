#pragma once
#include <string>

#include "pictures/picture_chart_facts.h"

namespace qorvel {

// Optional rows under the four pillars of the chart text: 支亲 (ten god of each
// branch's main stem), 自坐 (growth phase of each stem at its own branch) and
// 空亡 (void branches of each pillar's decade). Zero to three lines, each ending
// in CR LF; empty when the three switches are off.
std::string ExtraPillarRowsText(const PictureChartFacts& chart);

// Optional 支亲 row under the ten luck pillars (no line end); empty unless the
// pillar 支亲 switch is on.
std::string ExtraLuckRowsText(const PictureChartFacts& chart);

}  // namespace qorvel
