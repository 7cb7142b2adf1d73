// The quick-input readers: a whole case read out of a 2 KB free text (the
// place lists read from the shipped dat/address.ini).
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "calendar/my_idate_ex.h"
#include "platform/clock.h"
#include "windowmodels/fuzzy_input.h"
#include "windowmodels/reverse_search.h"

namespace {

void BM_ParseCaseText2KB(benchmark::State& state) {
    const qorvel::FixedClock clock{qorvel::ClockTime{2024, 6, 1, 12, 0, 0}};
    std::string text = "张三（1929年5月15日13时8分），男，汉族，出生于湖南省宁乡市。";
    while (text.size() < 2048) text += "生平简介：幼年随父母迁居长沙，少年求学，青年从军，后任教多年，桃李满天下。";
    text += " ";
    for (auto _ : state) {
        qorvel::MFuzzyInput fuzzy(clock, state.range(0) ? std::string(QORVEL_RESOURCES) + "/program/dat/address.ini"
                                                        : std::string("/nonexistent"));
        benchmark::DoNotOptimize(fuzzy.ParseCaseText(text));
    }
}
BENCHMARK(BM_ParseCaseText2KB)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// One press of "反推" that finds the next moment within 60 years, and the
// presses that step through the whole range, -4712 to 9999, 60 years at a time.
void BM_ReverseSearch(benchmark::State& state) {
    qorvel::MYiDateEx calendar;
    std::array<int, 4> wanted{};
    qorvel::WantedPillars(qorvel::PillarChoice{0, 0, 2, 0, 0, 0}, wanted, nullptr);  // 甲子 寅 甲子 子
    for (auto _ : state) {
        qorvel::TShortDate found;
        if (state.range(0) == 0) {
            benchmark::DoNotOptimize(qorvel::ReverseSearchDates(calendar, wanted, 1800, found));
            continue;
        }
        for (int start = -4712; start <= 9999; start = found.Year + 59)
            if (!qorvel::ReverseSearchDates(calendar, wanted, start, found)) break;
    }
}
BENCHMARK(BM_ReverseSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
