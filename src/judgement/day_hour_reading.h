#pragma once
// The day-and-hour reading (position 3 of the reading): two lines of the
// SANMING bank, the reading of the day stem at the birth hour and that of the
// day pillar at the birth hour.
#include <string>

#include "judgement/chart_context.h"
#include "texts/text_resource.h"

namespace qorvel::judgement {

struct SanMingLines {
    int stemLine = 0;    // line A: the day stem at the hour
    int pillarLine = 0;  // line B: the day pillar at the hour
};

// Line numbers (from 1) for a day and an hour pillar (0..59, 0 = 癸亥):
// A = 84·(d − 1) + 7·(h − 1) + 1 and B = A + ⌈b / 2⌉, with d the day stem
// 1..10, h the hour branch 1..12 and b the day branch 1..12.
SanMingLines SanMingLineNumbers(int dayPillar, int hourPillar);

// Writes the heading "三命通会论断：" into the pane and leaves out.Text holding
// the body: both lines, each after two blanks and the line prefix.
void WriteDayHourReading(const ChartContext& chart, SectionOutput& out, const TextResource& bank);

}  // namespace qorvel::judgement
