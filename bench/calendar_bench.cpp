// Benchmarks of the calendar service and its astronomical model.
#include <benchmark/benchmark.h>

#include "calendar/astro_model.h"
#include "calendar/my_idate_ex.h"

namespace {

using qorvel::AstroModel;
using qorvel::kCalPi;
using qorvel::kCalPi2;

void BM_DateToJD(benchmark::State& state)
{
    MYiDateEx cal;
    TShortDate d{1987, 6, 15, 13, 45};
    for (auto _ : state) {
        benchmark::DoNotOptimize(cal.DateToJD(d));
        d.Day = static_cast<int16_t>(d.Day % 28 + 1);
    }
}
BENCHMARK(BM_DateToJD);

void BM_JDToDate(benchmark::State& state)
{
    MYiDateEx cal;
    double jd = 2446962.3;
    TShortDate out;
    for (auto _ : state) {
        cal.JDToDate(jd, out);
        benchmark::DoNotOptimize(out);
        jd += 0.37;
    }
}
BENCHMARK(BM_JDToDate);

void BM_DayCycleNumber(benchmark::State& state)
{
    MYiDateEx cal;
    TShortDate d{1987, 6, 15, 13, 45};
    for (auto _ : state) {
        benchmark::DoNotOptimize(cal.DayCycleNumber(d));
        d.Day = static_cast<int16_t>(d.Day % 28 + 1);
    }
}
BENCHMARK(BM_DayCycleNumber);

// Target angles step through successive terms / new moons so no result is reused.
void BM_LongitudeMoment(benchmark::State& state)
{
    double w = kCalPi2 * 25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AstroModel::LongitudeMoment(w));
        w += kCalPi / 12;
    }
}
BENCHMARK(BM_LongitudeMoment);

void BM_LongitudeMomentFast(benchmark::State& state)
{
    double w = kCalPi2 * 25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AstroModel::LongitudeMomentFast(w));
        w += kCalPi / 12;
    }
}
BENCHMARK(BM_LongitudeMomentFast);

void BM_ElongationMoment(benchmark::State& state)
{
    double w = kCalPi2 * 300;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AstroModel::ElongationMoment(w));
        w += kCalPi2;
    }
}
BENCHMARK(BM_ElongationMoment);

void BM_ElongationMomentFast(benchmark::State& state)
{
    double w = kCalPi2 * 300;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AstroModel::ElongationMomentFast(w));
        w += kCalPi2;
    }
}
BENCHMARK(BM_ElongationMomentFast);

void BM_SolarTermMoment(benchmark::State& state)
{
    MYiDateEx cal;
    TShortDate out;
    int16_t year = 1950;
    int16_t month = 1;
    for (auto _ : state) {
        cal.SolarTermMoment(year, month, 1, out);
        benchmark::DoNotOptimize(out);
        if (++month > 12) {
            month = 1;
            year = static_cast<int16_t>(year >= 2100 ? 1950 : year + 1);
        }
    }
}
BENCHMARK(BM_SolarTermMoment);

void BM_MonthBranchOf(benchmark::State& state)
{
    MYiDateEx cal;
    TShortDate d{1987, 6, 15, 13, 45};
    for (auto _ : state) {
        benchmark::DoNotOptimize(cal.MonthBranchOf(d));
        d.Day = static_cast<int16_t>(d.Day % 28 + 1);
    }
}
BENCHMARK(BM_MonthBranchOf);

void BM_TermsOfYear(benchmark::State& state)
{
    MYiDateEx cal;
    int year = 1950;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cal.TermsOfYear(year));
        year = year >= 2100 ? 1950 : year + 1;
    }
}
BENCHMARK(BM_TermsOfYear);

void BM_ToTrueSolarTime(benchmark::State& state)
{
    MYiDateEx cal;
    for (auto _ : state) {
        TShortDate d{1987, 6, 15, 13, 45};
        benchmark::DoNotOptimize(cal.ToTrueSolarTime(116.4f, d, 1));
    }
}
BENCHMARK(BM_ToTrueSolarTime);

}  // namespace
