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

    // The chart a script reads: the birth, the results and luck scores, and
    // the dates the engine worked with.
    void SetChart(const TMlInfo& birth, const ChartResults& chart, const LuckYearTable& luck, const TShortDate& calc,
                  const TShortDate& lunar) {
        birthInfo = birth;
        results = chart;
        luckTable = luck;
        calcDate = calc;
        lunarDate = lunar;
    }
    // The settings and the spirit-star texts; missing texts are empty,
    // further ones are dropped.
    void SetTexts(const ChartSettings& chosen, const std::vector<std::string>& stars) {
        settings = chosen;
        starTexts.assign(kStarTextCount, std::string());
        for (size_t i = 0; i < stars.size() && i < starTexts.size(); ++i) starTexts[i] = stars[i];
    }
};

}  // namespace qorvel
