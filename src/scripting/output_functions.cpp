// Output and input: 输出, 连接输出, 输出数字, 换行, 文字比较, 输入, 输入数字, 随机数.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/bounded_text.h"
#include "platform/encoding.h"
#include "platform/random.h"
#include "scripting/lua_machine.h"
#include "scripting/script_args.h"
#include "scripting/script_function_table.h"
#include "scripting/script_host.h"
#include "scripting/script_runner.h"

namespace qorvel {

namespace {

using namespace scriptargs;

constexpr int kInputMaxBytes = 200;
// The most of a prompt that is passed on (GBK bytes); the window bounds what it shows again.
constexpr size_t kPromptMaxBytes = 2 * kScriptPromptChars + 2;
constexpr int kMaxLineBreaks = 31;
constexpr int kRandomRange = 10000000;

bool Append(MLuaMachine* m, std::string_view a, std::string_view b = {}) { return m->AppendOutput(a, b); }

// Output past the memory cap ends the script as a failed allocation does.
int Fail(lua_State* L) {
    lua_pushliteral(L, "not enough memory");
    return lua_error(L);
}

int Print(lua_State* L) {
    const std::string_view text = Text(L, 1);
    return Append(MLuaMachine::Of(L), text, "\r\n") ? 0 : Fail(L);
}

int PrintJoined(lua_State* L) {
    const std::string_view text = Text(L, 1);
    return Append(MLuaMachine::Of(L), text) ? 0 : Fail(L);
}

int PrintNumber(lua_State* L) {
    char buf[24];
    const int n = std::snprintf(buf, sizeof buf, "%d ", Int(L, 1));
    return Append(MLuaMachine::Of(L), std::string_view(buf, static_cast<size_t>(n))) ? 0 : Fail(L);
}

int LineBreaks(lua_State* L) {
    const int n = Int(L, 1);
    const int count = n <= 0 ? 0 : n % kMaxLineBreaks;
    for (int i = 0; i < count; ++i)
        if (!Append(MLuaMachine::Of(L), "\r\n")) return Fail(L);
    return 0;
}

int CompareTexts(lua_State* L) {
    const std::string_view a = Text(L, 1);
    const std::string_view b = Text(L, 2);
    lua_pushboolean(L, a == b);
    return 1;
}

// Shows the input box; the GBK entry goes to the machine's scratch text.
// False when cancelled (or when there is no window to ask).
bool AskInput(MLuaMachine* m, std::string_view promptGbk) {
    try {
        m->Scratch().clear();
        // A run being stopped asks nothing more.
        if (!m->Host() || m->Host()->StopRequested()) return false;
        std::string value;
        // A prompt longer than a box can show is cut here, before it is converted and sent.
        const std::string_view prompt = promptGbk.substr(0, GbkPrefixLength(promptGbk, kPromptMaxBytes));
        if (!m->Host()->Input("Qorvel周易软件", GbkToUtf8(prompt) + std::string(13, ' '), value)) return false;
        m->Scratch() = Utf8ToGbk(value);
        return true;
    } catch (...) {
        return false;
    }
}

int Input(lua_State* L) {
    const std::string_view prompt = Text(L, 1);
    MLuaMachine* m = MLuaMachine::Of(L);
    const bool answered = AskInput(m, prompt);
    // 停止运行 at the box, or the window closed while it was up: the script ends here.
    m->StopIfHostAsks(L);
    if (!answered) {
        lua_pushstring(L, "");
    } else if (m->Scratch().empty()) {
        lua_pushstring(L, " ");
    } else {
        lua_pushlstring(L, m->Scratch().data(), GbkPrefixLength(m->Scratch(), kInputMaxBytes));
    }
    return 1;
}

// The entry read as a decimal integer (optional sign, digits only), else 0.
int ParseDecimal(const std::string& s) {
    if (s.empty()) return 0;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX || std::isspace(static_cast<unsigned char>(s[0])))
        return 0;
    return static_cast<int>(v);
}

int InputNumber(lua_State* L) {
    const std::string_view prompt = Text(L, 1);
    MLuaMachine* m = MLuaMachine::Of(L);
    const bool answered = AskInput(m, prompt);
    m->StopIfHostAsks(L);
    lua_pushinteger(L, answered ? ParseDecimal(m->Scratch()) : 0);
    return 1;
}

// A 31-bit value from three 15-bit draws, modulo 10,000,000.
int RandomNumber(lua_State* L) {
    Random& r = MLuaMachine::Of(L)->RandomSource();
    const uint32_t a = static_cast<uint32_t>(r.Next());
    const uint32_t b = static_cast<uint32_t>(r.Next());
    const uint32_t c = static_cast<uint32_t>(r.Next());
    const uint32_t v = (a << 16) | (b << 1) | (c & 1u);
    lua_pushinteger(L, static_cast<lua_Integer>(v % kRandomRange));
    return 1;
}

constexpr ScriptFunctionEntry kEntries[]{
    {1, Print},        {2, PrintJoined}, {3, PrintNumber}, {4, LineBreaks},
    {5, CompareTexts}, {6, Input},       {7, InputNumber}, {8, RandomNumber},
};

}  // namespace

std::span<const ScriptFunctionEntry> OutputFunctions() { return kEntries; }

}  // namespace qorvel
