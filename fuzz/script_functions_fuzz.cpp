// The script machine's chart functions, called with hostile arguments: every one of the 193 functions may be
// given integers at and beyond the 32-bit and 64-bit ends, fractions, NaN and infinities, texts of any bytes,
// tables holding any of these, booleans, nil and missing arguments. A call may raise a Lua error (a bad text
// or table argument); it must never crash or reach undefined behaviour.
//
// Input: a list of calls. One byte picks the function (modulo the table), one byte the argument count (0..5),
// then for each argument a byte picks its kind and the bytes after it its value.
#include <lua5.3/lua.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "scripting/lua_machine.h"
#include "scripting/script_function_table.h"

namespace qorvel::fuzz {

namespace {

// A machine over a plausible chart, made once.
MLuaMachine& Machine() {
    static const std::unique_ptr<MLuaMachine> machine = [] {
        auto m = std::make_unique<MLuaMachine>();
        m->InitState();
        ScriptChartData& d = m->Data();
        d.results.Pillars = {7, 15, 1, 3};
        d.results.PillarYear = 1990;
        d.results.StartAge = 8;
        d.birthInfo.IsMale = 1;
        d.birthInfo.Name = "张三";
        d.calcDate = {1990, 7, 15, 10, 30};
        d.lunarDate = {1990, 5, 24, 10, 30};
        d.starTexts = {"羊刃 桃花 ", "", "天乙 ", "空亡 ", "天乙 羊刃 桃花 "};
        return m;
    }();
    return *machine;
}

void PushNumber(lua_State* L, ByteReader& in) {
    static const lua_Integer kIntegers[]{0,
                                         -1,
                                         1,
                                         std::numeric_limits<int32_t>::max(),
                                         std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<lua_Integer>::max(),
                                         std::numeric_limits<lua_Integer>::min(),
                                         int64_t{1} << 32,
                                         110,
                                         111,
                                         2999,
                                         3000,
                                         -32768,
                                         32767,
                                         65536};
    switch (in.Byte() % 4) {
        case 0: lua_pushinteger(L, kIntegers[in.Byte() % std::size(kIntegers)]); break;
        case 1: lua_pushinteger(L, static_cast<lua_Integer>(in.Int32()) * (in.Byte() % 2 ? 1 : 4294967296LL)); break;
        case 2: lua_pushnumber(L, in.Double()); break;
        default: {
            static const double kFloats[]{std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 0.5, -0.5, 2147483648.0};
            lua_pushnumber(L, kFloats[in.Byte() % std::size(kFloats)]);
            break;
        }
    }
}

void PushArgument(lua_State* L, ByteReader& in, int depth) {
    switch (in.Byte() % 7) {
        case 0: lua_pushnil(L); break;
        case 1: lua_pushboolean(L, in.Byte() % 2); break;
        case 2: {
            const std::string_view text = in.Bytes(in.Byte() % 16);
            lua_pushlstring(L, text.data(), text.size());
            break;
        }
        case 3:
            if (depth < 2) {
                const int n = in.Byte() % 8;
                lua_createtable(L, n, 0);
                for (int i = 1; i <= n; ++i) {
                    PushArgument(L, in, depth + 1);
                    lua_rawseti(L, -2, i);
                }
                break;
            }
            [[fallthrough]];
        default: PushNumber(L, in); break;
    }
}

}  // namespace

}  // namespace qorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qorvel;
    using namespace qorvel::fuzz;
    MLuaMachine& machine = Machine();
    lua_State* L = machine.State();
    Check(L != nullptr, "the machine has no state");
    const auto& table = ScriptFunctionTable();
    ByteReader in(data, size);
    while (!in.Empty()) {
        const ScriptFunctionRow& row = table[in.Byte() % table.size()];
        const int top = lua_gettop(L);
        lua_pushcfunction(L, row.function);
        const int args = in.Byte() % 6;
        for (int i = 0; i < args; ++i) PushArgument(L, in, 0);
        const int status = lua_pcall(L, args, LUA_MULTRET, 0);
        Check(status == LUA_OK || status == LUA_ERRRUN, "a chart function failed other than with a Lua error");
        if (status == LUA_OK) Check(lua_gettop(L) - top <= 1, "a chart function returned more than one value");
        lua_settop(L, top);
        machine.Data().output.clear();
    }
    return 0;
}
