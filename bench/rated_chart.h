#pragma once
// A chart from four pillars, marked, scored and rated as a cast does it, and
// the judgement context over it: what the section benchmarks run on.
#include <array>
#include <cstdint>

#include "chartdata/chart_settings.h"
#include "chartdata/forces.h"
#include "chartdata/luck_year_table.h"
#include "chartdata/ml_info.h"
#include "chartdata/pillar_records.h"
#include "judgement/chart_context.h"

namespace qorvel {

struct RatedChart {
    ChartResults results{};
    TMlInfo input;
    ChartSettings settings;
    LuckYearTable luck;
    EngineFacts facts;

    RatedChart(std::array<int16_t, 4> pillars, bool male) {
        for (size_t i = 0; i < pillars.size(); ++i) results.Pillars[i] = pillars[i];
        FillPillarRecords(results);
        forces::MarkRelations(results);
        forces::SummariseRelations(results);
        forces::ScoreElements(results);
        forces::RateDayMaster(results, forces::RatingOptions{});
        input.IsMale = male ? 1 : 0;
    }
    ChartContext Context() const { return {results, input, settings, luck, facts, nullptr}; }
};

}  // namespace qorvel
