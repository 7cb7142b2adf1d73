// The script machine: making the state with every function registered, and
// the cost of the stop watchdog on a loop of ten million Lua instructions.
#include <benchmark/benchmark.h>
#include <lua5.3/lua.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "scripting/lua_machine.h"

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

}  // namespace
