#pragma once
// Charts set up straight from four pillars: the stem and branch records and
// their counts as a cast fills them, without dates or text.
#include <array>
#include <cstdint>
#include <string_view>

#include "chartdata/chart_results.h"
#include "chartdata/chart_tables.h"
#include "chartdata/forces.h"
#include "chartdata/pillar_records.h"
#include "chartdata/stem_branch.h"

namespace qorvel {

inline ChartResults ChartOfPillars(int year, int month, int day, int hour) {
    ChartResults r{};
    r.Pillars = {static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day),
                 static_cast<int16_t>(hour)};
    FillPillarRecords(r);
    forces::MarkRelations(r);  // as the cast's details do before the rating
    return r;
}

// A chart marked, scored and rated as a fresh cast does it.
inline ChartResults RatedChart(int year, int month, int day, int hour, uint8_t congGe = 0, uint8_t biange = 1) {
    ChartResults r = ChartOfPillars(year, month, day, hour);
    forces::SummariseRelations(r);
    forces::ScoreElements(r);
    forces::RatingOptions o;
    o.congGe = congGe;
    o.biange = biange;
    forces::RateDayMaster(r, o);
    return r;
}

// Pillar numbers by name (甲子 = 1 .. 癸亥 = 0).
inline int P(std::string_view name) {
    for (int i = 0; i < 60; ++i)
        if (kPillarNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

}  // namespace qorvel
