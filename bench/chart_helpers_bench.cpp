// Stem, branch and relation helpers: sweeps over every argument combination.
// The "per_call" counter gives the time of one call.
#include <benchmark/benchmark.h>

#include "chartdata/stem_branch.h"

namespace qorvel {

namespace {

// kIsIterationInvariantRate multiplies the count by the iterations and divides by elapsed time,
// giving calls per second, and kInvert turns that into seconds per call; for example, 120 calls
// per iteration over 1,000 iterations in 0.012 s is 10,000,000 calls per second, shown as 100 ns
// per call.
void PerCall(benchmark::State& state, int callsPerIteration) {
    state.counters["per_call"] = benchmark::Counter(
        callsPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Calls f once for every stem 0..9 with every branch 0..11, which is 120 calls per iteration,
// matching the count passed to PerCall.
template <typename F>
void SweepStemBranch(benchmark::State& state, F f) {
    for (auto _ : state) {
        int acc = 0;
        for (int s = 0; s < 10; ++s)
            for (int b = 0; b < 12; ++b) {
                // Routing copies of the loop indices through DoNotOptimize keeps the compiler from
                // treating the arguments as known constants and folding or hoisting the call out
                // of the loop.
                int x = s, y = b;
                benchmark::DoNotOptimize(x);
                benchmark::DoNotOptimize(y);
                // Summing every result into acc and passing acc to DoNotOptimize keeps the results
                // in use, so the calls cannot be dropped as dead code.
                acc += f(x, y);
            }
        benchmark::DoNotOptimize(acc);
    }
    // The counter depends only on the per-iteration call count, so setting it once after the timed
    // loop is enough.
    PerCall(state, 120);
}

// Pairs every a with every b in 0..n-1, which is n × n calls per iteration; with n = 60, as
// PillarClash uses, that is 3,600 calls.
template <typename F>
void SweepPairs(benchmark::State& state, int n, F f) {
    for (auto _ : state) {
        int acc = 0;
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
                int x = a, y = b;
                benchmark::DoNotOptimize(x);
                benchmark::DoNotOptimize(y);
                acc += f(x, y);
            }
        benchmark::DoNotOptimize(acc);
    }
    PerCall(state, n * n);
}

void BM_GrowthPhaseOf(benchmark::State& s) {
    SweepStemBranch(s, [](int a, int b) { return GrowthPhaseOf(a, b); });
}
void BM_TenGodOf(benchmark::State& s) {
    SweepPairs(s, 10, [](int a, int b) { return TenGodOf(a, b); });
}
void BM_StemOfTenGod(benchmark::State& s) {
    // The result is converted to int so that it can be added into the int accumulator.
    SweepPairs(s, 10, [](int a, int b) { return int(StemOfTenGod(a, b)); });
}
void BM_SixCombination(benchmark::State& s) {
    SweepPairs(s, 12, [](int a, int b) { return SixCombination(a, b); });
}
void BM_SixHarm(benchmark::State& s) {
    SweepPairs(s, 12, [](int a, int b) { return SixHarm(a, b); });
}
void BM_SixDestruction(benchmark::State& s) {
    SweepPairs(s, 12, [](int a, int b) { return SixDestruction(a, b); });
}
void BM_BranchClash(benchmark::State& s) {
    SweepPairs(s, 12, [](int a, int b) { return BranchClash(a, b); });
}
void BM_BranchPunishment(benchmark::State& s) {
    SweepPairs(s, 12, [](int a, int b) { return BranchPunishment(a, b); });
}
void BM_StemCombination(benchmark::State& s) {
    SweepPairs(s, 10, [](int a, int b) { return StemCombination(a, b); });
}
void BM_PillarClash(benchmark::State& s) {
    SweepPairs(s, 60, [](int a, int b) { return int(PillarClash(a, b)); });
}

// Every triple of branches 0..11, which is 1,728 calls per iteration.
void BM_ThreeHarmonyFrame(benchmark::State& state) {
    for (auto _ : state) {
        int acc = 0;
        for (int a = 0; a < 12; ++a)
            for (int b = 0; b < 12; ++b)
                for (int c = 0; c < 12; ++c) {
                    int x = a, y = b, z = c;
                    benchmark::DoNotOptimize(x);
                    benchmark::DoNotOptimize(y);
                    benchmark::DoNotOptimize(z);
                    acc += ThreeHarmonyFrame(x, y, z);
                }
        benchmark::DoNotOptimize(acc);
    }
    PerCall(state, 12 * 12 * 12);
}

// One call for each pillar number 0..59, which is 60 per iteration.
void BM_NayinElement(benchmark::State& state) {
    for (auto _ : state) {
        int acc = 0;
        for (int p = 0; p < 60; ++p) {
            int x = p;
            benchmark::DoNotOptimize(x);
            acc += NayinElement(x);
        }
        benchmark::DoNotOptimize(acc);
    }
    PerCall(state, 60);
}

}  // namespace

// Google Benchmark runs these in the order they are registered here, which differs from the order
// of the definitions above.
BENCHMARK(BM_GrowthPhaseOf);
BENCHMARK(BM_TenGodOf);
BENCHMARK(BM_StemOfTenGod);
BENCHMARK(BM_SixCombination);
BENCHMARK(BM_SixHarm);
BENCHMARK(BM_SixDestruction);
BENCHMARK(BM_BranchClash);
BENCHMARK(BM_PillarClash);
BENCHMARK(BM_BranchPunishment);
BENCHMARK(BM_ThreeHarmonyFrame);
BENCHMARK(BM_StemCombination);
BENCHMARK(BM_NayinElement);

}  // namespace qorvel
