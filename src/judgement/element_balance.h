#pragma once
// The element-balance section "命局生克制化" (position 2 of the reading): the
// element counts and forces, the balance of supporting and draining forces,
// yin and yang, the day master's score and strength, the useful elements, the
// season, the climate remedy, the month commander, the classical useful gods,
// the patterns and the ten-god table. The engine adds the relation paragraph
// after it.
#include <string>

#include "judgement/chart_context.h"

namespace qorvel::judgement {

// A share in percent with one decimal ("45.2"); "0.0" when whole is 0.
std::string PercentText(long long part, long long whole);

// The three count and force lines, each without a line end.
struct ElementCountLines {
    std::string withHidden;        // "※五行个数(计入藏干)： 3旺水 …"
    std::string stemsAndBranches;  // "  五行个数(不计藏干)： …"
    std::string forces;            // "  五行力量：水45(12.3%)  …"
};
ElementCountLines CountLinesOf(const ChartResults& r);

// The two lines of the classical and the chart's useful stems:
// "  穷通宝鉴喜用：…\r\n  四柱八字喜用：…，…。"
std::string ClassicUsefulText(const ChartContext& chart);

// The part of the section that goes into the composed text: balance, yin and
// yang, strength, roles, season, climate, commander, useful gods, patterns and
// the ten-god table.
std::string ElementBalanceBody(const ChartContext& chart);

// Writes the heading (red, bold) and the three count lines (the first red, the
// others green, all bold) into the pane and leaves out.Text holding the body.
void WriteElementBalance(const ChartContext& chart, SectionOutput& out);

}  // namespace qorvel::judgement
