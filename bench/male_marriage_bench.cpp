// The male marriage rules 1 to 172 and the marriage-age prediction, on one
// chart as a cast leaves it.
#include <benchmark/benchmark.h>

#include <string>

#include "chartdata/chart_settings.h"
#include "chartdata/forces.h"
#include "chartdata/luck_year_table.h"
#include "chartdata/ml_info.h"
#include "chartdata/pillar_records.h"
#include "judgement/chart_facts.h"
#include "judgement/explain_filter.h"
#include "judgement/rule_list.h"
#include "rated_chart.h"
#include "topics/male_marriage_rules.h"
#include "topics/marriage_ages.h"

namespace qorvel {
namespace {

// 丙辰 丁酉 戊寅 庚申, marked, scored and rated as a cast does it.
struct Chart : RatedChart {
    Chart() : RatedChart({53, 34, 15, 57}, true) {}
};

void BM_MaleMarriageRules(benchmark::State& state) {
    const Chart chart;
    const ChartContext c = chart.Context();
    const judgement::ChartFacts f(c);
    MExplainFilter explain;
    for (auto _ : state) {
        explain.Clear();
        judgement::RuleRun run(f, explain, topics::MaleMarriageBank());
        topics::MaleMarriageRules(run);
        benchmark::DoNotOptimize(explain);
    }
}
BENCHMARK(BM_MaleMarriageRules);

void BM_PredictMarriageAges(benchmark::State& state) {
    const Chart chart;
    const ChartContext c = chart.Context();
    for (auto _ : state) {
        std::string text = topics::PredictMarriageAges(c);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_PredictMarriageAges);

}  // namespace
}  // namespace qorvel
