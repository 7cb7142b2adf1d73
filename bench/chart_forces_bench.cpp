// Element forces, day-master rating and relation marks of one chart.
#include <benchmark/benchmark.h>

#include "chartdata/chart_tables.h"
#include "chartdata/forces.h"
#include "chartdata/pillar_records.h"
#include "chartdata/stem_branch.h"
#include "judgement/relation_paragraph.h"

namespace qorvel {

namespace {

// The stem and branch records a cast fills before the analysis.
ChartResults ChartOf(int year, int month, int day, int hour) {
    // The value-initialized results get only their four pillar numbers set here, and
    // FillPillarRecords then derives the stem and branch records from them, so Pillars has to be
    // filled before that call.
    ChartResults r{};
    r.Pillars = {static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day),
                 static_cast<int16_t>(hour)};
    FillPillarRecords(r);
    return r;
}

void BM_ScoreRateAndMarkOneChart(benchmark::State& state) {
    const ChartResults base = ChartOf(16, 13, 55, 55);  // 己卯 丙子 戊午 戊午
    forces::RatingOptions options;
    for (auto _ : state) {
        // Each pass starts from a fresh copy of the unmarked chart, so marks and scores left by
        // the previous pass never feed into the next one, and base stays unchanged.
        ChartResults r = base;
        forces::MarkRelations(r);
        forces::ScoreElements(r);
        forces::RateDayMaster(r, options);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ScoreRateAndMarkOneChart);

void BM_ScoreRateAndMarkManyCharts(benchmark::State& state) {
    int p = 0;
    forces::RatingOptions options;
    for (auto _ : state) {
        // Four pillar numbers that change on every pass, stepping by 1, 7, 13 and 31 modulo 60;
        // for example, p = 1 gives 1, 10, 18 and 42, so successive charts differ in every pillar.
        ChartResults r = ChartOf(p % 60, (p * 7 + 3) % 60, (p * 13 + 5) % 60, (p * 31 + 11) % 60);
        forces::MarkRelations(r);
        forces::ScoreElements(r);
        forces::RateDayMaster(r, options);
        benchmark::DoNotOptimize(r);
        ++p;
    }
}
BENCHMARK(BM_ScoreRateAndMarkManyCharts);

void BM_RelationParagraph(benchmark::State& state) {
    const std::array<int16_t, 4> pillars{1, 26, 31, 56};  // 甲子 己丑 甲午 己未
    // Only the four pillar numbers go in, so this times the relation paragraph built without any
    // cast or scoring.
    for (auto _ : state) benchmark::DoNotOptimize(qorvel::judgement::RelationsText(pillars));
}
BENCHMARK(BM_RelationParagraph);

}  // namespace

}  // namespace qorvel
