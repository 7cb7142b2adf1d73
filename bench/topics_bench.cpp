// The facts of one year of life and the luck-year judgements of a whole life.
#include <benchmark/benchmark.h>

#include <string>

#include "chartdata/chart_settings.h"
#include "chartdata/forces.h"
#include "chartdata/luck_year_table.h"
#include "chartdata/ml_info.h"
#include "chartdata/pillar_records.h"
#include "judgement/explain_filter.h"
#include "judgement/luck_year_facts.h"
#include "platform/memory_rich_text.h"
#include "rated_chart.h"
#include "topics/luck_year_judgements.h"
#include "topics/marriage_section.h"
#include "topics/quick_judgements.h"

namespace qorvel {
namespace {

// A chart marked, scored and rated as a cast does it: 己卯 丙子 戊午 戊午.
struct Chart : RatedChart {
    Chart() : RatedChart({16, 13, 55, 55}, true) {
        results.StartAge = 4;
        results.PillarYear = 1999;
    }
};

void BM_BuildLuckYearFacts(benchmark::State& state) {
    const Chart chart;
    const ChartContext c = chart.Context();
    int age = 16;
    for (auto _ : state) {
        LuckYearFacts f{};
        f.Age = static_cast<int16_t>(age);
        judgement::BuildLuckYearFacts(c, f);
        benchmark::DoNotOptimize(f);
        age = age == 100 ? 16 : age + 1;
    }
}
BENCHMARK(BM_BuildLuckYearFacts);

// Ages 16..100 of one chart into one collector, as the luck section runs them.
void BM_LuckYearJudgementsOfALife(benchmark::State& state) {
    const Chart chart;
    const ChartContext c = chart.Context();
    MExplainFilter explain;
    std::string text;
    for (auto _ : state) {
        for (int age = 16; age <= 100; ++age) {
            explain.Clear();
            topics::LuckYearJudgements(c, age, explain, text);
        }
        benchmark::DoNotOptimize(explain);
    }
}
BENCHMARK(BM_LuckYearJudgementsOfALife)->Unit(benchmark::kMicrosecond);

// The whole marriage section of one chart (without the marriage ages) into
// the in-memory pane and the collector.
void BM_MarriageSection(benchmark::State& state) {
    const Chart chart;
    const ChartContext c = chart.Context();
    MExplainFilter explain;
    MemoryRichText pane;
    std::string text;
    for (auto _ : state) {
        pane.Clear();
        SectionOutput out{text, explain, &pane};
        topics::WriteMarriageSection(c, out);
        benchmark::DoNotOptimize(explain);
    }
}
BENCHMARK(BM_MarriageSection)->Unit(benchmark::kMicrosecond);
// The whole quick-judgement section of one chart, graves included, into a
// collector without a pane.
void BM_QuickJudgements(benchmark::State& state) {
    const Chart chart;
    const ChartContext c = chart.Context();
    MExplainFilter explain;
    std::string text;
    SectionOutput out{text, explain, nullptr};
    for (auto _ : state) {
        topics::WriteQuickJudgements(c, out);
        benchmark::DoNotOptimize(explain);
    }
}
BENCHMARK(BM_QuickJudgements)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qorvel
