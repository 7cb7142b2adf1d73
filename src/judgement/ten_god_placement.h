#pragma once
// The ten-god placement section (十神定位论断): which ten god stands in each
// pillar's stem and branch and what it means in that place, then one reading
// for each stem-over-branch pairing of the year, month and hour pillars. The
// section composes its own text, which the display switches do not filter.
#include "judgement/chart_context.h"

namespace qorvel::judgement {

// String-table id of the reading of ten god g (0..9) standing in pillar p
// (0 year, 1 month, 2 day, 3 hour): 5101 + 4·g + p.
int TenGodInPillarTextId(int g, int p);

// String-table id of the reading of stem ten god s over branch ten god b:
// 8500 + 10·s + b.
int TenGodPairTextId(int s, int b);

// Writes the heading "十神定位论断：" into the pane (blue, bold) and leaves
// out.Text holding the body: one line per pillar (the day line names the day
// branch only), then each distinct pairing of the year, month and hour
// pillars once, every line after two blanks and the line prefix.
void WriteTenGodPlacement(const ChartContext& chart, SectionOutput& out);

}  // namespace qorvel::judgement
