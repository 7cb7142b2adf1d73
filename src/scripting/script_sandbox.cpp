#include "scripting/script_sandbox.h"

#include <lua5.3/lua.hpp>

#include <initializer_list>

namespace qorvel {

namespace {

// load(chunk [, chunkname [, mode [, env]]]) with the mode always "t": a
// precompiled chunk is refused, as Lua does not check bytecode.
int TextOnlyLoad(lua_State* L) {
    const int args = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    if (args >= 2)
        lua_pushvalue(L, 2);
    else
        lua_pushnil(L);
    lua_pushliteral(L, "t");
    int passed = 3;
    if (args >= 4) {
        lua_pushvalue(L, 4);
        ++passed;
    }
    lua_call(L, passed, LUA_MULTRET);
    return lua_gettop(L) - args;
}

// setmetatable(t, mt) refuses a metatable with a __gc field. Lua runs
// finalizers inside its collector with every hook off, where no stop and no
// limit of the run reaches them, and in whatever later run of the kept state
// collects the table. Only a __gc present when the metatable is set makes a
// finalizer, so one set into the metatable afterwards is never called.
// Otherwise it is the base library's setmetatable.
int SetMetatableWithoutFinalizer(lua_State* L) {
    const int type = lua_type(L, 2);
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_argcheck(L, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table expected");
    if (type == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        const bool finalizer = lua_rawget(L, 2) != LUA_TNIL;
        lua_pop(L, 1);
        if (finalizer) return luaL_error(L, "scripts may not use finalizers (a metatable with a '__gc' field)");
    }
    if (luaL_getmetafield(L, 1, "__metatable") != LUA_TNIL) return luaL_error(L, "cannot change a protected metatable");
    lua_settop(L, 2);
    lua_setmetatable(L, 1);
    return 1;
}

// A program without a console shows nothing that print writes.
int SilentPrint(lua_State*) { return 0; }

void ClearField(lua_State* L, int table, const char* name) {
    lua_pushnil(L);
    lua_setfield(L, table, name);
}

}  // namespace

void OpenSandboxLibraries(lua_State* L) {
    const luaL_Reg libraries[]{
        {"_G", luaopen_base},
        {LUA_COLIBNAME, luaopen_coroutine},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
        {LUA_UTF8LIBNAME, luaopen_utf8},
    };
    for (const luaL_Reg& lib : libraries) {
        luaL_requiref(L, lib.name, lib.func, 1);
        lua_pop(L, 1);
    }

    lua_pushglobaltable(L);
    const int globals = lua_gettop(L);
    ClearField(L, globals, "dofile");
    ClearField(L, globals, "loadfile");
    lua_getfield(L, globals, "load");
    lua_pushcclosure(L, TextOnlyLoad, 1);
    lua_setfield(L, globals, "load");
    lua_pushcfunction(L, SilentPrint);
    lua_setfield(L, globals, "print");
    lua_pushcfunction(L, SetMetatableWithoutFinalizer);
    lua_setfield(L, globals, "setmetatable");

    lua_getfield(L, globals, LUA_STRLIBNAME);
    ClearField(L, lua_gettop(L), "dump");
    lua_pop(L, 1);

    // os: a table of its own with the three clock functions only.
    luaL_requiref(L, LUA_OSLIBNAME, luaopen_os, 0);
    const int fullOs = lua_gettop(L);
    lua_createtable(L, 0, 3);
    for (const char* name : {"time", "date", "clock"}) {
        lua_getfield(L, fullOs, name);
        lua_setfield(L, -2, name);
    }
    lua_setfield(L, globals, LUA_OSLIBNAME);
    lua_pop(L, 1);
    // The loaded-modules table of the registry keeps no way back to the full os.
    lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    ClearField(L, lua_gettop(L), LUA_OSLIBNAME);
    lua_pop(L, 2);
}

}  // namespace qorvel
