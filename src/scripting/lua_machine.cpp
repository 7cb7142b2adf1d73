#include "scripting/lua_machine.h"

#include <lua5.3/lua.hpp>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/random.h"
#include "scripting/gbk_identifiers.h"
#include "scripting/script_file_text.h"
#include "scripting/script_function_table.h"
#include "scripting/script_host.h"
#include "scripting/script_random_seed.h"
#include "scripting/script_sandbox.h"

namespace qorvel {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);
// Coroutines keep a count hook of their own (the watchdog reaches only the
// main thread); it looks at the due flag every so many instructions.
constexpr int kCoroutineHookCount = 1000;
constexpr const char* kStopMessage = "script stopped by the user";
// What Lua's messages say when an allocation fails; also raised for output past the cap.
constexpr std::string_view kLuaMemoryMessage = "not enough memory";
constexpr const char* kMemoryNotice = "脚本用去的内存超过了上限（256 MB），已停止运行。";
// A streaming host gets the output in pieces of about this size.
constexpr size_t kStreamPiece = size_t{64} << 10;

// Arms the stop hook of a state about every 20 ms while it lives. Lua traces
// every instruction while a count hook is set, so the hook is set only when a
// poll is due and clears itself.
class HookWatchdog {
public:
    HookWatchdog(lua_State* L, lua_Hook hook, std::atomic<bool>& due)
        : thread_([this, L, hook, &due] {
              std::unique_lock lock(mutex_);
              while (!cv_.wait_for(lock, kPollInterval, [this] { return done_; })) {
                  due = true;
                  lua_sethook(L, hook, LUA_MASKCOUNT, 1);
              }
          }) {}
    ~HookWatchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

int Panic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    std::fprintf(stderr, "Lua error outside a protected call: %s\n", message ? message : "?");
    std::abort();
}

}  // namespace

std::string ScriptHeaderLine(const std::string& path) {
    const std::string fileName = std::filesystem::path(path).filename().string();
    return "***----------------------" + Utf8ToGbk(fileName) + "------------------***\r\n";
}

MLuaMachine::MLuaMachine(ScriptHost* host, const Clock* clock) : host_(host), clock_(clock) {
    if (!clock_) {
        ownClock_ = std::make_unique<SystemClock>();
        clock_ = ownClock_.get();
    }
    random_ = std::make_unique<Random>();
    random_->Seed(ScriptRandomSeed(clock_->LocalNow()));
}

MLuaMachine::~MLuaMachine() {
    if (state_) lua_close(state_);
}

MLuaMachine* MLuaMachine::Of(lua_State* L) { return *static_cast<MLuaMachine**>(lua_getextraspace(L)); }

void MLuaMachine::InitState() {
    if (state_) lua_close(state_);
    ready_ = false;
    cap_ = ScriptMemoryCap{};
    cap_.limit = memoryLimit_;
    state_ = lua_newstate(&CappedLuaAlloc, &cap_);
    if (!state_) return;
    lua_atpanic(state_, &Panic);
    *static_cast<MLuaMachine**>(lua_getextraspace(state_)) = this;
    OpenSandboxLibraries(state_);
    for (const ScriptFunctionRow& row : ScriptFunctionTable()) {
        lua_pushcclosure(state_, row.function, 0);
        lua_setglobal(state_, row.name.c_str());
        lua_pushcclosure(state_, row.function, 0);
        lua_setglobal(state_, GbkIdentifierAlias(row.name).c_str());
    }
    // coroutine.create and coroutine.wrap give their threads the coroutine hook.
    lua_getglobal(state_, "coroutine");
    for (const char* name : {"create", "wrap"}) {
        lua_getfield(state_, -1, name);
        lua_pushcclosure(state_, &MLuaMachine::CreateHookedCoroutine, 1);
        lua_setfield(state_, -2, name);
    }
    lua_pop(state_, 1);
    ready_ = true;
}

