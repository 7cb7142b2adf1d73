#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/script_chart_data.h"
#include "scripting/script_memory_cap.h"

struct lua_State;
struct lua_Debug;

namespace qorvel {

class Clock;
class Random;
class ScriptHost;

// The header line of a script's output: its file name (GBK) between hyphens, with CR LF.
std::string ScriptHeaderLine(const std::string& path);

// The script machine: one Lua 5.3 state with the sandboxed libraries
// (script_sandbox.h) and every script function registered as a global, made
// at the first run and kept (globals survive between runs) until a script
// fails. Scripts are loaded as source text only. The state's memory, together
// with the text a run writes, is capped (script_memory_cap.h). While a script
// runs, a watchdog arms a one-shot count hook about every 20 ms; the hook lets
// the host process events and stops the script when the host asks. Once
// stopped, the hook fires at every instruction, so a script that catches the
// stop with pcall is stopped again at once.
//
// The program runs its scripts in a runner process of their own
// (script_runner.h), which holds this machine.
class MLuaMachine {
public:
    // host: input boxes, event polling and the stop request (may be null: no
    // input, no polling). clock: "now" for 现时 and the random seed (null: the
    // system clock).
    explicit MLuaMachine(ScriptHost* host = nullptr, const Clock* clock = nullptr);
    ~MLuaMachine();
    MLuaMachine(const MLuaMachine&) = delete;
    MLuaMachine& operator=(const MLuaMachine&) = delete;

    // Makes the state, opens the sandboxed libraries and registers every row of ScriptFunctionTable.
    void InitState();
    // Closes the state and makes a fresh one.
    void ResetState();
    // Runs one script file (GBK source text); true when it loaded and ran.
    // output then holds the header line and what the script wrote; on failure
    // the header line and "错误信息：" with Lua's message.
    bool RunScriptFile(const std::string& path);
    // True when the last RunScriptFile ended because the host asked to stop.
    bool Interrupted() const { return interrupted_; }

    void SetChartData(const TMlInfo& birth, const ChartResults& results, const LuckYearTable& luck,
                      const TShortDate& calcDate, const TShortDate& lunarDate);
    void SetChartTexts(const ChartSettings& settings, const std::vector<std::string>& starTexts);
    // The output of the last script, GBK.
    std::string GetOutput() const { return data_.output; }
    // After a failed run: what the script wrote before it failed and the
    // machine still holds (a streaming host has had the rest), header first.
    const std::string& Written() const { return written_; }

    bool Ready() const { return ready_; }
    lua_State* State() const { return state_; }
    ScriptChartData& Data() { return data_; }
    ScriptHost* Host() const { return host_; }
    const Clock& ClockSource() const { return *clock_; }
    Random& RandomSource() { return *random_; }
    // Replaces the generator of 随机数 (tests use a fixed sequence).
    void SetRandom(std::unique_ptr<Random> random);
    // Bytes the state and the output of one run may use together; takes effect with the next state.
    void SetMemoryLimit(size_t bytes) { memoryLimit_ = bytes; }
    // Appends a and b to the output; false, with nothing appended, when the
    // output would pass the memory cap. A host that streams output receives
    // it in pieces of about 64 KB as it grows.
    bool AppendOutput(std::string_view a, std::string_view b = {});
    // Scratch text for a function's GBK result, alive until the next call.
    std::string& Scratch() { return scratch_; }
    // Called by a function of the script after the host had the window (an
    // input box): when the host now asks to stop, the script stops here as the
    // hook would stop it (the stop error is raised and the call does not
    // return). Call it where nothing needs destroying: lua_error does not unwind.
    void StopIfHostAsks(lua_State* L);

    // The machine that owns a state.
    static MLuaMachine* Of(lua_State* L);

private:
    static void StopHook(lua_State* L, ::lua_Debug* ar);
    static void CoroutineHook(lua_State* L, ::lua_Debug* ar);
    static int CreateHookedCoroutine(lua_State* L);
    // Polls the host; true when the script is to stop.
    bool PollHost();
    bool LoadAndCall(const std::string& path);

    lua_State* state_ = nullptr;
    bool ready_ = false;
    ScriptChartData data_;
    ScriptHost* host_;
    std::unique_ptr<Clock> ownClock_;
    const Clock* clock_;
    std::unique_ptr<Random> random_;
    std::string scratch_;
    std::string source_;
    std::string written_;
    bool interrupted_ = false;
    ScriptMemoryCap cap_;
    size_t memoryLimit_ = ScriptMemoryCap::kDefaultLimit;
    size_t outputBytes_ = 0;            // written by the running script, streamed pieces included
    std::atomic<bool> pollDue_{false};  // set by the watchdog, read by the coroutines' hook
};

}  // namespace qorvel
