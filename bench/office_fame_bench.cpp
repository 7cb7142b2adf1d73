// The whole office and fame section, rules 1 to 230 with the two presence
// records, on one chart as a cast leaves it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chartdata/chart_settings.h"
#include "chartdata/forces.h"
#include "chartdata/luck_year_table.h"
#include "chartdata/ml_info.h"
#include "chartdata/pillar_records.h"
#include "judgement/explain_filter.h"
#include "platform/memory_rich_text.h"
#include "rated_chart.h"
#include "topics/office_fame_section.h"

namespace qorvel {
namespace {

// 丙辰 丁酉 戊寅 庚申, marked, scored and rated as a cast does it.
struct Chart : RatedChart {
    Chart() : RatedChart({53, 34, 15, 57}, true) {}
};

void BM_OfficeFameRules(benchmark::State& state) {
    const Chart chart;
    const ChartContext c = chart.Context();
    MExplainFilter explain;
    for (auto _ : state) {
        explain.Clear();
        topics::RunOfficeFameRules(c, explain);
        benchmark::DoNotOptimize(explain);
    }
}
BENCHMARK(BM_OfficeFameRules);

// The whole section as the reading runs it: the collector cleared, the
// heading written, every rule tested.
void BM_OfficeFameSection(benchmark::State& state) {
    const Chart chart;
    const ChartContext c = chart.Context();
    MExplainFilter explain;
    std::string text;
    for (auto _ : state) {
        MemoryRichText pane;
        SectionOutput out{text, explain, &pane};
        topics::WriteOfficeFameSection(c, out);
        benchmark::DoNotOptimize(explain);
    }
}
BENCHMARK(BM_OfficeFameSection);

}  // namespace
}  // namespace qorvel
