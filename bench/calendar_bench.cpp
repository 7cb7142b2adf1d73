// Benchmarks of the calendar service and its astronomical model.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "calendar/astro_model.h"
#include "calendar/my_idate_ex.h"

namespace qorvel {

namespace {

void BM_DateToJD(benchmark::State& state) {
    MYiDateEx cal;
    TShortDate d{1987, 6, 15, 13, 45};
    for (auto _ : state) {
        benchmark::DoNotOptimize(cal.DateToJD(d));
        d.Day = static_cast<int16_t>(d.Day % 28 + 1);
    }
}
BENCHMARK(BM_DateToJD);

void BM_JDToDate(benchmark::State& state) {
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

void BM_DayCycleNumber(benchmark::State& state) {
    MYiDateEx cal;
    TShortDate d{1987, 6, 15, 13, 45};
    for (auto _ : state) {
        benchmark::DoNotOptimize(cal.DayCycleNumber(d));
        d.Day = static_cast<int16_t>(d.Day % 28 + 1);
    }
}
BENCHMARK(BM_DayCycleNumber);

// Target angles step through successive terms / new moons so no result is reused.
void BM_LongitudeMoment(benchmark::State& state) {
    double w = kCalPi2 * 25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AstroModel::LongitudeMoment(w));
        w += kCalPi / 12;
    }
}
BENCHMARK(BM_LongitudeMoment);

void BM_LongitudeMomentFast(benchmark::State& state) {
    double w = kCalPi2 * 25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AstroModel::LongitudeMomentFast(w));
        w += kCalPi / 12;
    }
}
BENCHMARK(BM_LongitudeMomentFast);

void BM_ElongationMoment(benchmark::State& state) {
    double w = kCalPi2 * 300;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AstroModel::ElongationMoment(w));
        w += kCalPi2;
    }
}
BENCHMARK(BM_ElongationMoment);

void BM_ElongationMomentFast(benchmark::State& state) {
    double w = kCalPi2 * 300;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AstroModel::ElongationMomentFast(w));
        w += kCalPi2;
    }
}
BENCHMARK(BM_ElongationMomentFast);

void BM_SolarTermMoment(benchmark::State& state) {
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

void BM_MonthBranchOf(benchmark::State& state) {
    MYiDateEx cal;
    TShortDate d{1987, 6, 15, 13, 45};
    for (auto _ : state) {
        benchmark::DoNotOptimize(cal.MonthBranchOf(d));
        d.Day = static_cast<int16_t>(d.Day % 28 + 1);
    }
}
BENCHMARK(BM_MonthBranchOf);

void BM_TermsOfYear(benchmark::State& state) {
    MYiDateEx cal;
    int year = 1950;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cal.TermsOfYear(year));
        year = year >= 2100 ? 1950 : year + 1;
    }
}
BENCHMARK(BM_TermsOfYear);

void BM_ToTrueSolarTime(benchmark::State& state) {
    MYiDateEx cal;
    for (auto _ : state) {
        TShortDate d{1987, 6, 15, 13, 45};
        benchmark::DoNotOptimize(cal.ToTrueSolarTime(116.4f, d, 1));
    }
}
BENCHMARK(BM_ToTrueSolarTime);

// A lunar conversion of a random date 1900-2100 from a cold start (the lunar
// years kept for reuse are forgotten first).
void BM_SolarToLunarRandom(benchmark::State& state) {
    MYiDateEx cal;
    std::uint32_t seed = 12345;
    TShortDate lunar;
    for (auto _ : state) {
        seed = seed * 1664525u + 1013904223u;
        const double jd = 2415021 + static_cast<double>(seed % 73414u);  // 1900-01-01 ..
        TShortDate d = cal.JDToDate(jd);
        cal.ClearLunarYearCache();
        benchmark::DoNotOptimize(cal.SolarToLunar(d, lunar));
    }
}
BENCHMARK(BM_SolarToLunarRandom)->Unit(benchmark::kMicrosecond);

// 365 consecutive days, one object (lunar years are reused between the days).
void BM_SolarToLunar365Days(benchmark::State& state) {
    MYiDateEx cal;
    TShortDate lunar;
    int year = 1950;
    for (auto _ : state) {
        cal.ClearLunarYearCache();
        TShortDate d{static_cast<int16_t>(year), 3, 1, 12, 0};
        for (int i = 0; i < 365; ++i) {
            benchmark::DoNotOptimize(cal.SolarToLunar(d, lunar));
            cal.NextDay(d);
        }
        year = year >= 2100 ? 1950 : year + 1;
    }
}
BENCHMARK(BM_SolarToLunar365Days)->Unit(benchmark::kMillisecond);

// The worst case of the lunar-to-solar search: a date that does not exist
// (2024 has no leap eleventh month), so all 181 days are tried, across the
// winter solstice into a second lunar year, from a cold start.
void BM_LunarToSolarWorstCase(benchmark::State& state) {
    MYiDateEx cal;
    const TShortDate lunar{2024, 11, 1, 12, 0};
    TShortDate solar;
    std::string message;
    for (auto _ : state) {
        cal.ClearLunarYearCache();
        benchmark::DoNotOptimize(cal.LunarToSolar(lunar, solar, true, message));
    }
}
BENCHMARK(BM_LunarToSolarWorstCase)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace qorvel
