#pragma once

struct lua_State;

namespace qorvel {

// Opens what a chart script may use in a fresh state: the base library
// without its file loaders (load takes source text only, print writes
// nothing), coroutine, table, string without dump, math, utf8, and of os only
// time, date and clock. Nothing reaches files, processes, native code or the
// program's life: no io, no package or require, no debug, no os.exit; and no
// finalizer, which would run where no stop reaches it (setmetatable refuses
// a metatable with __gc).
void OpenSandboxLibraries(lua_State* L);

}  // namespace qorvel
