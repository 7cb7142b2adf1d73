// The female rule list of the marriage section (rules 1 to 248) on one chart.
#include <benchmark/benchmark.h>

#include "chartdata/chart_settings.h"
#include "chartdata/forces.h"
#include "chartdata/luck_year_table.h"
#include "chartdata/ml_info.h"
#include "chartdata/pillar_records.h"
#include "judgement/explain_filter.h"
#include "rated_chart.h"
#include "topics/female_marriage_rules.h"

namespace qorvel {
namespace {

// A woman's chart marked, scored and rated as a cast does it: 戊辰 己未 辛卯 壬辰.
struct Chart : RatedChart {
    Chart() : RatedChart({5, 56, 28, 29}, false) {}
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
