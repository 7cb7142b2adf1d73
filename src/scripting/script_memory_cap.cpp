#include "scripting/script_memory_cap.h"

#include <cstdlib>

namespace qorvel {

void* CappedLuaAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* cap = static_cast<ScriptMemoryCap*>(ud);
    // For a new block osize names the kind of object, not a size.
    const size_t old = ptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        cap->used -= old;
        return nullptr;
    }
    if (nsize > old && (nsize - old > cap->limit || cap->used > cap->limit - (nsize - old))) {
        cap->refused = true;
        return nullptr;
    }
    void* block = std::realloc(ptr, nsize);
    if (!block) return nullptr;
    cap->used = cap->used - old + nsize;
    return block;
}

}  // namespace qorvel
