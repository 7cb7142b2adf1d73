/*
 * Chooses the climate text bank from the day stem, then copies into the section body the bank's
 * section keyed by day stem and month branch. The two helpers only forward to the key and bank
 * rules in climate_reading_texts.
 */
#include "judgement/climate_reading.h"

#include "judgement/climate_reading_texts.h"
#include "judgement/section_frame.h"
#include "platform/num_util.h"

namespace qorvel::judgement {

std::string ClimateKey(int dayPillar, int monthPillar) { return ClimateReadingKey(dayPillar, monthPillar); }

bool ClimateInSecondBank(int dayPillar) { return ClimateReadingResource(dayPillar) == "QT02"; }

void WriteClimateReading(const ChartContext& chart, SectionOutput& out, const TextResource& first,
                         const TextResource& second) {
    WriteHeading(out.Pane, "穷通宝鉴-调侯用神参考：", clBlue);
    const int day = chart.Results.Pillars[PillarPos::Day];
    // Day stems 6..9 read the second bank, so the chosen bank is the one whose section list holds
    // this key.
    const TextResource& bank = ClimateInSecondBank(day) ? second : first;
    out.Text.clear();
    // Exact comparisons: the key line starts the copy, a line "[end]" stops it.
    if (const auto lines = bank.Section(ClimateKey(day, chart.Results.Pillars[PillarPos::Month])))
        for (const std::string& line : *lines) out.Text += line + "\r\n";
    // This line end is added in every case, so a key that is not found still leaves "\r\n".
    out.Text += "\r\n";
}

}  // namespace qorvel::judgement
