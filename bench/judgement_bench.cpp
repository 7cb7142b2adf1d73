// The classical pattern lists and the character and family extra rules on one
// chart as a cast leaves it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chartdata/chart_settings.h"
#include "chartdata/forces.h"
#include "chartdata/luck_year_table.h"
#include "chartdata/ml_info.h"
#include "chartdata/pillar_records.h"
#include "judgement/chart_facts.h"
#include "judgement/classical_patterns.h"
#include "judgement/explain_filter.h"
#include "judgement/extra_rules.h"
#include "rated_chart.h"
#include "texts/text_resource.h"

namespace qorvel {
namespace {

// 丙辰 丁酉 戊寅 庚申, marked, scored and rated as a cast does it.
struct Chart : RatedChart {
    Chart() : RatedChart({53, 34, 15, 57}, true) { results.FetalOrigin = 35; }
};

void BM_PatternLists(benchmark::State& state) {
    const Chart chart;
    std::vector<std::string> list;
    for (auto _ : state) {
        judgement::InnerEighteenPatterns(chart.results, list);
        benchmark::DoNotOptimize(list);
        judgement::OuterEighteenPatterns(chart.results, list);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_PatternLists);

void BM_ExtraRules(benchmark::State& state) {
    const Chart chart;
    const ChartContext c = chart.Context();
    const judgement::ChartFacts facts(c);
    MExplainFilter explain;
    for (auto _ : state) {
        explain.Clear();
        judgement::RuleRun run(facts, explain, TextResource::Named(judgement::kExtraRuleBank));
        judgement::RunExtraRules(run, judgement::CharacterExtraRules());
        judgement::RunExtraRules(run, judgement::FamilyExtraRules());
        benchmark::DoNotOptimize(explain);
    }
}
BENCHMARK(BM_ExtraRules);

}  // namespace
}  // namespace qorvel
