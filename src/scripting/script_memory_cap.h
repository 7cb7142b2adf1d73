#pragma once
#include <cstddef>

namespace qorvel {

// The memory a script may use: every allocation of its Lua state goes through
// CappedLuaAlloc, which refuses to grow past the limit (Lua then raises its
// "not enough memory" error), and the text a run writes counts too.
struct ScriptMemoryCap {
    static constexpr size_t kDefaultLimit = size_t{256} << 20;  // 256 MB

    size_t limit = kDefaultLimit;
    size_t used = 0;       // bytes held by the Lua state
    bool refused = false;  // an allocation or an output was refused since this was last cleared

    // True when n more bytes of output still fit beside what the state holds.
    bool OutputFits(size_t outputBytes) const { return outputBytes <= limit && used <= limit - outputBytes; }
};

// The lua_Alloc of a capped state; ud is its ScriptMemoryCap.
void* CappedLuaAlloc(void* ud, void* ptr, size_t osize, size_t nsize);

}  // namespace qorvel
