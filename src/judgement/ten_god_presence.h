#pragma once
// How strongly one ten god is present in a chart: in how many of the four
// stems it shows, in how many hidden stems of the four branches it is held,
// whether one of those lies in an earth tomb branch, and whether the month
// gives it strength; with the answer worded as one short line. The career and
// wealth section asks it for 偏财 and 正财, the office and fame section for
// 七杀 and 正官.
#include <cstdint>
#include <string>

#include "chartdata/chart_results.h"

namespace qorvel {

// The presence record of one ten god. A fresh record is clear; the query only
// adds to the counts it is given, so clear a record before it is reused.
struct TShenStruct {
    uint8_t StemCount = 0;    // the four stems (the day stem included) holding the ten god
    uint8_t HiddenCount = 0;  // hidden stems of the four branches holding it
    uint8_t InTomb = 0;       // 1 when one of those hidden stems lies in 丑, 辰, 未 or 戌
    std::string Info;         // the worded answer, appended to

    friend bool operator==(const TShenStruct&, const TShenStruct&) = default;
};

namespace judgement {

// True when the month supports the ten god g (0..9) of a day stem: the main
// qi of the month branch has the ten god's element or produces it.
bool TenGodInSeason(int dayStem, int monthBranch, int g);

// Adds the presence of ten god g (0..9, reduced modulo 10) in the chart's four
// pillars to the record and appends the worded answer to its Info:
// "%s信息：" with the name, then the stem clause ("天干 %d透，" and the season
// word, or "天干不透。") and the branch clause ("地支 %d藏，", the season word
// and "暗藏入库。" when one lies in a tomb, or "地支不藏。").
void GetTenGodPresence(const ChartResults& chart, int g, TShenStruct& out);

}  // namespace judgement

}  // namespace qorvel