// Calls the library's create or wrap (upvalue 1) with the coroutine hook set
// on the calling thread, so that the new thread takes it over.
int MLuaMachine::CreateHookedCoroutine(lua_State* L) {
    const lua_Hook oldHook = lua_gethook(L);
    const int oldMask = lua_gethookmask(L);
    const int oldCount = lua_gethookcount(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_sethook(L, &MLuaMachine::CoroutineHook, LUA_MASKCOUNT, kCoroutineHookCount);
    const int status = lua_pcall(L, lua_gettop(L) - 1, 1, 0);
    lua_sethook(L, oldHook, oldMask, oldCount);
    if (status != LUA_OK) return lua_error(L);
    return 1;
}

void MLuaMachine::CoroutineHook(lua_State* L, lua_Debug*) {
    MLuaMachine* self = Of(L);
    if (!self->interrupted_ && !(self->pollDue_.exchange(false) && self->PollHost())) return;
    // Stopped: from now on at every instruction of this coroutine, as on the main thread.
    lua_sethook(L, &MLuaMachine::CoroutineHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "%s", kStopMessage);
}

void MLuaMachine::ResetState() {
    if (state_) lua_close(state_);
    state_ = nullptr;
    ready_ = false;
    InitState();
}

void MLuaMachine::SetRandom(std::unique_ptr<Random> random) { random_ = std::move(random); }

void MLuaMachine::SetChartData(const TMlInfo& birth, const ChartResults& results, const LuckYearTable& luck,
                               const TShortDate& calcDate, const TShortDate& lunarDate) {
    data_.SetChart(birth, results, luck, calcDate, lunarDate);
}

void MLuaMachine::SetChartTexts(const ChartSettings& settings, const std::vector<std::string>& starTexts) {
    data_.SetTexts(settings, starTexts);
}

bool MLuaMachine::PollHost() {
    bool stop = false;
    if (host_) {
        try {
            host_->Poll();
            stop = host_->StopRequested();
        } catch (...) {
            stop = true;
        }
    }
    if (stop) interrupted_ = true;
    return stop;
}

void MLuaMachine::StopIfHostAsks(lua_State* L) {
    if (!host_ || !host_->StopRequested()) return;
    interrupted_ = true;
    lua_sethook(L, &MLuaMachine::StopHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "%s", kStopMessage);
}

void MLuaMachine::StopHook(lua_State* L, lua_Debug*) {
    MLuaMachine* self = Of(L);
    // A stopped script stays stopped: the hook stays on for every instruction,
    // so an error that pcall caught is raised again in the code around it.
    if (self->interrupted_) luaL_error(L, "%s", kStopMessage);
    lua_sethook(L, nullptr, 0, 0);
    self->pollDue_ = false;
    if (self->PollHost()) {
        lua_sethook(L, &MLuaMachine::StopHook, LUA_MASKCOUNT, 1);
        luaL_error(L, "%s", kStopMessage);
    }
}

bool MLuaMachine::AppendOutput(std::string_view a, std::string_view b) {
    const size_t more = a.size() + b.size();
    if (more > cap_.limit || !cap_.OutputFits(outputBytes_ + more)) {
        cap_.refused = true;
        return false;
    }
    try {
        data_.output.append(a).append(b);
    } catch (...) {
        return false;
    }
    outputBytes_ += more;
    if (host_ && host_->StreamsOutput() && data_.output.size() >= kStreamPiece) {
        host_->Output(data_.output);
        data_.output.clear();
    }
    return true;
}

// Reads the file as source text and runs it; the error message stays on the stack on failure.
bool MLuaMachine::LoadAndCall(const std::string& path) {
    // Messages name the script by its file name, as its header line does.
    const std::string chunkName = "@" + Utf8ToGbk(std::filesystem::path(path).filename().string());
    source_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const std::string message = "cannot open " + chunkName.substr(1) + ": " + std::strerror(errno);
        lua_pushlstring(state_, message.data(), message.size());
        return false;
    }
    source_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file another editor saved as UTF-8 runs as its GBK text.
    source_ = ScriptFileGbk(source_);
    // A precompiled chunk is left as it is, so that the text-only load refuses it.
    if (source_.empty() || source_[0] != LUA_SIGNATURE[0]) source_ = TranslateGbkIdentifiers(source_);
    if (luaL_loadbufferx(state_, source_.data(), source_.size(), chunkName.c_str(), "t") != LUA_OK) return false;
    HookWatchdog watchdog(state_, &MLuaMachine::StopHook, pollDue_);
    const int status = lua_pcall(state_, 0, LUA_MULTRET, 0);
    lua_sethook(state_, nullptr, 0, 0);
    // A stop inside a coroutine that the script caught still ends the run as a stop.
    if (status == LUA_OK && interrupted_) {
        lua_pushstring(state_, kStopMessage);
        return false;
    }
    return status == LUA_OK;
}

bool MLuaMachine::RunScriptFile(const std::string& path) {
    if (!ready_) InitState();
    interrupted_ = false;
    outputBytes_ = 0;
    cap_.refused = false;
    const std::string header = ScriptHeaderLine(path);
    data_.output = header;
    written_.clear();
    if (!state_) {
        data_.output = header + Utf8ToGbk("错误信息：") + Utf8ToGbk(kMemoryNotice);
        return false;
    }
    const int top = lua_gettop(state_);
    bool ok = false;
    std::string message;
    try {
        ok = LoadAndCall(path);
        if (!ok) {
            const char* text = lua_tostring(state_, -1);
            message = RestoreGbkIdentifiers(text ? text : "(error object is not a string)");
        }
    } catch (const std::exception& e) {
        ok = false;
        message = e.what();
    }
    if (state_) lua_settop(state_, top);
    // Lua's memory errors ("not enough memory", "... for buffer allocation") after the cap refused: the notice.
    if (!ok && cap_.refused && message.find(kLuaMemoryMessage) != std::string::npos) message = Utf8ToGbk(kMemoryNotice);
    if (!ok) {
        written_ = std::move(data_.output);
        data_.output = header + Utf8ToGbk("错误信息：") + message;
    }
    return ok;
}

}  // namespace qorvel
