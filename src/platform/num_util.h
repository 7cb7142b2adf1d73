#pragma once
#include <cstdint>

namespace qorvel {

// Non-negative remainder: floorMod(-1, 12) == 11. m must be positive.
constexpr int floorMod(int a, int m) {
    int r = a % m;
    return r < 0 ? r + m : r;
}
constexpr long long floorMod(long long a, long long m) {
    long long r = a % m;
    return r < 0 ? r + m : r;
}

}  // namespace qorvel
