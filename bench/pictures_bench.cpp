// The plain models behind the pictures: the palaces and stars of one age
// (target: under 2 µs).
#include <benchmark/benchmark.h>

#include "pictures/gong12_calc.h"

namespace {

using namespace qorvel;

void BM_PalaceYear(benchmark::State& state) {
    PalaceChartData data;
    data.Pillars = {17, 39, 5, 12};
    data.LifePalaceBranch = 4;
    data.BirthDate.Year = 1990;
    data.i12GongShenSha = 1;
    MGong12Calc calc;
    calc.SetChartData(data);
    PalaceYearTable table;
    int age = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc.ComputeYear(age % 150 + 1, table));
        benchmark::DoNotOptimize(table);
        ++age;
    }
}
BENCHMARK(BM_PalaceYear)->Unit(benchmark::kNanosecond);

}  // namespace
