/*
 * Maps a day pillar and an hour pillar to two line numbers of the SANMING bank. It then writes
 * those two lines, each behind the chart's line prefix, as the section body.
 */
#include "judgement/day_hour_reading.h"

#include "judgement/section_frame.h"
#include "platform/num_util.h"

namespace qorvel::judgement {

SanMingLines SanMingLineNumbers(int dayPillar, int hourPillar) {
    const int d = FloorMod(dayPillar - 1, 10) + 1;   // 甲 = 1 .. 癸 = 10
    const int h = FloorMod(hourPillar - 1, 12) + 1;  // 子 = 1 .. 亥 = 12
    const int b = FloorMod(dayPillar - 1, 12) + 1;
    SanMingLines lines;
    // Each day stem owns 84 lines, 7 per hour. For day pillar 1 (甲子) at hour pillar 1 (子): d = 1,
    // h = 1, b = 1, so A = 1 and B = 1 + (1 + 1) / 2 = 2.
    lines.stemLine = 84 * (d - 1) + 7 * (h - 1) + 1;
    lines.pillarLine = lines.stemLine + (b + 1) / 2;
    return lines;
}

void WriteDayHourReading(const ChartContext& chart, SectionOutput& out, const TextResource& bank) {
    WriteHeading(out.Pane, "三命通会论断：", clBlue);
    const SanMingLines n = SanMingLineNumbers(chart.Results.Pillars[PillarPos::Day], chart.Results.Pillars[PillarPos::Hour]);
    const std::string& prefix = chart.Facts.LinePrefix;
    out.Text = "  " + prefix + bank.Line(n.stemLine) + "\r\n" + "  " + prefix + bank.Line(n.pillarLine) + "\r\n\r\n";
}

}  // namespace qorvel::judgement
