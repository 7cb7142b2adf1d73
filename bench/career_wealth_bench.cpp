// The career and wealth section of one chart: the blocks and the occupation
// rules into one collector, the heading into no pane.
#include <benchmark/benchmark.h>

#include <string>

#include "chartdata/chart_settings.h"
#include "chartdata/forces.h"
#include "chartdata/luck_year_table.h"
#include "chartdata/ml_info.h"
#include "chartdata/pillar_records.h"
#include "judgement/explain_filter.h"
#include "rated_chart.h"
#include "topics/career_sayings.h"
#include "topics/career_wealth_section.h"
#include "topics/occupation_rules.h"

namespace qorvel {
namespace {

// A chart marked, scored and rated as a cast does it: 己卯 丙子 戊午 戊午.
struct Chart : RatedChart {
    Chart() : RatedChart({16, 13, 55, 55}, true) { forces::SetFavourClasses(results); }
};

void BM_CareerWealthSection(benchmark::State& state) {
    const Chart chart;
    const ChartContext c = chart.Context();
    MExplainFilter explain;
    std::string text;
    for (auto _ : state) {
        SectionOutput out{text, explain, nullptr};
        topics::WriteCareerWealthSection(c, out);
        benchmark::DoNotOptimize(explain);
    }
}
BENCHMARK(BM_CareerWealthSection)->Unit(benchmark::kMicrosecond);

void BM_OccupationRules(benchmark::State& state) {
    const Chart chart;
    const ChartContext c = chart.Context();
    MExplainFilter explain;
    for (auto _ : state) {
        explain.Clear();
        topics::RunOccupationRules(c, explain);
        benchmark::DoNotOptimize(explain);
    }
}
BENCHMARK(BM_OccupationRules)->Unit(benchmark::kMicrosecond);

// The three lists of sayings alone.
void BM_CareerSayings(benchmark::State& state) {
    const Chart chart;
    const ChartContext c = chart.Context();
    MExplainFilter explain;
    for (auto _ : state) {
        explain.Clear();
        topics::RunCareerSayings(c, explain);
        benchmark::DoNotOptimize(explain);
    }
}
BENCHMARK(BM_CareerSayings)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qorvel
