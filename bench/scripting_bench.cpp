// The script machine: making the state with every function registered, the
// cost of the stop watchdog on a loop of ten million Lua instructions, every
// chart function called 10,000 times in one script, and the date functions
// one by one; and the runner process: a short script's round trip, and the
// time from the press of 取消 to the end of the run for the freezes that the
// hook stops and for those that only ending the runner stops.
#include <benchmark/benchmark.h>
#include <lua5.3/lua.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/encoding.h"
#include "scripting/lua_machine.h"
#include "scripting/script_function_names.h"
#include "scripting/script_function_table.h"
#include "scripting/script_host.h"
#include "scripting/script_runner.h"

namespace {

constexpr const char* kLoop = "for i = 1, 10000000 do end";

void BM_InitState(benchmark::State& state) {
    qorvel::MLuaMachine machine;
    for (auto _ : state) machine.InitState();
}
BENCHMARK(BM_InitState)->Unit(benchmark::kMicrosecond);

// The loop run directly, without the watchdog.
void BM_LoopWithoutWatchdog(benchmark::State& state) {
    qorvel::MLuaMachine machine;
    machine.InitState();
    for (auto _ : state) {
        if (luaL_dostring(machine.State(), kLoop) != LUA_OK) state.SkipWithError("loop failed");
    }
}
BENCHMARK(BM_LoopWithoutWatchdog)->Unit(benchmark::kMillisecond);

// The same loop as a script file, with the watchdog arming the hook every 20 ms.
void BM_LoopWithWatchdog(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "qorvel_bench_loop.lua").string();
    std::ofstream(path) << kLoop;
    qorvel::MLuaMachine machine;
    machine.InitState();
    for (auto _ : state) {
        if (!machine.RunScriptFile(path)) state.SkipWithError("loop failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_LoopWithWatchdog)->Unit(benchmark::kMillisecond);

// Writes a UTF-8 source as a GBK script file in the temporary folder.
std::string WriteScript(const std::string& name, const std::string& utf8Source) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary) << qorvel::Utf8ToGbk(utf8Source);
    return path;
}

// A machine over a chart with its pillars, ages and star texts set.
void FillChart(qorvel::MLuaMachine& machine) {
    qorvel::ScriptChartData& d = machine.Data();
    d.results.Pillars = {7, 15, 1, 3};
    d.results.PillarYear = 1990;
    d.results.StartAge = 8;
    d.birthInfo.IsMale = 1;
    d.starTexts = {"羊刃 桃花 ", "", "天乙 ", "空亡 ", "天乙 羊刃 桃花 "};
}

constexpr int kCallsPerFunction = 10000;

// Every function but the two input boxes and the date functions (rows 20-24),
// each called 10,000 times with the arguments (5, 6, 7): 186 functions, 1.86
// million calls in one run.
void BM_AllChartFunctions(benchmark::State& state) {
    std::string source = "for i = 1, " + std::to_string(kCallsPerFunction) + " do\n";
    int functions = 0;
    for (const qorvel::ScriptFunctionRow& row : qorvel::ScriptFunctionTable()) {
        if (row.row == 6 || row.row == 7 || (row.row >= 20 && row.row <= 24)) continue;
        source += qorvel::GbkToUtf8(row.name) + "(5, 6, 7)\n";
        ++functions;
    }
    source += "end\n";
    const std::string path = WriteScript("qorvel_bench_functions.lua", source);
    qorvel::MLuaMachine machine;
    machine.InitState();
    FillChart(machine);
    for (auto _ : state) {
        if (!machine.RunScriptFile(path)) state.SkipWithError("script failed");
    }
    state.counters["calls"] = static_cast<double>(functions) * kCallsPerFunction;
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(functions) * kCallsPerFunction,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::remove(path.c_str());
}
BENCHMARK(BM_AllChartFunctions)->Unit(benchmark::kMillisecond);

// The date functions of rows 20-24, each called 1,000 times in a loop; per_call is the time of one call.
void BM_DateFunction(benchmark::State& state) {
    static const char* const kCalls[]{"节气时间(2020, 3, 0)", "现时()", "儒略日({2000, 1, 1, 12, 0}, 5)",
                                      "公转农({2000, 1, 1, 12, 0}, 5)", "算四柱({2000, 1, 1, 12, 0}, 5)"};
    constexpr int kCalls1000 = 1000;
    const char* call = kCalls[state.range(0)];
    state.SetLabel(call);
    const std::string path =
        WriteScript("qorvel_bench_date.lua", "for i = 1, " + std::to_string(kCalls1000) + " do " + call + " end");
    qorvel::MLuaMachine machine;
    machine.InitState();
    FillChart(machine);
    for (auto _ : state) {
        if (!machine.RunScriptFile(path)) state.SkipWithError("script failed");
    }
    state.counters["per_call"] =
        benchmark::Counter(kCalls1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::remove(path.c_str());
}
BENCHMARK(BM_DateFunction)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A host that asks to stop from its n-th poll on (the runner polls every 20 ms) and notes when it first did.
class StopAfterHost final : public qorvel::ScriptHost {
public:
    bool Input(const std::string&, const std::string&, std::string&) override { return false; }
    void Poll() override { ++polls; }
    bool StopRequested() const override {
        if (polls < stopAt) return false;
        if (asked == std::chrono::steady_clock::time_point{}) asked = std::chrono::steady_clock::now();
        return true;
    }
    int polls = 0;
    int stopAt = 1 << 30;
    mutable std::chrono::steady_clock::time_point asked{};
};

// One short script in the runner: the channel's round trip.
void BM_RunnerRoundTrip(benchmark::State& state) {
    const std::string path = WriteScript("qorvel_bench_short.lua", "输出(天干(1))");
    StopAfterHost host;
    qorvel::MScriptRunner runner(QORVEL_SCRIPT_RUNNER, &host);
    for (auto _ : state) {
        if (!runner.RunScriptFile(path)) state.SkipWithError("script failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_RunnerRoundTrip)->Unit(benchmark::kMicrosecond);

// From the stop request to the end of the run, for four freezes: 0 an endless loop and 1 one inside pcall
// (stopped by the hook); 2 a pathological pattern and 3 a loop in xpcall's handler (the runner is ended after
// the grace time, and a fresh one starts for the next run).
void BM_CancelFreeze(benchmark::State& state) {
    static const char* const kFreezes[]{
        "while true do end",
        "while true do pcall(function() while true do end end) end",
        "string.find(string.rep('a', 3000), string.rep('.-', 12) .. 'b')",
        "while true do xpcall(function() while true do end end, function() while true do end end) end",
    };
    const char* freeze = kFreezes[state.range(0)];
    state.SetLabel(freeze);
    const std::string path = WriteScript("qorvel_bench_freeze.lua", freeze);
    StopAfterHost host;
    qorvel::MScriptRunner runner(QORVEL_SCRIPT_RUNNER, &host);
    for (auto _ : state) {
        host.polls = 0;
        host.stopAt = 5;
        host.asked = {};
        runner.RunScriptFile(path);
        const auto ended = std::chrono::steady_clock::now();
        if (!runner.Interrupted()) state.SkipWithError("the run was not stopped");
        state.SetIterationTime(std::chrono::duration<double>(ended - host.asked).count());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_CancelFreeze)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
