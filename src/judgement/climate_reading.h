#pragma once
// The climate reading (position 4 of the reading): the section of QT01 (day
// stems 癸 to 戊) or QT02 (己 to 壬) keyed by the day stem and the month branch.
#include <string>

#include "judgement/chart_context.h"
#include "texts/text_resource.h"

namespace qorvel::judgement {

// "[%d%d]" of s = day pillar mod 10 and m = month pillar mod 12, in decimal
// without leading zeros: [00], [29], [511].
std::string ClimateKey(int dayPillar, int monthPillar);

// True when the day stem reads the second bank (s > 5).
bool ClimateInSecondBank(int dayPillar);

// Writes the heading "穷通宝鉴-调侯用神参考：" into the pane and leaves
// out.Text holding the body: the section's lines, each with "\r\n", then
// "\r\n" (a key not found gives "\r\n" alone).
void WriteClimateReading(const ChartContext& chart, SectionOutput& out, const TextResource& first,
                         const TextResource& second);

}  // namespace qorvel::judgement
