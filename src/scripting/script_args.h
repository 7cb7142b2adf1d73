#pragma once
// Argument and result helpers shared by the script functions. Debian's Lua
// raises errors by longjmp, so a function reads its arguments first, computes
// into plain locals (or the machine's scratch text) and pushes its result
// last; no object with a destructor lives in a frame a Lua error can leave.
#include <lua5.3/lua.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qorvel::scriptargs {

// An integer argument: integral numbers and numeric texts convert, anything else is 0.
inline int Int(lua_State* L, int index) { return static_cast<int32_t>(lua_tointegerx(L, index, nullptr)); }

// A text argument: missing or nil is empty, a number gives its text, anything else is a Lua error.
inline std::string_view Text(lua_State* L, int index) {
    size_t len = 0;
    const char* s = luaL_optlstring(L, index, "", &len);
    return {s, len};
}

inline void PushText(lua_State* L, std::string_view gbk) { lua_pushlstring(L, gbk.data(), gbk.size()); }

// A new table with -1 at key 0 and values[0..n-1] at keys 1..n.
inline void PushIntTable(lua_State* L, const int* values, int n) {
    lua_createtable(L, n + 1, 0);
    lua_pushinteger(L, -1);
    lua_rawseti(L, -2, 0);
    for (int i = 0; i < n; ++i) {
        lua_pushinteger(L, values[i]);
        lua_rawseti(L, -2, i + 1);
    }
}

// The remainder of truncating division, or -1 for a negative n (no table entry).
inline int Slot(int n, int size) { return n < 0 ? -1 : n % size; }

}  // namespace qorvel::scriptargs
