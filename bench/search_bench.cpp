// The extended search's cost per candidate: cast, similarity and conditions of
// random birthdays of the last 120 years with the solar-month cache warm, the
// cold start of a search that fills the cache for those 120 years, and a
// small search whose candidates each fall in a month not met before.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "search/vorn_search_extend.h"

namespace qorvel {
namespace {

constexpr int kFirstYear = 1906;
constexpr int kLastYear = 2025;

std::vector<TMlInfo> RandomBirthdays(size_t n) {
    std::mt19937 random(2026);
    std::vector<TMlInfo> list(n);
    for (TMlInfo& info : list) {
        info.Date = {static_cast<int16_t>(kFirstYear + random() % (kLastYear - kFirstYear + 1)),
                     static_cast<int16_t>(1 + random() % 12), static_cast<int16_t>(1 + random() % 28),
                     static_cast<int16_t>(random() % 24), static_cast<int16_t>(random() % 60)};
        info.IsMale = static_cast<uint8_t>(random() % 2);
        info.Longitude = 120;
        info.Latitude = 30;
    }
    return list;
}

void BM_CandidateCastScoreAndMatch(benchmark::State& state) {
    const std::vector<TMlInfo> candidates = RandomBirthdays(22000);
    MVornSearchExtend engine;
    engine.BeginSearch(ChartSettings{});
    engine.PrefillYears(kFirstYear, kLastYear);
    engine.CastCandidate(candidates[0]);
    engine.SetReference(candidates[0], engine.chart);
    SearchConditions conditions;
    conditions.star[SpiritStar::TianYi] = 1;
    conditions.branchRelation[0] = 1;
    conditions.lackElement[4] = 1;
    size_t i = 0;
    for (auto _ : state) {
        const TMlInfo& info = candidates[i++ % candidates.size()];
        if (!engine.CastCandidate(info)) continue;
        benchmark::DoNotOptimize(engine.SimilarityScore());
        benchmark::DoNotOptimize(engine.MatchConditions(conditions));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_CandidateCastScoreAndMatch);

// A thousand candidates in a thousand different months of 120 years, three
// in ten entered as lunar dates, judged by a fresh engine with no month
// filled up front: what a search of a small case store costs a case.
void BM_ThousandNewMonths(benchmark::State& state) {
    std::vector<TMlInfo> candidates(1000);
    for (int i = 0; i < 1000; ++i) {
        TMlInfo& info = candidates[static_cast<size_t>(i)];
        info.Date = {static_cast<int16_t>(1900 + i % 120), static_cast<int16_t>(1 + i % 12),
                     static_cast<int16_t>(1 + i % 28), static_cast<int16_t>(i % 24), static_cast<int16_t>(i % 60)};
        info.IsLunar = i % 10 < 3;
        info.IsMale = static_cast<uint8_t>(i % 2);
        info.Longitude = 120;
        info.Latitude = 30;
    }
    MVornSearchExtend reference;
    reference.BeginSearch(ChartSettings{});
    reference.CastCandidate(candidates[0]);
    for (auto _ : state) {
        MVornSearchExtend engine;
        engine.BeginSearch(ChartSettings{});
        engine.SetReference(candidates[0], reference.chart);
        for (const TMlInfo& info : candidates)
            if (engine.CastCandidate(info)) benchmark::DoNotOptimize(engine.SimilarityScore());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_ThousandNewMonths)->Unit(benchmark::kMillisecond);

void BM_SearchColdStart(benchmark::State& state) {
    for (auto _ : state) {
        MVornSearchExtend engine;
        engine.BeginSearch(ChartSettings{});
        engine.PrefillYears(kFirstYear, kLastYear);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SearchColdStart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qorvel
