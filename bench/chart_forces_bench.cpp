// Element forces, day-master rating and relation marks of one chart.
#include <benchmark/benchmark.h>

#include "chart/chart_tables.h"
#include "chart/forces.h"
#include "chart/stem_branch.h"

namespace {

// The stem and branch records a cast fills before the analysis.
ChartResults ChartOf(int year, int month, int day, int hour) {
    ChartResults r{};
    r.Pillars = {static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day),
                 static_cast<int16_t>(hour)};
    const int dayStem = PillarStem(day);
    const int monthElement = BranchElement(PillarBranch(month));
    for (size_t i = 0; i < 4; ++i) {
        const int s = PillarStem(r.Pillars[i]);
        const int b = PillarBranch(r.Pillars[i]);
        r.Stems[i].TenGod = i == 2 ? -1 : static_cast<int16_t>(TenGodOf(dayStem, s));
        r.Stems[i].Group = i == 2 ? -1 : static_cast<int16_t>(r.Stems[i].TenGod / 2);
        if (i != 2) ++r.StemGroupCounts[static_cast<size_t>(r.Stems[i].Group)];
        r.Stems[i].Season = static_cast<uint8_t>(SeasonStateOf(StemElement(s), monthElement));
        r.Branches[i].TenGod = static_cast<int16_t>(TenGodOf(dayStem, MainQiStem(b)));
        r.Branches[i].Group = static_cast<int16_t>(r.Branches[i].TenGod / 2);
    }
    return r;
}

void BM_ScoreRateAndMarkOneChart(benchmark::State& state) {
    const ChartResults base = ChartOf(16, 13, 55, 55);  // 己卯 丙子 戊午 戊午
    forces::RatingOptions options;
    for (auto _ : state) {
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
    for (auto _ : state) benchmark::DoNotOptimize(forces::RelationsText(pillars));
}
BENCHMARK(BM_RelationParagraph);

}  // namespace
