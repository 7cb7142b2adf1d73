// A whole cast up to the chart header into the in-memory pane: settings read,
// date check, pillars, luck start, luck periods and every header block; and
// the flow rows that a flow moment selects.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "chart/external_vorn.h"
#include "chart/vorn_ex.h"
#include "platform/clock.h"
#include "platform/memory_rich_text.h"
#include "platform/program_folder.h"

namespace qorvel {

namespace {

// A program folder whose dat/pan.ini switches every section, the sentence
// marks and the closing text on (the years before the first luck pillar shown).
void UseScratchProgramFolder() {
    static const std::string home = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qorvel-bench-XXXXXX").string();
        std::string dir = ::mkdtemp(tmpl.data());
        std::filesystem::create_directories(dir + "/dat");
        std::ofstream(dir + "/dat/pan.ini") << "[set]\r\nbZhuMoreZhi=1\r\nbZhuMoreKong=1\r\nendinfo=1\r\n"
                                               "jp1=11111111\r\njp2=111111111\r\njp3=11111111111\r\nbPreSymbol=1\r\n";
        std::ofstream(dir + "/dat/EndInfo.txt") << "Qorvel\r\n";
        return dir + "/";
    }();
    ::setenv("QORVEL_HOME", home.c_str(), 1);
    qorvel::ResetProgramFolder();
}

// The birth both benchmarks cast.
TMlInfo SampleBirth() {
    TMlInfo birth;
    birth.Name = "张三";
    birth.Date = {1990, 5, 20, 10, 27};
    birth.IsMale = 1;
    birth.Place = "北京";
    birth.Longitude = 116.4f;
    birth.Latitude = 39.9f;
    return birth;
}

// A whole cast into the in-memory pane: header, details and the reading.
void BM_WholeCast(benchmark::State& state) {
    UseScratchProgramFolder();
    qorvel::MemoryRichText pane;
    qorvel::FixedClock clock(qorvel::ClockTime{2026, 12, 12, 12, 0, 0});
    CVornEx engine(&pane, nullptr);
    engine.SetClock(clock);
    const TMlInfo birth = SampleBirth();
    for (auto _ : state) {
        engine.FreshInput = 1;
        benchmark::DoNotOptimize(engine.CastChart(&birth));
        benchmark::DoNotOptimize(pane.LineCount());
    }
}
BENCHMARK(BM_WholeCast)->Unit(benchmark::kMicrosecond);

// A program folder whose dat/pan.ini switches every section off: a cast
// writes the chart header alone.
void UseHeaderOnlyProgramFolder() {
    static const std::string home = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qorvel-bench-XXXXXX").string();
        std::string dir = ::mkdtemp(tmpl.data());
        std::filesystem::create_directories(dir + "/dat");
        std::ofstream(dir + "/dat/pan.ini") << "[set]\r\nendinfo=0\r\njp1=00000000\r\njp2=000000000\r\n"
                                               "jp3=00000000000\r\n";
        return dir + "/";
    }();
    ::setenv("QORVEL_HOME", home.c_str(), 1);
    qorvel::ResetProgramFolder();
}

// A cast to the chart header, each birth in a year the engine has not met
// lately (a step of 37 years through 1000..8999): the pillars, the luck start,
// the luck periods and the header blocks, no section.
void BM_CastToHeaderNewYears(benchmark::State& state) {
    UseHeaderOnlyProgramFolder();
    qorvel::MemoryRichText pane;
    qorvel::FixedClock clock(qorvel::ClockTime{2026, 12, 12, 12, 0, 0});
    CVornEx engine(&pane, nullptr);
    engine.SetClock(clock);
    TMlInfo birth = SampleBirth();
    int step = 0;
    for (auto _ : state) {
        birth.Date.Year = static_cast<int16_t>(1000 + (step++ * 37) % 8000);
        engine.FreshInput = 1;
        if (!engine.CastChart(&birth)) state.SkipWithError("the cast failed");
        benchmark::DoNotOptimize(pane.LineCount());
    }
}
BENCHMARK(BM_CastToHeaderNewYears)->Unit(benchmark::kMicrosecond);

// An engine over an in-memory pane with the sample birth cast.
struct CastEngine {
    qorvel::MemoryRichText pane;
    qorvel::FixedClock clock{qorvel::ClockTime{2026, 12, 12, 12, 0, 0}};
    CVornEx engine{&pane, nullptr};

    explicit CastEngine(benchmark::State& state) {
        UseScratchProgramFolder();
        engine.SetClock(clock);
        const TMlInfo birth = SampleBirth();
        engine.FreshInput = 1;
        if (!engine.CastChart(&birth)) state.SkipWithError("the cast failed");
    }
};

// Setting the flow moment rebuilds the year, month, day, double-hour and
// quarter rows; each day cell asks for the pillars of a moment.
void BM_SetFlowMoment(benchmark::State& state) {
    CastEngine cast(state);
    const TShortDate moment{2010, 6, 15, 10, 37};
    for (auto _ : state) benchmark::DoNotOptimize(cast.engine.SetFlowMoment(moment));
}
BENCHMARK(BM_SetFlowMoment)->Unit(benchmark::kMicrosecond);

// The luck section of one cast chart written again into the in-memory pane:
// the luck table, the pre-luck years, the ten luck pillars and their years.
void BM_WriteLuckSection(benchmark::State& state) {
    CastEngine cast(state);
    for (auto _ : state) {
        cast.pane.Clear();
        cast.engine.WriteLuckSection();
        benchmark::DoNotOptimize(cast.pane.LineCount());
    }
}
BENCHMARK(BM_WriteLuckSection)->Unit(benchmark::kMicrosecond);

// The chart-paper tool's exchange: data.ini and info.ini (150 year sections,
// about 2,000 keys) written into an attached tool's folder; the start itself
// is a recorded call (target: under 100 ms).
void BM_RunExternalTool(benchmark::State& state) {
    CastEngine cast(state);
    const std::string home = qorvel::ProgramFolder();
    std::filesystem::create_directories(home + "external/Pelmarin");
    std::ofstream(home + "dat/external.ini") << "[paper]\r\nactive=1\r\nindex=0\r\n";
    std::ofstream(home + "external/Pelmarin/Pelmarin") << "#!/bin/sh\n";
    MExternalVorn exchange;
    cast.engine.FillExternalData(exchange);
    PalaceChartData block;
    cast.engine.GetPalaceChartData(block);
    exchange.SetPalaceChart(block);
    int starts = 0;
    const auto start = [&](const std::string&, const std::string&, std::string*) { return ++starts > 0; };
    for (auto _ : state)
        if (!exchange.RunExternalTool(start)) state.SkipWithError(exchange.ErrorText.c_str());
}
BENCHMARK(BM_RunExternalTool)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qorvel
