// The female rule list of the marriage section (rules 1 to 248) on one chart.
#include <benchmark/benchmark.h>

#include "chartdata/chart_settings.h"
#include "chartdata/forces.h"
#include "chartdata/luck_year_table.h"
#include "chartdata/ml_info.h"
#include "chartdata/pillar_records.h"
#include "judgement/explain_filter.h"
#include "topics/female_marriage_rules.h"

namespace qorvel {
namespace {

// A woman's chart marked, scored and rated as a cast does it: 戊辰 己未 辛卯 壬辰.
struct Chart {
    ChartResults results{};
    TMlInfo input;
    ChartSettings settings;
    LuckYearTable luck;
    EngineFacts facts;

    Chart() {
        results.Pillars = {5, 56, 28, 29};
        FillPillarRecords(results);
        forces::MarkRelations(results);
        forces::SummariseRelations(results);
        forces::ScoreElements(results);
        forces::RateDayMaster(results, forces::RatingOptions{});
        input.IsMale = 0;
    }
    ChartContext Context() const { return {results, input, settings, luck, facts, nullptr}; }
};

void BM_FemaleMarriageRules(benchmark::State& state) {
    const Chart chart;
    const ChartContext c = chart.Context();
    MExplainFilter explain;
    for (auto _ : state) {
        explain.Clear();
        topics::RunFemaleMarriageRules(c, explain);
        benchmark::DoNotOptimize(explain);
    }
}
BENCHMARK(BM_FemaleMarriageRules);

}  // namespace
}  // namespace qorvel
