#pragma once
// The favourable-choices section (有利选择): the useful and the favourable
// element turned into everyday advice (direction, season, colour, numbers,
// place to live, food, medicine), and the people who help and get on with the
// person by their birth-year branch. The section composes its own text, which
// the display switches do not filter.
#include <array>

#include "judgement/chart_context.h"

namespace qorvel::judgement {

// The two 天乙贵人 branches of a day stem (branch numbers, 0 = 亥), in order.
std::array<int, 2> NoblemanBranches(int dayStem);

// The two other branches of a branch's three-harmony frame, in frame order.
std::array<int, 2> FramePartners(int branch);

// The six-combination partner of a branch.
int SixCombinationPartner(int branch);

// Writes the heading "有利选择：(指导后天补救、改造命运、趋吉避凶的事项)" into the
// pane (green, bold) and leaves out.Text holding the body: seven lines of
// advice by the useful and the favourable element, then the partner line.
void WriteFavourableChoices(const ChartContext& chart, SectionOutput& out);

}  // namespace qorvel::judgement
