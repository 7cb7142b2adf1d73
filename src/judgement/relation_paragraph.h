#pragma once
// The relation paragraph of the element-balance section: the stem
// combinations of the four pillars, then their branch relations.
#include <array>
#include <cstdint>
#include <string>

#include "judgement/chart_context.h"

namespace qorvel {

namespace judgement {

// The paragraph for four pillar numbers (0..59, 0 = 癸亥), ending in a blank line.
std::string RelationsText(const std::array<int16_t, 4>& pillars);

// Appends the paragraph of the chart's pillars to the composed text.
void WriteRelations(const ChartContext& chart, SectionOutput& out);

}  // namespace judgement

}  // namespace qorvel
