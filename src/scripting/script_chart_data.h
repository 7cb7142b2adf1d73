#pragma once
#include <string>
#include <vector>

#include "calendar/short_date.h"
#include "chartdata/chart_results.h"
#include "chartdata/chart_settings.h"
#include "chartdata/luck_year_table.h"
#include "chartdata/ml_info.h"

namespace qorvel {

// The copy of the cast chart that every script function reads. A run copies
// the chart in at its start; the functions change nothing but output.
struct ScriptChartData {
    static constexpr int kStarTextCount = 5;

    TMlInfo birthInfo;
    ChartResults results;
    LuckYearTable luckTable;
    ChartSettings settings;
    TShortDate calcDate;   // the engine's calculation date (Gregorian, astronomical year)
    TShortDate lunarDate;  // lunar year, month, day, hour, minute of the birth
    // Spirit-star texts (UTF-8) of the year, month, day and hour pillars and of
    // the chart as a whole: always exactly five.
    std::vector<std::string> starTexts = std::vector<std::string>(kStarTextCount);
    std::string output;  // GBK: the header line and what the running script wrote
};

}  // namespace qorvel
